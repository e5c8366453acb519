// Mesh's command table, resources, drawing and file record.
#include "objects/scene/Mesh.h"

#include <algorithm>
#include <cstdio>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/world/WorldPhysicsHooks.h"
#include "core/files/SerializeStream.h"
#include "services/EngineServices.h"
#include "services/resources/ResourceSet.h"
#include "services/resources/ResourceType.h"

namespace tge {
namespace {

// Files older than this version hold no material name, so loading one leaves materialName_ as it
// was.
constexpr int kFirstVersionWithMaterialName = 58;
// A frame material's name ends in two digits and "Mat".
constexpr std::size_t kFrameSuffixLength = 5;
// A stored entry: its name's length, then four words.
constexpr std::int64_t kEntryBytes = 4 + 4 * 4;
// The child name Precalculate searches for to find the texture-scrolling object.
const char* const kUvwModifierName = "Modifier_UVW";

}  // namespace

// clang-format off
constexpr CommandEntry<Mesh> Mesh::kCommands[] = {
    {kAddMesh, "AddMesh", C, 0, {kValueString}, Member<&Mesh::AddMeshCommand>},
    {kDeleteMesh, "DeleteMesh", C, 0, {}, Member<&Mesh::DeleteMeshCommand>},
    {kGetMeshList, "GetMeshList", C, kCommandObjectBlock, {kValuePointer}, Member<&Mesh::GetMeshListCommand>},
    {kSetMeshList, "SetMeshList", C, 0, {kValueDword}, Member<&Mesh::SetMeshListCommand>},
    {kSetMeshCollectable, "MeshCollectable", P, 0, {kValueBool}, Member<&Mesh::SetCollectableCommand>, Member<&Mesh::GetCollectableCommand>},
    {kSetMeshMaterial, "MeshMaterial", P, 0, {kValueString}, Member<&Mesh::SetMaterialCommand>, Member<&Mesh::GetMaterialCommand>},
    {kSetMeshAnimatedMaterial, "MeshAnimatedMaterial", P, 0, {kValueBool}, Member<&Mesh::SetAnimatedMaterialCommand>, Member<&Mesh::GetAnimatedMaterialCommand>},
    {kSetMeshAnimatedMaterialSpeed, "MeshAnimatedMaterialSpeed", P, 0, {kValueFloat}, Member<&Mesh::SetFrameDurationCommand>, Member<&Mesh::GetFrameDurationCommand>},
};

std::span<const CommandEntry<Mesh>> Mesh::Commands() { return kCommands; }
// clang-format on

Mesh::Mesh() : Object(kClassMesh) {}

// Every id goes on to the base handler, whose result is the answer.
int Mesh::ExecuteCommand(std::uint32_t id, void* args) {
  // Ids in kCommands are answered by their table handlers and return at once; any other id falls
  // through to the checks below and to Object.
  static constexpr CommandHandlers<Mesh> handlers(kClassMesh, {kCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  if (id == kCommandCollectResources && args != nullptr) {
    // For this id the argument block is a ResourceSet, which CollectResources casts to.
    CollectResources(args);
  } else if ((id == kCommandChildDeleted || id == kCommandChildMoved) &&
             run_.uvwModifier == static_cast<Object*>(args)) {
    // The cached modifier is dropped when that child is deleted or moved away. Draw then scrolls
    // nothing until the next Precalculate finds a child by that name again.
    run_.uvwModifier.Reset();
  }
  return Object::ExecuteCommand(id, args);
}

int Mesh::AddMesh(const std::string& name) {
  // Names compare exactly, including case, so "Rock" and "rock" are two entries.
  if (HoldsMesh(name)) return -1;
  // The new entry's handle starts empty; LoadMeshes fills it later. Because it is appended, its
  // index is the old count: with two entries held, the new one gets 2.
  entries_.PushLoaded(MeshListEntry{ResourceRef(), name});
  return GetMeshCount() - 1;
}

bool Mesh::HoldsMesh(const std::string& name) const {
  // FindIf gives the size when nothing matches, so any index below the size means the name is
  // held.
  return entries_.FindIf([&name](const MeshListEntry& entry) { return entry.name == name; }) < entries_.size();
}

Resource* Mesh::GetMeshResource(int index) {
  // Loading first makes sure the entry has been looked up before its handle is read.
  LoadMeshes();
  if (index < 0 || index >= GetMeshCount()) return nullptr;
  return entries_[static_cast<std::size_t>(index)].resource.Get();
}

// A name that finds nothing is tried again the next time.
void Mesh::LoadMeshes() {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    MeshListEntry& entry = entries_.Fixed(i);
    // Only entries that have a name but no handle are looked up, so an entry with an empty name
    // stays null.
    if (!entry.resource && !entry.name.empty()) entry.resource = AcquireServiceResource(entry.name, kMeshResource);
  }
}

void Mesh::LoadMaterialFrames() {
  // Frames load only while animation is on, the name is long enough to lose its suffix, and none
  // are held yet. The last check makes repeated resource passes load the frames only once.
  if ((meshFlags_ & kMeshAnimatedMaterial) == 0 || materialName_.size() < kFrameSuffixLength || !frames_.empty()) {
    return;
  }
  // For example "Water00Mat" loses five characters and gives "Water", so the frames tried are
  // Water00Mat, Water01Mat and so on, up to Water63Mat.
  const std::string base = materialName_.substr(0, materialName_.size() - kFrameSuffixLength);
  for (int i = 0; i < kMaxMaterialFrames; ++i) {
    char number[8];
    std::snprintf(number, sizeof number, "%02d", i);
    ResourceRef frame = AcquireOptionalServiceResource(base + number + "Mat", kMaterialResource);
    // The first missing number ends the run: with 00, 01, 02 and 04 present, only three frames are
    // held.
    if (!frame) break;
    frames_.push_back(std::move(frame));
  }
}

// The frame shown restarts with the new list, so it always indexes into it.
void Mesh::ReloadMaterialFrames() {
  // Clearing the list gives back the old frames' handles before any new ones are acquired.
  frames_.clear();
  frameIndex_ = 0;
  frameTime_ = 0;
  LoadMaterialFrames();
}

void Mesh::CollectResources(void* block) {
  auto* set = static_cast<ResourceSet*>(block);
  // Both the meshes and the frames are acquired before they are added, so the pass sees the
  // handles rather than empty ones.
  LoadMeshes();
  for (const MeshListEntry& entry : entries_) set->AddToResourceSet(entry.resource.Get());
  LoadMaterialFrames();
  for (const ResourceRef& frame : frames_) set->AddToResourceSet(frame.Get());
}

void Mesh::AdvanceMaterialFrame() {
  // Time left over carries into the next frame. With 0.033 s frames and a 0.05 s draw, the index
  // steps once and 0.017 s is kept.
  frameTime_ += GetFrameTime();
  if (frameTime_ <= frameDuration_) return;
  ++frameIndex_;
  if (frameIndex_ >= frames_.size() - 1) frameIndex_ = 0;
  frameTime_ -= frameDuration_;
}

// The modifier's translation moves into the third row, where two-component
// texture coordinates take theirs.
const Matrix4* Mesh::UpdateTextureMatrix() {
  Object* modifier = run_.uvwModifier.Get();
  if (modifier == nullptr) return nullptr;
  // Only translation is moved; the rest of the modifier's world matrix stays as it is. A modifier
  // at (0.5, 0.25, 0) puts (0.5, 0.25, 0) in the third row, so a coordinate (u, v), read as (u, v,
  // 1), shifts by half in u and a quarter in v.
  textureMatrix_ = modifier->GetWorldMatrix();
  for (int i = 0; i < 3; ++i) textureMatrix_.m[8 + i] = textureMatrix_.m[12 + i];
  // The pointer is to a member, and the next call overwrites what it points to.
  return &textureMatrix_;
}

void Mesh::Draw() {
  // An inactive mesh returns before Object::Draw, so its children are not drawn either.
  if (!GetActive()) return;
  EngineServices* services = GetEngineServices();
  // Until the action has started, or without services, nothing of its own is queued, but the base
  // draw still runs.
  if (HasFlag(kFlagActionStarted) && services != nullptr) {
    Resource* material = material_.Get();
    // A null material_ leaves every part its own material. While frames are held, the current
    // frame replaces material_.
    if ((meshFlags_ & kMeshAnimatedMaterial) != 0 && !frames_.empty()) {
      AdvanceMaterialFrame();
      material = frames_[frameIndex_].Get();
    }
    // Meshes are looked up again on every draw, so a name that found nothing earlier is picked up
    // once its resource exists.
    LoadMeshes();
    const Matrix4* textureMatrix = UpdateTextureMatrix();
    const Matrix4& world = GetWorldMatrix();
    for (const MeshListEntry& entry : entries_) {
      // Every entry is queued with the same world matrix, material override, texture matrix and
      // the action value as alpha.
      services->GetRenderQueue().QueueMesh(
          entry.resource.Get(), world,
          {.materialOverride = material, .alpha = GetActionValue(), .textureMatrix = textureMatrix});
    }
  }
  Object::Draw();
}

void Mesh::Precalculate() {
  WorldPhysicsHooks* hooks = GetWorldPhysicsHooks();
  // LinkMesh is called whatever the collectable flag is set to.
  if (GetSpace() != nullptr && hooks != nullptr) hooks->LinkMesh(*GetSpace(), *this);
  // The search result replaces any earlier modifier, including with null when no child has that
  // name.
  run_.uvwModifier.Set(FindChildByName(kUvwModifierName, -1));
  Object::Precalculate();
}

// The material is not acquired on load: a loaded mesh draws with its parts'
// own materials until the material setter runs again.
bool Mesh::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  const int version = stream.GetVersion();
  // Records below version 1 hold nothing past the base object.
  if (version < 1) return !stream.Failed();
  // Reading and writing share these lines, so their order is the file layout: flags, frame
  // duration, material name, count, then the entries.
  stream.Serialize(meshFlags_);
  stream.Serialize(frameDuration_);
  if (version >= kFirstVersionWithMaterialName) stream.SerializeString(materialName_);
  auto count = static_cast<std::uint32_t>(entries_.size());
  stream.Serialize(count);
  if (!stream.IsWriting()) {
    // The count is checked before any entry is made. With 50 bytes left, a count of 3 needs at
    // least 60 bytes and fails. The 64-bit product cannot overflow for any 32-bit count.
    if (stream.Failed() || static_cast<std::int64_t>(count) * kEntryBytes > stream.GetSize() - stream.Tell()) {
      stream.MarkFailed();
      return false;
    }
    // An index into the old list has no meaning in the loaded one.
    selected_ = -1;
  }
  entries_.SerializeEach(stream.IsWriting(), count, [&stream](MeshListEntry& entry) {
    stream.SerializeString(entry.name);
    // The file holds second before first.
    stream.Serialize(entry.second);
    stream.Serialize(entry.first);
    std::uint32_t unused[2] = {0, 0};
    // Two words are written as zeros on save and read into this temporary on load, where they are
    // dropped.
    stream.Serialize(unused);
  });
  return !stream.Failed();
}

int Mesh::AddMeshCommand(CommandArgs args) {
  const std::string& name = args.AsString();
  // A name already held is ignored, and the command answers 1 whether or not the entry was added.
  if (!HoldsMesh(name)) entries_.TryPushBack(*this, "AddMesh", MeshListEntry{ResourceRef(), name}, {kMaxMeshes, "meshes"});
  return 1;
}

int Mesh::DeleteMeshCommand(CommandArgs) {
  // Casting -1 gives the largest unsigned value, so with no selection the bound check fails and
  // nothing is erased.
  const auto at = static_cast<std::uint32_t>(selected_);
  if (at < entries_.size()) entries_.Erase(at);
  // After any delete the selection moves to the first entry, not to the one after the deleted
  // entry.
  selected_ = entries_.empty() ? -1 : 0;
  return 1;
}

int Mesh::GetMeshListCommand(CommandArgs args) {
  auto& names = *static_cast<std::vector<std::string>*>(args.Data());
  // Names are appended to whatever the caller's vector already holds.
  for (const MeshListEntry& entry : entries_) names.push_back(entry.name);
  return 1;
}

int Mesh::SetMeshListCommand(CommandArgs args) {
  // The index is not range-checked here; DeleteMeshCommand checks it.
  selected_ = args.Get<std::int32_t>();
  return 1;
}

int Mesh::SetCollectableCommand(CommandArgs args) {
  // Any nonzero value turns the flag on.
  meshFlags_ = args.Get<std::int32_t>() != 0 ? (meshFlags_ | kMeshCollectable) : (meshFlags_ & ~kMeshCollectable);
  return 1;
}

int Mesh::GetCollectableCommand(CommandArgs args) {
  args.Set<std::int32_t>(IsCollectable() ? 1 : 0);
  return 1;
}

// The material in hand is given back only once the new one is held.
int Mesh::SetMaterialCommand(CommandArgs args) {
  materialName_ = args.AsString();
  material_ = AcquireServiceResource(materialName_, kMaterialResource);
  // The frames are taken from the material's name, so a new name needs a new frame list.
  ReloadMaterialFrames();
  return 1;
}

int Mesh::GetMaterialCommand(CommandArgs args) {
  args.AsString() = materialName_;
  return 1;
}

int Mesh::SetAnimatedMaterialCommand(CommandArgs args) {
  const bool on = args.Get<std::int32_t>() != 0;
  meshFlags_ = on ? (meshFlags_ | kMeshAnimatedMaterial) : (meshFlags_ & ~kMeshAnimatedMaterial);
  // Turning animation off leaves the frame list empty, because LoadMaterialFrames returns at once
  // when the flag is clear.
  ReloadMaterialFrames();
  return 1;
}

int Mesh::GetAnimatedMaterialCommand(CommandArgs args) {
  args.Set<std::int32_t>((meshFlags_ & kMeshAnimatedMaterial) != 0 ? 1 : 0);
  return 1;
}

int Mesh::SetFrameDurationCommand(CommandArgs args) {
  // With a duration of 0 or less, the frame steps on every draw in which time passes.
  frameDuration_ = args.Get<float>();
  return 1;
}

int Mesh::GetFrameDurationCommand(CommandArgs args) {
  args.Set(frameDuration_);
  return 1;
}

}  // namespace tge

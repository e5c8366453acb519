// MorphMesh's command table, resources, drawing and file record.
#include "objects/scene/animation/MorphMesh.h"

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "services/EngineServices.h"
#include "services/resources/MorphMeshResource.h"
#include "services/resources/ResourceSet.h"
#include "services/resources/ResourceType.h"

namespace tge {
namespace {

// The next target, wrapping at or beyond the count (0 without targets).
std::uint32_t NextTarget(std::uint32_t target, std::uint32_t count) { return target + 1 < count ? target + 1 : 0; }

}  // namespace

// clang-format off
constexpr CommandEntry<MorphMesh> MorphMesh::kCommands[] = {
    {kSetMorphMesh, "MorphMesh", P, 0, {kValueString}, Member<&MorphMesh::SetMorphMeshCommand>, Member<&MorphMesh::GetMorphMeshCommand>},
    {kSetMorphMeshDestinationMesh, "MorphMeshDestinationMesh", P, 0, {kValueString}, Member<&MorphMesh::SetDestinationCommand>, Member<&MorphMesh::GetDestinationCommand>},
    {kSetMorphMeshMaterial, "SetMorphMeshMaterial", C, kCommandSetter, {kValueString}, Member<&MorphMesh::SetMaterialCommand>},
    {kSetMorphMeshSpeed, "MorphMeshSpeed", P, 0, {kValueFloat}, Member<&MorphMesh::SetSpeedCommand>, Member<&MorphMesh::GetSpeedCommand>},
};

// The span takes its length from the array, so a row added to kCommands needs no count changed
// elsewhere.
std::span<const CommandEntry<MorphMesh>> MorphMesh::Commands() { return kCommands; }
// clang-format on

MorphMesh::MorphMesh() : Object(kClassMorphMesh) {}

int MorphMesh::ExecuteCommand(std::uint32_t id, void* args) {
  // A function-local static, so it is built on the first call and shared by every MorphMesh after
  // that.
  static constexpr CommandHandlers<MorphMesh> handlers(kClassMorphMesh, {kCommands});
  // An id found in the table returns its handler's answer here and never reaches Object; only
  // other ids fall through.
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  // The resource pass passes a ResourceSet as args. With a null block nothing is collected, but
  // the id still goes on to Object.
  if (id == kCommandCollectResources && args != nullptr) {
    CollectResources(args);
  } else if (id == kCommandInitializeNewObject) {
    SetInheritOrientation(false);
  }
  return Object::ExecuteCommand(id, args);
}

void MorphMesh::AcquireMorphMesh() {
  run_.morph = AcquireServiceResource(morphName_, kMorphMeshResource);
  targetCount_ = static_cast<std::uint32_t>(GetMorphTargetCount(run_.morph.Get()));
  // Keeps both targets inside the new mesh's range: with 4 targets, a stored A of 5 and B of 6
  // become 1 and 2. With no targets both become 0, and the test skips a modulo by zero.
  targetA_ = targetCount_ != 0 ? targetA_ % targetCount_ : 0;
  targetB_ = targetCount_ != 0 ? targetB_ % targetCount_ : 0;
}

// A name that finds nothing is tried again the next time.
void MorphMesh::AcquireMissing() {
  if (!run_.morph && !morphName_.empty()) AcquireMorphMesh();
  if (!run_.destination && !destinationName_.empty()) {
    run_.destination = AcquireServiceResource(destinationName_, kMeshResource);
  }
}

void MorphMesh::CollectResources(void* block) {
  auto* set = static_cast<ResourceSet*>(block);
  AcquireMissing();
  set->AddToResourceSet(run_.morph.Get());
  set->AddToResourceSet(run_.destination.Get());
}

void MorphMesh::Advance() {
  // With speed 1 and frame time 0.25, the weight runs 1, 0.75, 0.5, 0.25, 0. The next frame gives
  // -0.25, which steps the targets. A speed of 0 freezes the blend.
  weight_ -= GetFrameTime() * speed_;
  if (weight_ < 0) {
    // With 3 targets, A 2 and B 0 become 0 and 1. The weight restarts at exactly 1, dropping the
    // overshoot below 0.
    targetA_ = NextTarget(targetA_, targetCount_);
    targetB_ = NextTarget(targetB_, targetCount_);
    weight_ = 1.0f;
  }
  blendIndices_[0] = targetA_;
  blendIndices_[1] = targetB_;
  blendWeights_[0] = weight_;
  blendWeights_[1] = 1.0f - weight_;
}

void MorphMesh::AdvanceOnce() {
  AcquireMissing();
  // Take is tested last, so a step whose other conditions fail does not use up its one advance,
  // and a later call in the same step can still advance.
  if (run_.morph && GetActionValue() > 0 && blendCount_ != 0 && advanced_.Take(GetWorld())) Advance();
}

void MorphMesh::Precalculate() {
  // Turns on Update, so the blend advances each tick even when no view draws the mesh.
  EnableUpdate();
  Object::Precalculate();
}

void MorphMesh::Update() {
  if (GetActive()) AdvanceOnce();
}

void MorphMesh::Draw() {
  if (!GetActive()) return;
  // Whichever comes first in a step, Update or this draw, advances the blend; the other finds the
  // step taken.
  AdvanceOnce();
  EngineServices* services = GetEngineServices();
  const float action = GetActionValue();
  // When nothing is queued, the base Draw below still runs.
  if (services != nullptr && run_.morph && action > 0 && blendCount_ != 0) {
    RenderQueue& queue = services->GetRenderQueue();
    queue.QueueLinkedMesh(run_.morph.Get(), GetWorldMatrix(),
                          {.count = blendCount_,
                           .indices = blendIndices_,
                           .weights = blendWeights_,
                           .destinationOverride = run_.destination.Get(),
                           .materialOverride = run_.material.Get(),
                           .alpha = action});
    // Each child gets one destination draw at its own world matrix, carrying only the material
    // override and the action value as alpha.
    for (int i = 0; i < GetChildCount(); ++i) {
      queue.QueueMesh(run_.destination.Get(), GetChild(i)->GetWorldMatrix(),
                      {.materialOverride = run_.material.Get(), .alpha = action});
    }
  }
  Object::Draw();
}

bool MorphMesh::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  // Older records hold only the base part; the names keep their current values.
  if (stream.GetVersion() < 1) return !stream.Failed();
  stream.SerializeDword(&storedWord_);
  // Only names are stored; the handles come back through AcquireMissing at the first draw or
  // resource pass. Speed and material are not part of the record.
  stream.SerializeString(morphName_);
  stream.SerializeString(destinationName_);
  return !stream.Failed();
}

int MorphMesh::SetMorphMeshCommand(CommandArgs args) {
  morphName_ = args.AsString();
  // Acquiring right away also fits A and B to the new mesh's target count.
  AcquireMorphMesh();
  return 1;
}

int MorphMesh::GetMorphMeshCommand(CommandArgs args) {
  args.AsString() = morphName_;
  return 1;
}

int MorphMesh::SetDestinationCommand(CommandArgs args) {
  destinationName_ = args.AsString();
  // Unlike the morph setter, this only swaps the handle; the targets are untouched.
  run_.destination = AcquireServiceResource(destinationName_, kMeshResource);
  return 1;
}

int MorphMesh::GetDestinationCommand(CommandArgs args) {
  args.AsString() = destinationName_;
  return 1;
}

int MorphMesh::SetMaterialCommand(CommandArgs args) {
  // Only the handle is kept, not the name, so the material has no getter and no place in the
  // record.
  run_.material = AcquireServiceResource(args.AsString(), kMaterialResource);
  return 1;
}

int MorphMesh::SetSpeedCommand(CommandArgs args) {
  speed_ = args.Get<float>();
  return 1;
}

int MorphMesh::GetSpeedCommand(CommandArgs args) {
  args.Set(speed_);
  return 1;
}

}  // namespace tge

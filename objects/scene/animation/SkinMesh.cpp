// SkinMesh's command table, animation entries, resources and file record.
#include "objects/scene/animation/SkinMesh.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "objects/scene/animation/Bone.h"
#include "services/EngineServices.h"
#include "services/resources/AnimationResource.h"
#include "services/resources/ResourceSet.h"
#include "services/resources/ResourceType.h"
#include "services/resources/SkinMeshResource.h"

namespace tge {
namespace {

// Files older than this version carry no fadeOut word, so entries read from them keep their
// default fadeOut.
constexpr int kFirstVersionWithFadeOut = 29;
constexpr int kLastVersionWithoutAlternativeFlag = 40;
// A stored entry at least: its name's length word and four words.
constexpr std::int64_t kMinEntryBytes = 4 + 4 * 4;
// StartRagDollCommand always passes this fixed value to StartRagDoll.
constexpr float kStartRagDollTime = 5.0f;

}  // namespace

// Zeroes every rotation and position cursor, leaving the state's other fields as they are.
void SkinMeshChannelState::ClearCursors() {
  std::fill(rotationCursors.begin(), rotationCursors.end(), 0);
  std::fill(positionCursors.begin(), positionCursors.end(), 0);
}

// Any non-zero argument turns the bit on. The change goes through SetSkinFlag rather than writing
// skinFlags_ directly.
template <std::uint32_t Bit>
int SkinMesh::SetSkinFlagCommand(CommandArgs args) {
  SetSkinFlag(Bit, args.Get<std::int32_t>() != 0);
  return 1;
}

// The argument is read as the field's own type; decltype yields a reference, which is removed
// first. With no selected entry nothing changes, but 1 is still returned.
template <auto Field>
int SkinMesh::SetEntryFieldCommand(CommandArgs args) {
  if (SkinMeshAnimationEntry* entry = SelectedEntry()) {
    entry->*Field = args.Get<std::remove_reference_t<decltype(entry->*Field)>>();
  }
  return 1;
}

// With no selected entry the argument is left untouched.
template <auto Field>
int SkinMesh::GetEntryFieldCommand(CommandArgs args) {
  if (SkinMeshAnimationEntry* entry = SelectedEntry()) args.Set(entry->*Field);
  return 1;
}

// Only Bit changes; the entry's other flags stay as they were.
template <std::uint32_t Bit>
int SkinMesh::SetEntryFlagCommand(CommandArgs args) {
  if (SkinMeshAnimationEntry* entry = SelectedEntry()) {
    entry->flags = args.Get<std::int32_t>() != 0 ? (entry->flags | Bit) : (entry->flags & ~Bit);
  }
  return 1;
}

template <std::uint32_t Bit>
int SkinMesh::GetEntryFlagCommand(CommandArgs args) {
  if (SkinMeshAnimationEntry* entry = SelectedEntry()) args.Set<std::int32_t>((entry->flags & Bit) != 0 ? 1 : 0);
  return 1;
}

// clang-format off
using S = SkinMesh;
using Entry = SkinMeshAnimationEntry;
// Some command rows (C) carry Set in their flags column. SetSkinMeshAnimationList,
// GetSkinMeshAnimationList and SetDefaultRagDollValues carry 0 instead.
constexpr int Set = kCommandSetter;
// Each entry-level property (fade, channel and the entry flags) acts on the entry chosen by
// SetSkinMeshAnimationList. The flag properties read skinFlags_ directly but set through
// SetSkinFlag.
constexpr CommandEntry<SkinMesh> SkinMesh::kCommands[] = {
    {kSetSkinMesh, "SkinMesh", P, 0, {kValueString}, Member<&S::SetSkinMeshCommand>, Member<&S::GetSkinMeshCommand>},
    {kSetSkinMeshMaterial, "SetSkinMeshMaterial", C, Set, {kValueString}, Member<&S::SetMaterialCommand>},
    {kSetExposeBones, "ExposeBones", P, 0, {kValueBool}, Member<&S::SetExposeBonesCommand>, Member<&S::GetExposeBonesCommand>},
    {kSetSkinMeshEnablePositionKeys, "SkinMeshEnablePositionKeys", P, 0, {kValueBool}, Member<&S::SetSkinFlagCommand<kSkinMeshEnablePositionKeys>>, FlagGetter<&S::skinFlags_, kSkinMeshEnablePositionKeys>},
    {kSetSkinMeshAnimationSpeed, "SkinMeshAnimationSpeed", P, 0, {kValueFloat}, Member<&S::SetAnimationSpeedCommand>, Member<&S::GetAnimationSpeedCommand>},
    {kAddSkinMeshAnimation, "AddSkinMeshAnimation", C, Set, {kValueString}, Member<&S::AddAnimationCommand>},
    {kSetSkinMeshAnimationList, "SetSkinMeshAnimationList", C, 0, {kValueDword}, Member<&S::SetAnimationListCommand>},
    {kGetSkinMeshAnimationList, "GetSkinMeshAnimationList", C, 0, {kValuePointer}, Member<&S::GetAnimationListCommand>},
    {kDeleteSkinMeshAnimation, "DeleteSkinMeshAnimation", C, Set, {}, Member<&S::DeleteAnimationCommand>},
    {kSetSkinMeshAnimationFadeIn, "SkinMeshAnimationFadeIn", P, 0, {kValueFloat}, Member<&S::SetEntryFieldCommand<&Entry::fadeIn>>, Member<&S::GetEntryFieldCommand<&Entry::fadeIn>>},
    {kSetSkinMeshAnimationFadeOut, "SkinMeshAnimationFadeOut", P, 0, {kValueFloat}, Member<&S::SetEntryFieldCommand<&Entry::fadeOut>>, Member<&S::GetEntryFieldCommand<&Entry::fadeOut>>},
    {kSetSkinMeshAnimationChannel, "SkinMeshAnimationChannel", P, 0, {kValueDword}, Member<&S::SetEntryFieldCommand<&Entry::channel>>, Member<&S::GetEntryFieldCommand<&Entry::channel>>},
    {kSetSkinMeshAnimationBreakCurrent, "SkinMeshAnimationBreakCurrent", P, 0, {kValueBool}, Member<&S::SetEntryFlagCommand<kSkinEntryBreakCurrent>>, Member<&S::GetEntryFlagCommand<kSkinEntryBreakCurrent>>},
    {kSetSkinMeshAnimationUseAlternative, "SkinMeshAnimationUseAlternative", P, 0, {kValueBool}, Member<&S::SetEntryFlagCommand<kSkinEntryUseAlternative>>, Member<&S::GetEntryFlagCommand<kSkinEntryUseAlternative>>},
    {kSetSkinMeshAnimationNoAITurning, "SkinMeshAnimationNoAITurning", P, 0, {kValueBool}, Member<&S::SetEntryFlagCommand<kSkinEntryNoAITurning>>, Member<&S::GetEntryFlagCommand<kSkinEntryNoAITurning>>},
    {kSetSkinMeshAnimationAttackLeftHand, "SkinMeshAnimationAttackLeftHand", P, 0, {kValueBool}, Member<&S::SetEntryFlagCommand<kSkinEntryAttackLeftHand>>, Member<&S::GetEntryFlagCommand<kSkinEntryAttackLeftHand>>},
    {kSetSkinMeshAnimationAttackRightHand, "SkinMeshAnimationAttackRightHand", P, 0, {kValueBool}, Member<&S::SetEntryFlagCommand<kSkinEntryAttackRightHand>>, Member<&S::GetEntryFlagCommand<kSkinEntryAttackRightHand>>},
    {kSetSkinMeshAnimationAttackLeftFoot, "SkinMeshAnimationAttackLeftFoot", P, 0, {kValueBool}, Member<&S::SetEntryFlagCommand<kSkinEntryAttackLeftFoot>>, Member<&S::GetEntryFlagCommand<kSkinEntryAttackLeftFoot>>},
    {kSetSkinMeshAnimationAttackRightFoot, "SkinMeshAnimationAttackRightFoot", P, 0, {kValueBool}, Member<&S::SetEntryFlagCommand<kSkinEntryAttackRightFoot>>, Member<&S::GetEntryFlagCommand<kSkinEntryAttackRightFoot>>},
    {kSetSkinMeshAnimationAttackHead, "SkinMeshAnimationAttackHead", P, 0, {kValueBool}, Member<&S::SetEntryFlagCommand<kSkinEntryAttackHead>>, Member<&S::GetEntryFlagCommand<kSkinEntryAttackHead>>},
    {kSetApplyRootMotion, "ApplyRootMotion", P, 0, {kValueBool}, Member<&S::SetApplyRootMotionCommand>, Member<&S::GetApplyRootMotionCommand>},
    {kSetHasNamePrefix, "HasNamePrefix", P, 0, {kValueBool}, Member<&S::SetHasNamePrefixCommand>, Member<&S::GetHasNamePrefixCommand>},
    {kSetSkinMeshShowKeyPosition, "SkinMeshShowKeyPosition", P, 0, {kValueBool}, Member<&S::SetSkinFlagCommand<kSkinMeshShowKeyPosition>>, FlagGetter<&S::skinFlags_, kSkinMeshShowKeyPosition>},
    {kSetSkinMeshAnimation, "SetSkinMeshAnimation", C, Set, {kValueString}, Member<&S::SetAnimationCommand>},
    {kSetSkinMeshNextAnimation, "SetSkinMeshNextAnimation", C, Set, {kValueString}, Member<&S::SetNextAnimationCommand>},
    {kSetSkinMeshAnimate, "SkinMeshAnimate", P, 0, {kValueBool}, Member<&S::SetSkinFlagCommand<kSkinMeshAnimate>>, FlagGetter<&S::skinFlags_, kSkinMeshAnimate>},
    {kSetSkinMeshSubsetActive, "SetSkinMeshSubsetActive", C, Set, {kValueString128, kValueBool}, Member<&S::SetSubsetActiveCommand>},
    {kStartSkinMeshRagDoll, "StartSkinMeshRagDoll", C, Set, {}, Member<&S::StartRagDollCommand>},
    {kStopSkinMeshRagDoll, "StopSkinMeshRagDoll", C, Set, {}, Member<&S::StopRagDollCommand>},
    {kSetDefaultRagDollValues, "SetDefaultRagDollValues", C, 0, {}, Member<&S::SetDefaultRagDollValuesCommand>},
};

std::span<const CommandEntry<SkinMesh>> SkinMesh::Commands() { return kCommands; }
// clang-format on

SkinMesh::SkinMesh() : Object(kClassSkinMesh) { boneMap_.fill(kNoBone); }

void SkinMesh::ResetStates() {
  // The list is replaced by kStartStates default states, dropping whatever each channel was
  // playing.
  run_.states.assign(kStartStates, SkinMeshChannelState{});
}

// The copy keeps its handles (acquired by the member-wise copy); what ties
// it to the source's skeleton, bones and listener is in its Runtime.
void SkinMesh::CopyFrom(const Object& source) {
  // The base copy runs first. AcquireSkinMesh then keeps the copied handle and recomputes
  // innerMesh_. AcquireAnimation acquires each missing animation and loads every one.
  Object::CopyFrom(source);
  AcquireSkinMesh();
  for (std::size_t i = 0; i < entries_.size(); ++i) AcquireAnimation(entries_.Fixed(i));
}

int SkinMesh::ExecuteCommand(std::uint32_t id, void* args) {
  // The handlers run first, and only ids outside the table reach the branches below. The
  // pose-parent getter and setter have no table row and are handled here.
  static constexpr CommandHandlers<SkinMesh> handlers(kClassSkinMesh, {kCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  // A null argument skips resource collection, since CollectResources reads it as a ResourceSet.
  if (id == kCommandCollectResources && args != nullptr) {
    CollectResources(args);
  } else if (id == kCommandInitializeNewObject) {
    SetInheritOrientation(false);
  } else if (id == kSetSkinMeshPoseParent && args != nullptr) {
    SetSkinFlag(kSkinMeshPoseParent, CommandArgs(args).Get<std::int32_t>() != 0);
  } else if (id == kGetSkinMeshPoseParent && args != nullptr) {
    CommandArgs(args).Set<std::int32_t>((skinFlags_ & kSkinMeshPoseParent) != 0 ? 1 : 0);
  }
  // Every id not answered by the table comes here, including the ones just handled.
  return Object::ExecuteCommand(id, args);
}

SkinMeshAnimationEntry* SkinMesh::SelectedEntry() {
  // The cast only matters once selected_ >= 0 has been checked. For example, selected_ 3 with
  // three entries gives null.
  const auto at = static_cast<std::size_t>(selected_);
  return selected_ >= 0 && at < entries_.size() ? &entries_.Fixed(at) : nullptr;
}

// A prefix measured on the first entry is skipped only as far as each name goes.
std::size_t SkinMesh::PrefixSkip(const std::string& name) const {
  // With prefixLength_ 4, "npc_walk" skips 4 and becomes "walk", while "ab" skips only 2 and
  // becomes "".
  return hasNamePrefix_ != 0 ? std::min(prefixLength_, name.size()) : 0;
}

int SkinMesh::FindEntry(const std::string& name) const {
  // The comparison ignores case and skips the stored name's prefix. With prefix "npc_", a lookup
  // of "WALK" finds "npc_walk".
  const std::size_t found = entries_.FindIf([this, &name](const SkinMeshAnimationEntry& entry) {
    return strcasecmp(entry.name.c_str() + PrefixSkip(entry.name), name.c_str()) == 0;
  });
  return found < entries_.size() ? static_cast<int>(found) : -1;
}

int SkinMesh::HasAnimation(const std::string& name) const { return FindEntry(name) >= 0 ? 1 : 0; }

// With no operation name the entry is pushed with PushLoaded, so the script limit is not applied.
int SkinMesh::AddAnimation(const std::string& name) { return AddEntry(name, nullptr); }

// A script's command (operation) is refused past the most or the budget.
int SkinMesh::AddEntry(const std::string& name, const char* operation) {
  // The duplicate test compares full stored names exactly, unlike FindEntry. A duplicate adds
  // nothing and returns -1.
  const auto named = [&name](const SkinMeshAnimationEntry& entry) { return entry.name == name; };
  if (entries_.FindIf(named) < entries_.size()) return -1;
  SkinMeshAnimationEntry entry;
  entry.name = name;
  // The new entry will sit last, so its own index is the current size.
  entry.ownIndex = static_cast<std::int32_t>(entries_.size());
  if (operation == nullptr) {
    entries_.PushLoaded(std::move(entry));
  } else if (!entries_.TryPushBack(*this, operation, std::move(entry), {kMaxEntries, "animations"})) {
    return -1;
  }
  return GetAnimationCount() - 1;
}

const SkinMeshAnimationEntry* SkinMesh::GetAnimationEntry(int index) const {
  // An index outside 0 to count-1 gives null, and the callers below treat null as an empty name or
  // zero length.
  return index >= 0 && index < GetAnimationCount() ? &entries_[static_cast<std::size_t>(index)] : nullptr;
}

std::string SkinMesh::GetAnimationName(int index) const {
  const SkinMeshAnimationEntry* entry = GetAnimationEntry(index);
  return entry ? entry->name.substr(PrefixSkip(entry->name)) : std::string();
}

std::string SkinMesh::GetAlternativeAnimationName(int index) const {
  const SkinMeshAnimationEntry* entry = GetAnimationEntry(index);
  // An alternative such as "walk_02", whose baseIndex RebuildAlternatives pointed at "walk",
  // reports "walk". Any other entry reports its own name.
  if (entry && GetAnimationEntry(entry->baseIndex)) return GetAnimationName(entry->baseIndex);
  return GetAnimationName(index);
}

float SkinMesh::GetAnimationLength(int index) const {
  const SkinMeshAnimationEntry* entry = GetAnimationEntry(index);
  // The tge:: qualifier reaches the free function that takes the resource; unqualified, the name
  // would find this int-taking member.
  return entry ? tge::GetAnimationLength(entry->animation.Get()) : 0.0f;
}

int SkinMesh::SetSkinMeshNextAnimation(const std::string& name) {
  // This only stores the name and always returns 1; nothing starts playing here.
  if (name != nextName_) nextName_ = name;
  return 1;
}

void SkinMesh::QueueOrStartAnimation(const std::string& name) {
  SetSkinMeshNextAnimation(name);
  // Channel 0 counts as busy only when it exists and holds an animation. A busy channel leaves the
  // name queued.
  const bool channelZeroPlays = !run_.states.empty() && run_.states[0].animation;
  // On a successful start the queued name is cleared, so it is not started a second time.
  if (!channelZeroPlays && !name.empty() && SetSkinMeshAnimation(name, 0) != 0) nextName_.clear();
}

void SkinMesh::AcquireSkinMesh() {
  // A handle is acquired only when none is held and a name is set. innerMesh_ is recomputed on
  // every call from whatever skin_ holds.
  if (!skin_ && !skinName_.empty()) skin_ = AcquireServiceResource(skinName_, kSkinMeshResource);
  innerMesh_ = GetSkinMesh(skin_.Get());
}

Resource* SkinMesh::AcquireAnimation(SkinMeshAnimationEntry& entry) {
  // The resource is acquired by the entry's full name when missing, and Load runs on every call.
  if (!entry.animation) entry.animation = AcquireServiceResource(entry.name, kAnimationResource);
  if (entry.animation) entry.animation->Load();
  return entry.animation.Get();
}

void SkinMesh::CollectResources(void* block) {
  // The block is a ResourceSet. Animations acquired here are added without being loaded, unlike in
  // AcquireAnimation.
  auto* set = static_cast<ResourceSet*>(block);
  AcquireSkinMesh();
  set->AddToResourceSet(skin_.Get());
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    SkinMeshAnimationEntry& entry = entries_.Fixed(i);
    if (!entry.animation) entry.animation = AcquireServiceResource(entry.name, kAnimationResource);
    set->AddToResourceSet(entry.animation.Get());
  }
}

// Take entries walk, walk_01, walk_02 and walk_04. The search for walk finds _01 and _02, then
// stops at the missing _03, so walk_04 is never linked. Each entry found gets baseIndex j.
void SkinMesh::RebuildAlternatives() {
  for (std::size_t j = 0; j < entries_.size(); ++j) {
    SkinMeshAnimationEntry& entry = entries_.Fixed(j);
    entry.alternatives.clear();
    // ownIndex is refreshed here, so positions stay right after an erase.
    entry.ownIndex = static_cast<std::int32_t>(j);
    for (int d = 1; d <= kMaxAlternatives; ++d) {
      char suffix[8];
      std::snprintf(suffix, sizeof suffix, "_%02d", d);
      const std::string wanted = entry.name + suffix;
      const std::size_t found = entries_.FindIf([&](const SkinMeshAnimationEntry& e) { return e.name == wanted; });
      if (found == entries_.size()) break;
      entry.alternatives.push_back(static_cast<std::int32_t>(found));
      entries_.Fixed(found).baseIndex = static_cast<std::int32_t>(j);
    }
  }
}

void SkinMesh::Precalculate() {
  // For "npc_walk" the prefix length is 4, the position of the first underscore plus one; a name
  // with no underscore gives 0. With the prefix off or no entries, prefixLength_ keeps its earlier
  // value.
  if (hasNamePrefix_ != 0 && !entries_.empty()) {
    const std::size_t underscore = entries_[0].name.find('_');
    prefixLength_ = underscore == std::string::npos ? 0 : underscore + 1;
  }
  // Alternatives are rebuilt before update is enabled, and the base class is prepared last.
  RebuildAlternatives();
  EnableUpdate();
  Object::Precalculate();
}

bool SkinMesh::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  const int version = stream.GetVersion();
  // Records older than version 1 hold only the base part.
  if (version < 1) return !stream.Failed();
  stream.SerializeDword(&skinFlags_);
  // The rag-doll bit is cleared after the word passes through, both when reading and when writing.
  skinFlags_ &= ~kSkinMeshRagDoll;
  stream.SerializeString(skinName_);
  stream.SerializeDword(&exposeBones_);
  stream.SerializeDword(&applyRootMotion_);
  stream.SerializeDword(&hasNamePrefix_);
  stream.SerializeString(neutralName_);
  // When writing, count is the real size. When reading, it is overwritten by the file's value.
  auto count = static_cast<std::uint32_t>(entries_.size());
  stream.SerializeDword(&count);
  if (!stream.IsWriting()) {
    // Each entry takes at least kMinEntryBytes (20) bytes, so 1000 entries need 20000 bytes left.
    // The product is taken in 64 bits so it cannot overflow. A larger count fails before anything
    // is changed or allocated.
    if (stream.Failed() || static_cast<std::int64_t>(count) * kMinEntryBytes > stream.GetSize() - stream.Tell()) {
      stream.MarkFailed();
      return false;
    }
    // The stored indices refer to the old list, so the selection, the current entry and the
    // channel states are reset before the entries are read.
    selected_ = -1;
    currentEntry_ = -1;
    ResetStates();
  }
  // Per entry the order is name, flags, fadeIn, fadeOut (version 29 or later) and channel. Reading
  // must follow the same order.
  entries_.SerializeEach(stream.IsWriting(), count, [&stream, version](SkinMeshAnimationEntry& entry) {
    stream.SerializeString(entry.name);
    stream.SerializeDword(&entry.flags);
    stream.SerializeDword(&entry.fadeIn);
    if (version >= kFirstVersionWithFadeOut) stream.SerializeDword(&entry.fadeOut);
    stream.SerializeDword(&entry.channel);
    if (!stream.IsWriting() && version <= kLastVersionWithoutAlternativeFlag) entry.flags |= kSkinEntryUseAlternative;
  });
  // The show-key-position bit is cleared after every load or save.
  SetSkinFlag(kSkinMeshShowKeyPosition, false);
  return !stream.Failed();
}

// The handle in hand is given back only once the new one is held.
int SkinMesh::SetSkinMeshCommand(CommandArgs args) {
  // skin_ is released and innerMesh_ cleared before BuildBoneMap runs with boneMapBuilt false. A
  // later AcquireSkinMesh then uses the new name, because skin_ is empty.
  skinName_ = args.AsString();
  skin_.Reset();
  innerMesh_ = nullptr;
  run_.boneMapBuilt = false;
  BuildBoneMap();
  return 1;
}

int SkinMesh::GetSkinMeshCommand(CommandArgs args) {
  // This returns the name as stored, not whether it resolved.
  args.AsString() = skinName_;
  return 1;
}

int SkinMesh::SetMaterialCommand(CommandArgs args) {
  // The material is acquired right away by name, replacing the handle held before.
  material_ = AcquireServiceResource(args.AsString(), kMaterialResource);
  return 1;
}

int SkinMesh::SetExposeBonesCommand(CommandArgs args) {
  // The change goes through ExposeBones rather than only writing exposeBones_.
  ExposeBones(args.Get<std::int32_t>() != 0);
  return 1;
}

int SkinMesh::GetExposeBonesCommand(CommandArgs args) {
  args.Set<std::int32_t>(exposeBones_);
  return 1;
}

int SkinMesh::SetAnimationSpeedCommand(CommandArgs args) {
  // The value is stored as given, with no range check.
  animationSpeed_ = args.Get<float>();
  return 1;
}

int SkinMesh::GetAnimationSpeedCommand(CommandArgs args) {
  args.Set(animationSpeed_);
  return 1;
}

int SkinMesh::AddAnimationCommand(CommandArgs args) {
  // The operation name makes scripts subject to the limit. The result is ignored, so a refusal or
  // a duplicate is silent to the script.
  AddEntry(args.AsString(), "AddSkinMeshAnimation");
  return 1;
}

// An index outside the list plays nothing.
int SkinMesh::SetAnimationListCommand(CommandArgs args) {
  // An index outside the list stays selected, and the entry-level commands then do nothing.
  selected_ = args.Get<std::int32_t>();
  SkinMeshAnimationEntry* entry = SelectedEntry();
  if (!entry) return 1;
  AcquireAnimation(*entry);
  // The name passed on has its prefix stripped, the form FindEntry compares against. The entry
  // plays on channel 0 and is also queued as next.
  const std::string name = GetAnimationName(selected_);
  SetSkinMeshAnimation(name, 0);
  SetSkinMeshNextAnimation(name);
  return 1;
}

int SkinMesh::GetAnimationListCommand(CommandArgs args) {
  // The argument must point to a vector of strings. The full stored names, prefix included, are
  // appended to what it already holds.
  auto& names = *static_cast<std::vector<std::string>*>(args.Data());
  for (const SkinMeshAnimationEntry& entry : entries_) names.push_back(entry.name);
  return 1;
}

// States playing the erased entry fall idle; the others follow their
// entry's new index.
int SkinMesh::DeleteAnimationCommand(CommandArgs) {
  // With no selected entry there is nothing to erase.
  if (!SelectedEntry()) return 1;
  const std::int32_t erased = selected_;
  entries_.Erase(static_cast<std::size_t>(erased));
  for (SkinMeshChannelState& state : run_.states) {
    if (state.entry == erased) state.Idle();
    // For example, erasing index 2: a state on 2 falls idle, one on 3 moves to 2, and one on 4
    // moves to 3.
    if (state.entry > erased) --state.entry;
  }
  if (currentEntry_ == erased) currentEntry_ = -1;
  if (currentEntry_ > erased) --currentEntry_;
  // RebuildAlternatives sets baseIndex only on the entries it finds, so the old links are cleared
  // first.
  for (std::size_t i = 0; i < entries_.size(); ++i) entries_.Fixed(i).baseIndex = -1;
  RebuildAlternatives();
  // The selection moves to the first entry, or to -1 when the list is empty.
  selected_ = entries_.empty() ? -1 : 0;
  return 1;
}

int SkinMesh::SetApplyRootMotionCommand(CommandArgs args) {
  // The raw value is stored, and any non-zero value counts as on.
  applyRootMotion_ = args.Get<std::int32_t>();
  return 1;
}

int SkinMesh::GetApplyRootMotionCommand(CommandArgs args) {
  args.Set(applyRootMotion_);
  return 1;
}

int SkinMesh::SetHasNamePrefixCommand(CommandArgs args) {
  // prefixLength_ is measured only in Precalculate, so until then PrefixSkip uses the length
  // measured last.
  hasNamePrefix_ = args.Get<std::int32_t>();
  return 1;
}

int SkinMesh::GetHasNamePrefixCommand(CommandArgs args) {
  args.Set(hasNamePrefix_);
  return 1;
}

int SkinMesh::SetAnimationCommand(CommandArgs args) {
  // The animation plays on channel 0, and the result is ignored.
  SetSkinMeshAnimation(args.AsString(), 0);
  return 1;
}

int SkinMesh::SetNextAnimationCommand(CommandArgs args) {
  // This only queues the name; unlike SetSkinMeshAnimationList it does not start it.
  SetSkinMeshNextAnimation(args.AsString());
  return 1;
}

int SkinMesh::SetSubsetActiveCommand(CommandArgs args) {
  // Without a skin handle nothing happens. The flag is read at byte offset 128, after the 128-byte
  // text, and reduced to 0 or 1.
  if (skin_) SetSkinMeshSubsetActive(skin_.Get(), args.GetText128(), args.Get<std::int32_t>(128) != 0 ? 1 : 0);
  return 1;
}

int SkinMesh::StartRagDollCommand(CommandArgs) {
  // The time passed to StartRagDoll is always kStartRagDollTime.
  StartRagDoll(kStartRagDollTime);
  return 1;
}

int SkinMesh::StopRagDollCommand(CommandArgs) {
  // This forwards to StopRagDoll and always returns 1.
  StopRagDoll();
  return 1;
}

int SkinMesh::SetDefaultRagDollValuesCommand(CommandArgs) {
  // This forwards to SetDefaultRagDollValues and always returns 1.
  SetDefaultRagDollValues();
  return 1;
}

}  // namespace tge

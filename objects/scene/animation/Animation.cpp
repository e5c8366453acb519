// Animation's command tables, entry list and queue, and the file record.
// The playback itself is in AnimationPlayback.cpp.
#include "objects/scene/animation/Animation.h"

#include <algorithm>
#include <cstdio>

#include "core/object/StorageCharge.h"
#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "core/math/Random.h"
#include "services/resources/AnimationResource.h"
#include "services/resources/Resource.h"
#include "services/resources/ResourceSet.h"

namespace tge {
namespace {

// A stored entry: its name's length, the style word and the speed.
constexpr std::uint64_t kMinEntryBytes = 12;
// Bit positions in the stored style word: the style takes the low byte, the reversed flag starts
// at bit 8, pause-on-stop is bit 16. For style 3, reversed and pausing, the word is 3 | 0x100 |
// 0x10000 = 0x10103.
constexpr std::uint32_t kReversedShift = 8;
constexpr std::uint32_t kPauseOnStopShift = 16;

// Drops an index from a list of entry indices and moves the later ones down.
template <class List>
void DropIndex(List& indices, int gone) {
  // Every copy of gone is removed, then each later index drops by one so it still names the same
  // entry after the erase. For {1, 4, 2, 4} with gone 2: {1, 4, 4}, then {1, 3, 3}.
  indices.erase(std::remove(indices.begin(), indices.end(), gone), indices.end());
  for (int& index : indices) {
    if (index > gone) --index;
  }
}

}  // namespace

// clang-format off
using A = Animation;
// C rows are commands, P rows properties with a setter and a getter, E rows events with no
// handler. Each push direction is one template instance, chosen by its bool argument.
constexpr CommandEntry<Animation> Animation::kCommands[] = {
    {kAddAnimation, "AddAnimation", C, 0, {kValueString}, Member<&A::AddAnimationCommand>},
    {kSetAnimationList, "SetAnimationList", C, 0, {kValueDword}, Member<&A::SetListCommand>},
    {kGetAnimationList, "GetAnimationList", C, 0, {kValuePointer}, Member<&A::GetListCommand>},
    {kDeleteAnimation, "DeleteAnimation", C, 0, {}, Member<&A::DeleteAnimationCommand>},
    {kSetAnimationSpeed, "AnimationSpeed", P, 0, {kValueFloat}, Member<&A::SetSpeedCommand>, Member<&A::GetSpeedCommand>},
    {kSetAnimationTime, "AnimationTime", P, 0, {kValueFloat}, Member<&A::SetTimeCommand>, Member<&A::GetTimeCommand>},
    {kAnimationPlay, "AnimationPlay", C, 0, {kValueString}, Member<&A::AnimationPlayCommand>},
    {kPlayAnimation, "PlayAnimation", C, kCommandSetter, {}, Member<&A::PlayCommand>},
    {kStopAnimation, "StopAnimation", C, kCommandSetter, {}, Member<&A::StopCommand>},
    {kPauseAnimation, "PauseAnimation", C, kCommandSetter, {}, Member<&A::PauseCommand>},
    {kCreateAnimationObjects, "CreateAnimationObjects", C, 0, {}, Member<&A::CreateObjectsCommand>},
    {kResetAnimation, "ResetAnimation", C, kCommandSetter, {}, Member<&A::ResetCommand>},
    {kSetAnimationStyle, "AnimationStyle", P, 0, {kValueDword}, Member<&A::SetStyleCommand>, Member<&A::GetStyleCommand>},
    {kSetAnimationSpeedMul, "AnimationSpeedMul", P, 0, {kValueFloat}, Member<&A::SetSpeedMulCommand>, Member<&A::GetSpeedMulCommand>},
    {kSetAnimationPauseOnStop, "AnimationPauseOnStop", P, 0, {kValueBool}, Member<&A::SetPauseOnStopCommand>, Member<&A::GetPauseOnStopCommand>},
    {kSetAnimationSyncFirstChild, "AnimationSyncFirstChild", P, 0, {kValueBool}, FlagSetter<&A::animationFlags_, kAnimationSyncFirstChild>, FlagGetter<&A::animationFlags_, kAnimationSyncFirstChild>},
    {kAnimationQueuePushBack, "AnimationQueuePushBack", C, 0, {kValueString}, Member<&A::QueuePushCommand<true>>},
    {kAnimationQueuePushFront, "AnimationQueuePushFront", C, 0, {kValueString}, Member<&A::QueuePushCommand<false>>},
    {kAnimationQueuePushRandomBack, "AnimationQueuePushRandomBack", C, 0, {}, Member<&A::QueuePushRandomCommand<true>>},
    {kAnimationQueuePushRandomFront, "AnimationQueuePushRandomFront", C, 0, {}, Member<&A::QueuePushRandomCommand<false>>},
    {kAnimationQueueClear, "AnimationQueueClear", C, 0, {}, Member<&A::QueueClearCommand>},
    {kAnimationQueueForceNext, "AnimationQueueForceNext", C, 0, {}, Member<&A::QueueForceNextCommand>},
    {kOnAnimationQueueEmpty, "OnAnimationQueueEmpty", E, 0, {}},
    {kOnAnimationEnd, "OnAnimationEnd", E, 0, {}},
    {kOnAnimationLoop, "OnAnimationLoop", E, 0, {}},
    {kOnAnimationReverse, "OnAnimationReverse", E, 0, {}},
};

std::span<const CommandEntry<Animation>> Animation::Commands() { return kCommands; }

// The name-prefix property has an empty script name, but it is still dispatched, since
// ExecuteCommand builds its handlers from kHidden too.
constexpr CommandEntry<Animation> Animation::kHidden[] = {
    {kSetAnimationHasNamePrefix, "", P, 0, {kValueBool}, FlagSetter<&Animation::animationFlags_, kAnimationHasNamePrefix>, FlagGetter<&Animation::animationFlags_, kAnimationHasNamePrefix>},
};

std::span<const CommandEntry<Animation>> Animation::Hidden() { return kHidden; }
// clang-format on

Animation::Animation() : Object(kClassAnimation) {}

// Every id goes on to the base handler, whose result is the answer.
int Animation::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<Animation> handlers(kClassAnimation, {kCommands, kHidden});
  // An id found in either table returns here and skips the cases below and Object's handler.
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  if (id == kCommandActionStartStep) {
    // A step start plays as PlayAnimation does; a step stop goes through Stop, so pause-on-stop
    // applies.
    PlayCommand(CommandArgs(nullptr));
  } else if (id == kCommandActionStopStep) {
    Stop();
  } else if (id == kCommandCollectResources && args != nullptr) {
    CollectResources(args);
  } else if (id == kCommandChildDeleted || id == kCommandChildMoved) {
    // A matching target is reset rather than erased, so the other targets keep their positions in
    // the list.
    for (ObjectRef<Object>& target : run_.targets) {
      if (target == static_cast<Object*>(args)) target.Reset();
    }
  } else if (id == kCommandChildAdded && (animationFlags_ & kAnimationSyncFirstChild) != 0) {
    // With the sync flag set, each added child rebuilds the whole target list in child order.
    run_.targets.clear();
    for (int i = 0; i < GetChildCount(); ++i) run_.targets.emplace_back(GetChild(i));
  }
  return Object::ExecuteCommand(id, args);
}

AnimationListEntry* Animation::EntryAt(int index) {
  // Any negative or too large index, including the -1 default, gives nullptr, which every caller
  // tests.
  return index >= 0 && index < static_cast<int>(entries_.size()) ? &entries_.Fixed(static_cast<std::size_t>(index)) : nullptr;
}

int Animation::AddAnimation(const std::string& name) {
  // A duplicate name gives -1; otherwise the new entry is last, so its index is size() - 1. This
  // path uses PushLoaded, not the limited TryPushBack of AddAnimationCommand.
  if (HoldsName(name)) return -1;
  AnimationListEntry entry;
  entry.name = name;
  entries_.PushLoaded(std::move(entry));
  return static_cast<int>(entries_.size()) - 1;
}

bool Animation::HoldsName(const std::string& name) const {
  // FindIf returns size() when nothing matches, which is what every caller here tests for.
  return entries_.FindIf([&name](const AnimationListEntry& entry) { return entry.name == name; }) < entries_.size();
}

// A prefix measured on the first entry is skipped only as far as each name goes.
int Animation::FindEntry(const std::string& name) const {
  const std::size_t prefix = (animationFlags_ & kAnimationHasNamePrefix) != 0 ? prefixLength_ : 0;
  const std::size_t found = entries_.FindIf([prefix, &name](const AnimationListEntry& entry) {
    // The prefix counts only while its flag is on. With prefixLength_ 5 from "walk_run", the entry
    // "walk_jump" is compared from offset 5, so "jump" finds it; std::min keeps a shorter name's
    // offset inside the string, where compare would otherwise throw.
    return entry.name.compare(std::min(prefix, entry.name.size()), std::string::npos, name) == 0;
  });
  return found < entries_.size() ? static_cast<int>(found) : -1;
}

void Animation::AnimationPlay(const std::string& name) {
  const int index = FindEntry(name);
  // An unknown name does nothing.
  if (index >= 0) PlayIndex(index);
}

float Animation::GetEntryLength(int index) const {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return 0;
  const AnimationListEntry& entry = entries_[static_cast<std::size_t>(index)];
  // The stored length times both speeds: length 2, entry speed 0.5 and speed_ 2 give 2.
  return GetAnimationLength(entry.animation.Get()) * entry.speed * speed_;
}

void Animation::SetHasNamePrefix(bool on) {
  animationFlags_ = on ? (animationFlags_ | kAnimationHasNamePrefix) : (animationFlags_ & ~kAnimationHasNamePrefix);
}

void Animation::SetUseChildrenAsTargets(bool on) {
  animationFlags_ = on ? (animationFlags_ | kAnimationSyncFirstChild) : (animationFlags_ & ~kAnimationSyncFirstChild);
}

void Animation::Stop() {
  run_.playing = false;
  const AnimationListEntry* entry = EntryAt(currentIndex_);
  // Whether Stop leaves the animation paused depends on the selected entry, currentIndex_, not on
  // playingEntry_.
  run_.paused = entry != nullptr && entry->pauseOnStop;
}

void Animation::Enqueue(int index, bool back, const char* operation) {
  const std::size_t count = queue_.size() + 1;
  // Charges for the grown size before pushing: n + 1 entries, (n + 1) * sizeof(int) bytes. A
  // refused charge leaves the queue unchanged.
  if (!ChargeStorageGrowth(*this, queueCharge_, count, count * sizeof(int), {kMaxQueued, "queued animations"}, operation)) {
    return;
  }
  if (back) {
    queue_.push_back(index);
  } else {
    queue_.push_front(index);
  }
}

bool Animation::PlayQueued() {
  // Reads the front without a check, so the queue must not be empty; QueueForceNextCommand tests
  // this before calling.
  const int next = queue_.front();
  queue_.pop_front();
  // Recharges for the shorter queue before playing.
  ChargeQueue();
  PlayIndex(next);
  // True while entries remain; once the queue is empty, the result is whatever firing
  // OnAnimationQueueEmpty returns.
  return !queue_.empty() || FireEventStillHere(kOnAnimationQueueEmpty, nullptr);
}

void Animation::CollectResources(void* block) {
  // The entries' animations are acquired before their references go into the set.
  AcquireAnimations();
  auto* set = static_cast<ResourceSet*>(block);
  for (const AnimationListEntry& entry : entries_) set->AddToResourceSet(entry.animation.Get());
}

void Animation::RebuildAlternatives() {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    AnimationListEntry& entry = entries_.Fixed(i);
    entry.alternatives.clear();
    // For "run" this finds "run_01", "run_02" and on, up to kMaxAlternatives, and stops at the
    // first name missing, so "run_03" is skipped when "run_02" is absent. The stored values are
    // indices into entries_.
    for (int k = 1; k <= kMaxAlternatives; ++k) {
      char suffix[8];
      std::snprintf(suffix, sizeof suffix, "_%02d", k);
      const std::string wanted = entry.name + suffix;
      const std::size_t found = entries_.FindIf([&](const AnimationListEntry& e) { return e.name == wanted; });
      if (found == entries_.size()) break;
      entry.alternatives.push_back(static_cast<int>(found));
    }
  }
}

void Animation::Precalculate() {
  if ((animationFlags_ & kAnimationHasNamePrefix) != 0 && !entries_.empty()) {
    // Measured on entry 0 only, up to and past its first underscore: "npc_walk" gives 4, a name
    // with no underscore gives 0. With the flag off, prefixLength_ keeps its value, but FindEntry
    // ignores it.
    const std::size_t underscore = entries_[0].name.find('_');
    prefixLength_ = underscore == std::string::npos ? 0 : underscore + 1;
  }
  RebuildAlternatives();
  EnableUpdate();
  Object::Precalculate();
}

// Loading replaces the list, so nothing may keep an index into the old one.
bool Animation::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  if (stream.GetVersion() < 1) return !stream.Failed();
  stream.Serialize(animationFlags_);
  stream.Serialize(speed_);
  // When writing, the current count goes out; when reading, the stream's value replaces it.
  auto count = static_cast<std::uint32_t>(entries_.size());
  stream.Serialize(count);
  if (!stream.IsWriting()) {
    // Rejects a count the rest of the stream cannot hold at 12 bytes an entry, before any entry is
    // read.
    if (stream.Failed() || !CountFitsStream(stream, count, kMinEntryBytes)) {
      stream.MarkFailed();
      return false;
    }
    queue_.clear();
    // The queue's storage charge falls with the cleared queue.
    ChargeQueue();
    currentIndex_ = playingEntry_ = -1;
    run_.playing = run_.paused = false;
  }
  entries_.SerializeEach(stream.IsWriting(), count, [&stream](AnimationListEntry& entry) {
    stream.SerializeString(entry.name);
    // Packed before the call, so writing stores the current flags. On reading, the word is
    // overwritten and unpacked: any nonzero byte at bit 8 means reversed, but only bit 16 means
    // pause-on-stop.
    std::uint32_t word = entry.style | (std::uint32_t{entry.reversed} << kReversedShift) |
                         (std::uint32_t{entry.pauseOnStop} << kPauseOnStopShift);
    stream.Serialize(word);
    entry.style = static_cast<std::uint8_t>(word);
    entry.reversed = ((word >> kReversedShift) & 0xff) != 0;
    entry.pauseOnStop = ((word >> kPauseOnStopShift) & 1) != 0;
    stream.Serialize(entry.speed);
  });
  return !stream.Failed();
}

int Animation::AddAnimationCommand(CommandArgs args) {
  const std::string& name = args.AsString();
  AnimationListEntry entry;
  entry.name = name;
  // A duplicate, or a push the limit refuses, still returns 1.
  if (!HoldsName(name)) entries_.TryPushBack(*this, "AddAnimation", std::move(entry), {kMaxEntries, "animations"});
  return 1;
}

int Animation::SetListCommand(CommandArgs args) {
  // Any value is stored unchecked; the per-entry commands go through EntryAt, so out-of-range
  // selections have no effect.
  currentIndex_ = args.Get<std::int32_t>();
  return 1;
}

int Animation::GetListCommand(CommandArgs args) {
  auto& names = *static_cast<std::vector<std::string>*>(args.Data());
  // Appends to the caller's vector without clearing it first.
  for (const AnimationListEntry& entry : entries_) names.push_back(entry.name);
  return 1;
}

int Animation::DeleteAnimationCommand(CommandArgs) {
  if (EntryAt(currentIndex_) != nullptr) {
    const int gone = currentIndex_;
    entries_.Erase(static_cast<std::size_t>(gone));
    // Keeps playingEntry_ on the same entry: with five entries, deleting 2 while 4 plays leaves 3
    // playing; deleting the entry that plays stops playback.
    if (playingEntry_ == gone) {
      playingEntry_ = -1;
      run_.playing = false;
    } else if (playingEntry_ > gone) {
      --playingEntry_;
    }
    DropIndex(queue_, gone);
    ChargeQueue();
    for (std::size_t i = 0; i < entries_.size(); ++i) DropIndex(entries_.Fixed(i).alternatives, gone);
  }
  // The selection resets to the first entry, or to -1 when the list is empty, even when nothing
  // was deleted.
  currentIndex_ = entries_.empty() ? -1 : 0;
  return 1;
}

int Animation::SetSpeedCommand(CommandArgs args) {
  // A negative speed is clamped to 0.
  speed_ = std::max(args.Get<float>(), 0.0f);
  return 1;
}

int Animation::GetSpeedCommand(CommandArgs args) {
  args.Set(speed_);
  return 1;
}

int Animation::SetTimeCommand(CommandArgs args) {
  // The time is stored without a range check.
  run_.time = args.Get<float>();
  return 1;
}

int Animation::GetTimeCommand(CommandArgs args) {
  args.Set(run_.time);
  return 1;
}

int Animation::AnimationPlayCommand(CommandArgs args) {
  AnimationPlay(args.AsString());
  return 1;
}

int Animation::PlayCommand(CommandArgs) {
  // With no selection (-1), the first entry plays.
  PlayIndex(currentIndex_ < 0 ? 0 : currentIndex_);
  return 1;
}

int Animation::StopCommand(CommandArgs) {
  Stop();
  return 1;
}

int Animation::PauseCommand(CommandArgs) {
  run_.paused = true;
  run_.playing = false;
  return 1;
}

int Animation::CreateObjectsCommand(CommandArgs) {
  CreateTargets();
  return 1;
}

// The pose at the start time, then stopped as StopAnimation stops. A paused
// entry starts over rather than resuming.
int Animation::ResetCommand(CommandArgs) {
  run_.paused = false;
  PlayIndex(currentIndex_ < 0 ? 0 : currentIndex_);
  ApplyPose();
  Stop();
  return 1;
}

int Animation::SetStyleCommand(CommandArgs args) {
  // Only the low byte is kept: 0x1FF becomes 0xFF.
  if (AnimationListEntry* entry = EntryAt(currentIndex_)) entry->style = static_cast<std::uint8_t>(args.Get<std::uint32_t>());
  return 1;
}

int Animation::GetStyleCommand(CommandArgs args) {
  const AnimationListEntry* entry = EntryAt(currentIndex_);
  args.Set<std::uint32_t>(entry != nullptr ? entry->style : 0);
  return 1;
}

int Animation::SetSpeedMulCommand(CommandArgs args) {
  if (AnimationListEntry* entry = EntryAt(currentIndex_)) entry->speed = std::max(args.Get<float>(), 0.0f);
  return 1;
}

int Animation::GetSpeedMulCommand(CommandArgs args) {
  const AnimationListEntry* entry = EntryAt(currentIndex_);
  // With no selection, the getters give style 0, speed 1 and pause-on-stop 0.
  args.Set(entry != nullptr ? entry->speed : 1.0f);
  return 1;
}

int Animation::SetPauseOnStopCommand(CommandArgs args) {
  if (AnimationListEntry* entry = EntryAt(currentIndex_)) entry->pauseOnStop = args.Get<std::int32_t>() != 0;
  return 1;
}

int Animation::GetPauseOnStopCommand(CommandArgs args) {
  const AnimationListEntry* entry = EntryAt(currentIndex_);
  args.Set<std::int32_t>(entry != nullptr && entry->pauseOnStop ? 1 : 0);
  return 1;
}

template <bool Back>
int Animation::QueuePushCommand(CommandArgs args) {
  const int index = FindEntry(args.AsString());
  // An unknown name is not queued.
  if (index >= 0) Enqueue(index, Back, Back ? "AnimationQueuePushBack" : "AnimationQueuePushFront");
  return 1;
}

template <bool Back>
int Animation::QueuePushRandomCommand(CommandArgs) {
  if (!entries_.empty()) {
    // Any entry index can be picked, and the same one may be queued more than once.
    Enqueue(Rand() % static_cast<int>(entries_.size()), Back,
            Back ? "AnimationQueuePushRandomBack" : "AnimationQueuePushRandomFront");
  }
  return 1;
}

int Animation::QueueClearCommand(CommandArgs) {
  queue_.clear();
  ChargeQueue();
  return 1;
}

int Animation::QueueForceNextCommand(CommandArgs) {
  // Does nothing on an empty queue, which PlayQueued requires.
  if (!queue_.empty()) PlayQueued();
  return 1;
}

}  // namespace tge

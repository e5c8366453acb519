// Animation (class 22): plays keyframe animation resources on other objects.
// Each track drives one target's position, scale and rotation. It holds a
// list of named entries, each with a play style (once forwards or
// backwards, ping-pong once, loop, loop backwards, ping-pong loop), plays
// one at a time, raises events at the ends and keeps a queue of entries to
// play next. Entries may have numbered alternatives ("Walk_01" ...) of
// which a start picks one at random. It can make its own targets: meshes
// and cameras named after the tracks.
//
// Entries are addressed by index everywhere (the one played, the one the
// per-entry commands address, the queue, the alternatives), so growing the
// list or copying the object leaves nothing pointing into it; deleting an
// entry drops it from the queue and the alternatives and renumbers the rest.
#pragma once
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <vector>

#include "core/NotCopied.h"
#include "core/registry/CommandTable.h"
#include "core/object/ChargedList.h"
#include "core/object/Object.h"
#include "core/object/ObjectRef.h"
#include "core/world/World.h"
#include "services/resources/ResourceRef.h"

namespace tge {

enum AnimationStyle : std::uint8_t {
  kStyleOnce = 0,
  kStyleOnceBackwards = 1,
  kStylePingPong = 2,
  kStyleLoop = 3,
  kStyleLoopBackwards = 4,
  kStylePingPongLoop = 5,
};

// Bits of the animation flags.
inline constexpr std::uint32_t kAnimationHasNamePrefix = 0x1;
inline constexpr std::uint32_t kAnimationSyncFirstChild = 0x2;

struct AnimationListEntry {
  ResourceRef animation;  // acquired by name when first needed
  std::string name;
  float speed = 1.0f;
  std::vector<int> alternatives;
  std::uint8_t style = kStyleOnce;
  bool reversed = false;
  bool pauseOnStop = false;
};

class Animation : public Object {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kAddAnimation = 5500,
    kSetAnimationList = 5501,
    kGetAnimationList = 5502,
    kDeleteAnimation = 5503,
    kSetAnimationHasNamePrefix = 5504,
    kGetAnimationHasNamePrefix = 5505,
    kSetAnimationSpeed = 5506,
    kGetAnimationSpeed = 5507,
    kSetAnimationTime = 5508,
    kGetAnimationTime = 5509,
    kAnimationPlay = 5510,
    kPlayAnimation = 5511,
    kStopAnimation = 5512,
    kPauseAnimation = 5513,
    kCreateAnimationObjects = 5514,
    kResetAnimation = 5515,
    kSetAnimationStyle = 5516,
    kGetAnimationStyle = 5517,
    kSetAnimationSpeedMul = 5518,
    kGetAnimationSpeedMul = 5519,
    kSetAnimationPauseOnStop = 5520,
    kGetAnimationPauseOnStop = 5521,
    kSetAnimationSyncFirstChild = 5522,
    kGetAnimationSyncFirstChild = 5523,
    kAnimationQueuePushBack = 5524,
    kAnimationQueuePushFront = 5525,
    kAnimationQueuePushRandomBack = 5526,
    kAnimationQueuePushRandomFront = 5527,
    kAnimationQueueClear = 5528,
    kAnimationQueueForceNext = 5529,
    kOnAnimationQueueEmpty = 5530,
    kOnAnimationEnd = 5531,
    kOnAnimationLoop = 5532,
    kOnAnimationReverse = 5533,
  };

  static constexpr int kMaxAlternatives = 20;

  // The registered commands; Hidden() holds the ids only code sends.
  static std::span<const CommandEntry<Animation>> Commands();
  static const CommandEntry<Animation> kCommands[];
  static std::span<const CommandEntry<Animation>> Hidden();
  static const CommandEntry<Animation> kHidden[];

  // A queue plays one animation at a time: it holds at most this many.
  static constexpr std::size_t kMaxQueued = 4096;

  Animation();

  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;
  void Draw() override;
  void Update() override;
  void Precalculate() override;

  // The new entry's index; -1 when an entry has exactly that name.
  // Every play acquires every entry's animation: an Animation holds at most
  // this many.
  static constexpr std::size_t kMaxEntries = 4096;
  // Adds an entry by name for the engine's own code: charged, never
  // refused. The index, or -1 for a name held.
  int AddAnimation(const std::string& name);
  // Plays the first entry of that name (prefix skipped); nothing when none.
  void AnimationPlay(const std::string& name);
  void PlayIndex(int row);
  // Animation length x entry speed x AnimationSpeed; 0 out of range.
  float GetEntryLength(int index) const;
  void SetHasNamePrefix(bool on);
  void SetUseChildrenAsTargets(bool on);
  // The index of the first entry of that name, prefix skipped; -1 for none.
  int FindEntry(const std::string& name) const;
  // Advances the entry played by the frame, raises the end events, starts
  // the next queued entry and poses the targets, once a frame step of the
  // World (in the tick or at the step's first draw, drawn or not); false
  // when an event's script deleted this object (it must not be touched
  // then).
  bool UpdateAnimation();

  const std::vector<AnimationListEntry>& GetEntries() const { return entries_.Items(); }
  const std::deque<int>& GetQueue() const { return queue_; }
  int GetCurrentIndex() const { return currentIndex_; }
  int GetPlayingEntry() const { return playingEntry_; }
  bool IsPlaying() const { return run_.playing; }
  bool IsPaused() const { return run_.paused; }
  float GetTime() const { return run_.time; }
  std::size_t GetTargetCount() const { return run_.targets.size(); }
  Object* GetTarget(std::size_t index) const {
    return index < run_.targets.size() ? run_.targets[index].Get() : nullptr;
  }
  std::size_t GetPrefixLength() const { return prefixLength_; }

 protected:
  friend class ObjectFactory;
  Animation(const Animation&) = default;

 private:
  int AddAnimationCommand(CommandArgs args);
  int SetListCommand(CommandArgs args);
  int GetListCommand(CommandArgs args);
  int DeleteAnimationCommand(CommandArgs args);
  int SetSpeedCommand(CommandArgs args);
  int GetSpeedCommand(CommandArgs args);
  int SetTimeCommand(CommandArgs args);
  int GetTimeCommand(CommandArgs args);
  int AnimationPlayCommand(CommandArgs args);
  int PlayCommand(CommandArgs args);
  int StopCommand(CommandArgs args);
  int PauseCommand(CommandArgs args);
  int CreateObjectsCommand(CommandArgs args);
  int ResetCommand(CommandArgs args);
  int SetStyleCommand(CommandArgs args);
  int GetStyleCommand(CommandArgs args);
  int SetSpeedMulCommand(CommandArgs args);
  int GetSpeedMulCommand(CommandArgs args);
  int SetPauseOnStopCommand(CommandArgs args);
  int GetPauseOnStopCommand(CommandArgs args);
  template <bool Back>
  int QueuePushCommand(CommandArgs args);
  template <bool Back>
  int QueuePushRandomCommand(CommandArgs args);
  int QueueClearCommand(CommandArgs args);
  int QueueForceNextCommand(CommandArgs args);

  AnimationListEntry* EntryAt(int index);
  Resource* PlayingAnimation();
  void AcquireAnimations();
  void BindTargets();
  void Stop();
  // Queues the entry at index, charged; said and left out past the most or
  // the budget.
  void Enqueue(int index, bool back, const char* operation);
  bool HoldsName(const std::string& name) const;
  void ChargeQueue() { queueCharge_.Set(queue_.size() * sizeof(int)); }
  // Plays the queue's front entry and removes it; raises the empty event
  // when that emptied the queue.
  // False when the QueueEmpty event's script deleted this object.
  bool PlayQueued();
  // The end of the entry's time range, by its style; the event to raise.
  int HandleEnd(AnimationListEntry& entry, float length);
  int HandleStart(AnimationListEntry& entry, float length);
  void ApplyPose();
  void CreateTargets();
  void RebuildAlternatives();
  void CollectResources(void* set);

  ChargedList<AnimationListEntry> entries_;
  std::deque<int> queue_;
  MemoryCharge queueCharge_;
  int currentIndex_ = -1;
  int playingEntry_ = -1;
  float speed_ = 1.0f;
  bool backwards_ = false;
  float startFactor_ = 1.0f;
  std::uint32_t animationFlags_ = 0;
  std::size_t prefixLength_ = 0;
  OncePerStep advanced_;

  // The play: its targets, whether it plays or is paused, and the time into
  // it. A copy starts stopped at 0 with no targets.
  struct Runtime {
    std::vector<ObjectRef<Object>> targets;
    bool playing = false;
    bool paused = false;
    float time = 0;
  };
  NotCopied<Runtime> run_;
};

// An entry holds its name and room for the alternatives Precalculate finds.
inline std::size_t StorageBytes(const AnimationListEntry& entry) {
  return entry.name.capacity() + Animation::kMaxAlternatives * sizeof(int);
}

// Hands the type's reference text (AnimationDocs.cpp) to the registry.
void DescribeAnimation();

}  // namespace tge

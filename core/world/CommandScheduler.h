// The deferred command calls of one World: calls that run every frame, once
// after a delay, repeatedly with a period, interpolated over a duration, and
// the per-frame update of registered objects. Each kind has its own list of
// ScheduleLinks; the owner of a link is the object the call is made on, and
// it holds the link's memory (Object::AddScheduleLink).
//
// Walking a list is safe against anything a fired call does: new calls go to
// the front of their list (and wait for the next tick), a cancelled call
// goes back to its owner at once and the walk passes over it, or, when a
// walk stands on it, it is marked dead and that walk hands it back
// (ScheduleWalk), and deletions requested meanwhile are held by the object
// services until the walk is over. A call's last run hands its link back first, so the calls it
// posts (a Timer restarting from its end call) reuse that link. Posting,
// firing and cancelling one call cost the same however many are pending.
//
// Bounds: a World holds at most kMaxPendingCalls calls, and the links that
// hold them are charged to the memory budget; a post past either is
// refused. A tick's calls run as one outermost script does
// (ScriptWorkScope): each call fired takes one unit of work besides what its
// scripts take, and the calls share the processor-time watch of scripts; the
// per-frame updates run after them, as the game's code. Calls are of lineages
// (RunawayWatch.h); once the work is spent or the time watch met, the lineage
// of the call that spent it is dropped whole, from every World, and the
// other calls still due wait for the next tick. Before that, one watch over
// every World's calls drops lineages that multiply from frame to frame,
// while a frame is still cheap. Each bound is said once, in one line.
#pragma once
#include <cstdint>
#include <string>

#include <span>

#include "core/world/RunawayWatch.h"
#include "core/world/ScheduleLink.h"

namespace tge {

class Object;
struct ScriptWork;

// The most calls one World holds pending: four times what a level of
// 100,000 objects with a Timer of a few keys each posts.
inline constexpr std::int64_t kMaxPendingCalls = 1'000'000;

// Group bits of scheduler links.
inline constexpr std::int32_t kScheduleGeneral = 2;
inline constexpr std::int32_t kScheduleAction = 4;
inline constexpr std::int32_t kScheduleUpdate = 16;

class CommandScheduler {
 public:
  CommandScheduler();
  explicit CommandScheduler(Object& owner);
  // Detaches every link still in the lists; their owners free them.
  ~CommandScheduler();
  CommandScheduler(const CommandScheduler&) = delete;
  CommandScheduler& operator=(const CommandScheduler&) = delete;

  void Delay(Object& target, int commandId, void* args, float delay, int group, float initialElapsed);
  // A period of at most 0.001 s runs the call every frame.
  void Repeat(Object& target, int commandId, void* args, float period, float initialElapsed);
  // Runs the command every tick with the first float of its block (or a lone
  // float without one) going from `from` to `to`; the last call carries
  // exactly `to`, and a duration of zero or less makes the first call final.
  void Interpolate(Object& target, int commandId, void* args, float duration, float from, float to, int group,
                   float initialElapsed);
  // Cancels the target's calls in any group of groupMask, of one command id
  // or of all (-1); update registrations are left alone.
  static void Cancel(Object& target, int commandId, int groupMask);
  // Appends once, so updates run in registration order.
  void AddUpdate(Object& object);
  static void RemoveUpdate(Object& object);

  // The object the lists' links name as their owner (the World).
  void SetOwner(Object& owner);

  // Fires what is due after frameTime seconds, list after list.
  void Run(float frameTime);
  // Sets the most calls one World holds (at first kMaxPendingCalls) and
  // returns the one before; tests lower it to meet it quickly.
  static std::int64_t SetMaxPendingCalls(std::int64_t most);

  // Cancels every call of the lineages given (sorted), as Cancel does: a
  // World's walk may stand on one; false when it held none of them.
  bool DropLineages(std::span<const std::uint32_t> lineages);
  // Says that calls which multiplied were dropped here.
  void SayMultiplied() const;

 private:
  // Null when the World holds its most calls.
  ScheduledCall* Post(ScheduleLink& list, Object& target, int commandId, void* args, int group);
  // What a fired call leaves of its link.
  enum class Fired { kKept, kHandedBack };

  template <class Fire>
  void Walk(ScheduleLink& list, Fire fire);
  // Hands a call's link back to its owner before its last run; a copy of
  // the call in lastCall_ is run.
  ScheduledCall& TakeLastCall(ScheduleLink& link);
  Fired FireDelay(ScheduleLink& link, float frameTime);
  Fired FireInterpolation(ScheduleLink& link, float frameTime);
  // Takes a fired call's unit of the tick's work; false once it is spent.
  bool Charge();
  // Runs a call on its owner, the calls it posts being of its lineage.
  void FireCall(Object& owner, int commandId, void* block, std::uint32_t lineage);
  void Say(const std::string& what) const;

  ScheduleLink everyFrame_;
  ScheduleLink delay_;
  ScheduleLink interpolation_;
  ScheduleLink repeat_;
  ScheduleLink update_;
  // The update list's last link, after which registrations are appended.
  ScheduleLink updateEnd_;
  // The calls in the four call lists, cancelled ones not yet handed back
  // included (their heads' tally).
  std::int64_t pending_ = 0;
  // Of the running tick: its work, whether it is spent and the lineage
  // whose call spent it (0 for none).
  ScriptWork* work_ = nullptr;
  // This thread's watch, told of each call fired.
  RunawayWatch* watch_ = nullptr;
  bool stopped_ = false;
  std::uint32_t runaway_ = 0;
  // The call of a last run. One is enough: a World's tick does not nest.
  ScheduledCall lastCall_;
};

}  // namespace tge

#include "core/world/CommandScheduler.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "core/object/DataCommands.h"
#include "core/registry/CommandRegistry.h"
#include "core/object/Object.h"
#include "core/object/ObjectHooks.h"
#include "core/SaidOnce.h"
#include "core/object/ObjectMistake.h"
#include "core/script/ScriptInterpreter.h"
#include "core/script/ScriptWork.h"

namespace tge {
namespace {

constexpr float kEveryFramePeriod = 0.001f;

// Posting a call (a link taken, its arguments copied, a lerp it replaces
// cancelled) takes about this many statements' time (bench/WorkChargeBench).
constexpr long long kWorkPerCallPosted = 8;
std::int64_t maxPendingCalls = kMaxPendingCalls;

void DetachAll(ScheduleLink& list) {
  ScheduleLink* link = list.next;
  while (link != nullptr) {
    ScheduleLink* next = link->next;
    link->prev = link->next = nullptr;
    link->tally = nullptr;
    link = next;
  }
  list.next = nullptr;
}

// A String command's block is a text-string object, which the call copies.
const std::string* TextOf(const CommandRecord& record, const void* args) {
  const auto& types = record.argumentTypes;
  const bool text = std::find(types.begin(), types.end(), kValueString) != types.end();
  return text ? static_cast<const std::string*>(args) : nullptr;
}

// Copies what the caller's block really holds; the registered size may count
// more (a TreePath counts its path text), and that rest stays zero.
void CopyArguments(const CommandRecord& record, const void* args, ScheduledCall& call) {
  const std::size_t bytes = std::min(call.argumentBytes.Size(), static_cast<std::size_t>(record.blockBytes));
  std::memcpy(call.argumentBytes.Data(), args, bytes);
}

}  // namespace

CommandScheduler::CommandScheduler() {
  for (ScheduleLink* list : {&everyFrame_, &delay_, &interpolation_, &repeat_}) list->tally = &pending_;
  updateEnd_.InsertAfter(update_);
  RunawayWatch::OfThread().Add(*this);
}

CommandScheduler::CommandScheduler(Object& owner) : CommandScheduler() { SetOwner(owner); }

void CommandScheduler::SetOwner(Object& owner) {
  for (ScheduleLink* list : {&everyFrame_, &delay_, &interpolation_, &repeat_, &update_, &updateEnd_}) {
    list->owner = &owner;
  }
}

CommandScheduler::~CommandScheduler() {
  RunawayWatch::OfThread().Remove(*this);
  for (ScheduleLink* list : {&everyFrame_, &delay_, &interpolation_, &repeat_, &update_}) DetachAll(*list);
}

std::int64_t CommandScheduler::SetMaxPendingCalls(std::int64_t most) {
  return std::exchange(maxPendingCalls, most);
}

void CommandScheduler::Say(const std::string& what) const {
  const Object* world = everyFrame_.owner;
  if (world != nullptr) SayObjectMistake(*world, what);
  else SayOnce(std::string("World: ") + what + "\n");
}

// A post is charged to the script work under way, a fire is charged by the
// tick that fires it (Charge). The link it takes is charged to the memory
// budget, and a post whose link would pass it is refused.
ScheduledCall* CommandScheduler::Post(ScheduleLink& list, Object& target, int commandId, void* args, int group) {
  ChargeScriptWork(kWorkPerCallPosted);
  if (pending_ >= maxPendingCalls) {
    Say("holds " + std::to_string(maxPendingCalls) +
        " pending calls, the most a World holds: further calls are refused until some are done");
    return nullptr;
  }
  const CommandRecord* record = args ? FindCommand(commandId) : nullptr;
  const std::string* text = record ? TextOf(*record, args) : nullptr;
  const int bytes = record && text == nullptr ? record->argumentBytes : 0;
  const std::size_t linkBytes = sizeof(ScheduleLink) + static_cast<std::size_t>(bytes) + (text ? text->size() : 0);
  if (!GetMemoryBudget().Fits(linkBytes)) {
    Say("call not posted: " + BudgetPassed());
    return nullptr;
  }
  ScheduleLink* link = target.AddScheduleLink(list, kScheduledCallHeaderBytes + bytes, group, text);
  link->lineage = RunawayWatch::OfThread().LineageOfPost();
  ScheduledCall& call = link->call;
  call.commandId = commandId;
  target.IndexScheduleCall(*link);
  if (bytes > 0) CopyArguments(*record, args, call);
  return &call;
}

void CommandScheduler::Delay(Object& target, int commandId, void* args, float delay, int group,
                             float initialElapsed) {
  if (ScheduledCall* call = Post(delay_, target, commandId, args, group)) {
    call->elapsed = initialElapsed;
    call->limit = delay;
  }
}

void CommandScheduler::Repeat(Object& target, int commandId, void* args, float period, float initialElapsed) {
  ScheduleLink& list = period <= kEveryFramePeriod ? everyFrame_ : repeat_;
  if (ScheduledCall* call = Post(list, target, commandId, args, kScheduleGeneral)) {
    call->elapsed = initialElapsed;
    call->limit = period;
  }
}

void CommandScheduler::Interpolate(Object& target, int commandId, void* args, float duration, float from,
                                   float to, int group, float initialElapsed) {
  if (ScheduledCall* call = Post(interpolation_, target, commandId, args, group)) {
    call->elapsed = initialElapsed;
    call->limit = duration;
    call->from = from;
    call->to = to;
  }
}

// Only live calls are looked at, of the command when one is given; killing
// a link moves it behind the live ones, so the walk of all goes from the
// last.
void CommandScheduler::Cancel(Object& target, int commandId, int groupMask) {
  if (commandId != -1) {
    for (ScheduleLink* link = target.FirstLiveCall(commandId); link != nullptr;) {
      ScheduleLink* next = link->nextSame;
      if ((link->group & groupMask) != 0) target.KillScheduleLink(*link);
      link = next;
    }
    return;
  }
  for (int i = target.GetLiveScheduleLinkCount(); i-- > 0;) {
    ScheduleLink& link = *target.GetScheduleLink(i);
    if ((link.group & groupMask) != 0 && link.hasCall) target.KillScheduleLink(link);
  }
}

namespace {

ScheduleLink* FindUpdateLink(const Object& object) {
  for (int i = 0; i < object.GetLiveScheduleLinkCount(); ++i) {
    ScheduleLink* link = object.GetScheduleLink(i);
    if ((link->group & kScheduleUpdate) != 0 && !link->hasCall) return link;
  }
  return nullptr;
}

}  // namespace

void CommandScheduler::AddUpdate(Object& object) {
  if (FindUpdateLink(object) == nullptr) object.AddScheduleLink(*updateEnd_.prev, 0, kScheduleUpdate);
}

void CommandScheduler::RemoveUpdate(Object& object) {
  if (ScheduleLink* link = FindUpdateLink(object)) object.KillScheduleLink(*link);
}

[[gnu::always_inline]] inline bool CommandScheduler::Charge() {
  if (!stopped_ && (runaway_ != 0 || !work_->Charge(1))) stopped_ = true;
  return !stopped_;
}

// The watch is told of each call as it fires; the call before it is done,
// and what fired before the tick is given back once its calls are
// (CommandScheduler::Run).
[[gnu::always_inline]] inline void CommandScheduler::FireCall(Object& owner, int commandId, void* block,
                                                              std::uint32_t lineage) {
  watch_->SwapFiring({lineage, false});
  // A call that fails has said why itself (RefuseCommand): a posted call has
  // no statement of its own to name.
  static_cast<void>(ExecuteDataCommand(owner, static_cast<std::uint32_t>(commandId), block));
  if (runaway_ == 0 && !work_->Charge(0)) runaway_ = lineage;
}

// The walk goes on to the link after the one it stood on, as that is once
// the call is done: a link the call took away is passed over (ScheduleWalk).
template <class Fire>
void CommandScheduler::Walk(ScheduleLink& list, Fire fire) {
  ScheduleWalk walk;
  for (ScheduleLink* link = list.next; link != nullptr && link != &updateEnd_; link = walk.next) {
    walk.StandOn(link);
    if (link->dead || (fire(*link) == Fired::kKept && link->dead)) link->owner->RemoveScheduleLink(link);
  }
}

ScheduledCall& CommandScheduler::TakeLastCall(ScheduleLink& link) {
  lastCall_.Assign(link.call);
  link.owner->RemoveScheduleLink(&link);
  return lastCall_;
}

CommandScheduler::Fired CommandScheduler::FireDelay(ScheduleLink& link, float frameTime) {
  link.call.elapsed += frameTime;
  if (!(link.call.elapsed > link.call.limit) || !Charge()) return Fired::kKept;
  Object& owner = *link.owner;
  const std::uint32_t lineage = link.lineage;
  ScheduledCall& call = TakeLastCall(link);
  FireCall(owner, call.commandId, call.Args(), lineage);
  return Fired::kHandedBack;
}

CommandScheduler::Fired CommandScheduler::FireInterpolation(ScheduleLink& link, float frameTime) {
  ScheduledCall& posted = link.call;
  posted.elapsed += frameTime;
  if (!Charge()) return Fired::kKept;
  const bool final = !(posted.limit > 0) || posted.elapsed > posted.limit;
  float value = final ? posted.to : posted.from + (posted.to - posted.from) * (posted.elapsed / posted.limit);
  Object& owner = *link.owner;
  const std::uint32_t lineage = link.lineage;
  ScheduledCall& call = final ? TakeLastCall(link) : posted;
  void* block = &value;
  if (!call.hasText && call.argumentBytes.Size() >= sizeof(float)) {
    std::memcpy(call.argumentBytes.Data(), &value, sizeof(float));
    block = call.argumentBytes.Data();
  }
  FireCall(owner, call.commandId, block, lineage);
  return final ? Fired::kHandedBack : Fired::kKept;
}

bool CommandScheduler::DropLineages(std::span<const std::uint32_t> lineages) {
  bool dropped = false;
  for (ScheduleLink* list : {&everyFrame_, &delay_, &interpolation_, &repeat_}) {
    for (ScheduleLink* link = list->next; link != nullptr;) {
      ScheduleLink* next = link->next;
      if (!link->dead && std::binary_search(lineages.begin(), lineages.end(), link->lineage)) {
        link->owner->KillScheduleLink(*link);
        dropped = true;
      }
      link = next;
    }
  }
  return dropped;
}

void CommandScheduler::SayMultiplied() const {
  Say("calls that post more of themselves doubled from frame to frame, to " + std::to_string(kMultiplyingCalls) +
      " or more in one frame: they are dropped, and all they posted");
}

// The per-frame updates run after the calls, outside their work and time:
// an update is the game's code, and a script it raises is an outermost run
// of its own. A call fired inside another's (a World ticked from a call of
// another World) is of its own lineage, and the outer one's goes on after
// the inner tick's calls.
void CommandScheduler::Run(float frameTime) {
  DeletionHold hold;
  watch_ = &RunawayWatch::OfThread();
  watch_->TickStarts(*this);
  const RunawayWatch::Firing outer = watch_->SwapFiring({});
  {
    ScriptWorkScope work;
    work_ = &work.Work();
    stopped_ = false;
    runaway_ = 0;
    Walk(everyFrame_, [this](ScheduleLink& link) {
      if (Charge()) FireCall(*link.owner, link.call.commandId, link.call.Args(), link.lineage);
      return Fired::kKept;
    });
    Walk(delay_, [this, frameTime](ScheduleLink& link) { return FireDelay(link, frameTime); });
    Walk(interpolation_, [this, frameTime](ScheduleLink& link) { return FireInterpolation(link, frameTime); });
    Walk(repeat_, [this, frameTime](ScheduleLink& link) {
      ScheduledCall& call = link.call;
      call.elapsed += frameTime;
      if (call.elapsed > call.limit && Charge()) {
        FireCall(*link.owner, call.commandId, call.Args(), link.lineage);
        call.elapsed -= call.limit;
      }
      return Fired::kKept;
    });
    work_ = nullptr;
    watch_->SwapFiring(outer);
    if (runaway_ != 0) watch_->DropEverywhere(runaway_);
    if (stopped_) {
      Say("the calls of one frame " +
          (work.TimeUp() ? "used " + std::to_string(kScriptTimeWatch.count()) + " s of processor time"
                         : std::string("reached the work bound of one outermost script")) +
          ": the calls that led to it, and all they posted, are dropped; the other calls still due wait for the "
          "next frame");
    }
  }
  Walk(update_, [](ScheduleLink& link) {
    link.owner->Update();
    return Fired::kKept;
  });
}

}  // namespace tge

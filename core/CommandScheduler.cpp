/*
 * Keeps five lists of deferred command calls, each headed by a ScheduleLink member. Run fires them
 * in this order: every-frame, delay, interpolation, repeat, update. Delay, Repeat and Interpolate
 * go through Post, which has the target add a link whose ScheduledCall holds a copy of the
 * arguments. Cancel and RemoveUpdate only mark links dead, and Walk gives dead links back to their
 * owners when it meets them. A call's last firing copies it into lastCall_ and frees its link
 * before the command runs.
 */
#include "core/CommandScheduler.h"

#include <algorithm>
#include <cstring>

#include "core/CommandRegistry.h"
#include "core/Object.h"
#include "core/ObjectHooks.h"

namespace tge {
namespace {

// Repeat sends any period at or below this value to the every-frame list.
constexpr float kEveryFramePeriod = 0.001f;

// Unhooks every link and empties the head, so no link points into a scheduler that is gone.
void DetachAll(ScheduleLink& list) {
  ScheduleLink* link = list.next;
  while (link != nullptr) {
    ScheduleLink* next = link->next;
    link->prev = link->next = nullptr;
    link = next;
  }
  list.next = nullptr;
}

// Copies what the caller's block really holds; the registered size may count
// more (a TreePath counts its path text), and that rest stays zero.
void CopyArguments(const CommandRecord& record, const void* args, ScheduledCall& call) {
  // With a string argument, the block is read as a std::string and only its text is kept; the byte
  // buffer is left zero.
  const auto& types = record.argumentTypes;
  if (std::find(types.begin(), types.end(), kValueString) != types.end()) {
    call.text = *static_cast<const std::string*>(args);
    call.hasText = true;
    return;
  }
  // The fixed argumentBytes buffer caps the copy, so a larger block is cut short.
  const std::size_t bytes = std::min(call.argumentBytes.size(), static_cast<std::size_t>(record.blockBytes));
  std::memcpy(call.argumentBytes.data(), args, bytes);
}

}  // namespace

CommandScheduler::CommandScheduler(Object& owner) { SetOwner(owner); }

void CommandScheduler::SetOwner(Object& owner) {
  for (ScheduleLink* list : {&everyFrame_, &delay_, &interpolation_, &repeat_, &update_}) list->owner = &owner;
}

CommandScheduler::~CommandScheduler() {
  for (ScheduleLink* list : {&everyFrame_, &delay_, &interpolation_, &repeat_, &update_}) DetachAll(*list);
}

ScheduledCall& CommandScheduler::Post(ScheduleLink& list, Object& target, int commandId, void* args, int group) {
  // With null args the record is not looked up, no bytes are copied, and the link is only
  // header-sized.
  const CommandRecord* record = args ? FindCommand(commandId) : nullptr;
  const int bytes = record ? record->argumentBytes : 0;
  ScheduleLink* link = target.AddScheduleLink(list, kScheduledCallHeaderBytes + bytes, group);
  ScheduledCall& call = *link->payload;
  call.commandId = commandId;
  if (bytes > 0) CopyArguments(*record, args, call);
  return call;
}

void CommandScheduler::Delay(Object& target, int commandId, void* args, float delay, int group,
                             float initialElapsed) {
  ScheduledCall& call = Post(delay_, target, commandId, args, group);
  call.elapsed = initialElapsed;
  call.limit = delay;
}

void CommandScheduler::Repeat(Object& target, int commandId, void* args, float period, float initialElapsed) {
  // A period of 0.0005 lands in everyFrame_ and fires every tick whatever its elapsed time; a
  // period of 0.5 lands in repeat_.
  ScheduleLink& list = period <= kEveryFramePeriod ? everyFrame_ : repeat_;
  ScheduledCall& call = Post(list, target, commandId, args, kScheduleGeneral);
  call.elapsed = initialElapsed;
  call.limit = period;
}

void CommandScheduler::Interpolate(Object& target, int commandId, void* args, float duration, float from,
                                   float to, int group, float initialElapsed) {
  ScheduledCall& call = Post(interpolation_, target, commandId, args, group);
  call.elapsed = initialElapsed;
  call.limit = duration;
  call.from = from;
  call.to = to;
}

// A link is hit when its group shares a bit with the mask; a mask of 6 covers the general and
// action groups. Payload-less update links are skipped.
void CommandScheduler::Cancel(Object& target, int commandId, int groupMask) {
  for (int i = 0; i < target.GetScheduleLinkCount(); ++i) {
    ScheduleLink* link = target.GetScheduleLink(i);
    if ((link->group & groupMask) == 0 || !link->payload) continue;
    if (commandId == -1 || link->payload->commandId == commandId) link->dead = true;
  }
}

void CommandScheduler::AddUpdate(Object& object) {
  for (int i = 0; i < object.GetScheduleLinkCount(); ++i) {
    const ScheduleLink* link = object.GetScheduleLink(i);
    // A live payload-less link in the update group is a registration, so a second AddUpdate adds
    // nothing. A registration already marked dead does not count.
    if ((link->group & kScheduleUpdate) != 0 && !link->payload && !link->dead) return;
  }
  // Appending at the tail keeps updates in registration order.
  ScheduleLink* last = &update_;
  while (last->next != nullptr) last = last->next;
  object.AddScheduleLink(*last, 0, kScheduleUpdate);
}

void CommandScheduler::RemoveUpdate(Object& object) {
  for (int i = 0; i < object.GetScheduleLinkCount(); ++i) {
    ScheduleLink* link = object.GetScheduleLink(i);
    // Marks only the first live registration; Walk removes it when it reaches it.
    if ((link->group & kScheduleUpdate) != 0 && !link->payload && !link->dead) {
      link->dead = true;
      return;
    }
  }
}

// The successor is taken before the call; nothing the call does can take it
// away (see the file comment).
template <class Fire>
void CommandScheduler::Walk(ScheduleLink& list, Fire fire) {
  ScheduleLink* link = list.next;
  while (link != nullptr) {
    ScheduleLink* next = link->next;
    // A link dead before its turn is removed without firing. A link its own call cancelled is
    // removed right after. A handed-back link is already freed and is not touched again.
    if (link->dead || (fire(*link) == Fired::kKept && link->dead)) link->owner->RemoveScheduleLink(link);
    link = next;
  }
}

ScheduledCall& CommandScheduler::TakeLastCall(ScheduleLink& link) {
  // RemoveScheduleLink frees the payload, so the command runs from this copy.
  lastCall_ = *link.payload;
  link.owner->RemoveScheduleLink(&link);
  return lastCall_;
}

CommandScheduler::Fired CommandScheduler::FireDelay(ScheduleLink& link, float frameTime) {
  link.payload->elapsed += frameTime;
  // The test is strictly greater. With a 0.5 s delay and 0.25 s frames, elapsed reaches 0.25, then
  // 0.5 (not due), then 0.75, so the call fires on the third tick.
  if (!(link.payload->elapsed > link.payload->limit)) return Fired::kKept;
  Object& owner = *link.owner;
  ScheduledCall& call = TakeLastCall(link);
  ExecuteDataCommand(owner, static_cast<std::uint32_t>(call.commandId), call.Args());
  return Fired::kHandedBack;
}

CommandScheduler::Fired CommandScheduler::FireInterpolation(ScheduleLink& link, float frameTime) {
  ScheduledCall& posted = *link.payload;
  posted.elapsed += frameTime;
  // From 0 to 10 over 2 s, an elapsed time of 0.5 gives 2.5, and an elapsed time of 2.5 is final
  // and gives exactly 10.
  const bool final = !(posted.limit > 0) || posted.elapsed > posted.limit;
  float value = final ? posted.to : posted.from + (posted.to - posted.from) * (posted.elapsed / posted.limit);
  Object& owner = *link.owner;
  ScheduledCall& call = final ? TakeLastCall(link) : posted;
  // Without a numeric block of at least one float, the command gets a pointer to the lone value.
  // Otherwise the value overwrites the block's first float, either in the posted call or in
  // lastCall_.
  void* block = &value;
  if (!call.hasText && call.argumentBytes.size() >= sizeof(float)) {
    std::memcpy(call.argumentBytes.data(), &value, sizeof(float));
    block = call.argumentBytes.data();
  }
  ExecuteDataCommand(owner, static_cast<std::uint32_t>(call.commandId), block);
  return final ? Fired::kHandedBack : Fired::kKept;
}

void CommandScheduler::Run(float frameTime) {
  // Deletions requested by fired commands wait until Run returns.
  DeletionHold hold;
  Walk(everyFrame_, [](ScheduleLink& link) {
    ExecuteDataCommand(*link.owner, static_cast<std::uint32_t>(link.payload->commandId), link.payload->Args());
    return Fired::kKept;
  });
  Walk(delay_, [this, frameTime](ScheduleLink& link) { return FireDelay(link, frameTime); });
  Walk(interpolation_, [this, frameTime](ScheduleLink& link) { return FireInterpolation(link, frameTime); });
  Walk(repeat_, [frameTime](ScheduleLink& link) {
    ScheduledCall& call = *link.payload;
    call.elapsed += frameTime;
    // Subtracting the period keeps the remainder. With period 1 and 0.6 s frames, elapsed goes
    // 0.6, then 1.2 (fires, leaving 0.2), then 0.8, then 1.4 (fires, leaving 0.4). A call fires at
    // most once per tick.
    if (call.elapsed > call.limit) {
      ExecuteDataCommand(*link.owner, static_cast<std::uint32_t>(call.commandId), call.Args());
      call.elapsed -= call.limit;
    }
    return Fired::kKept;
  });
  Walk(update_, [](ScheduleLink& link) {
    link.owner->Update();
    return Fired::kKept;
  });
}

}  // namespace tge

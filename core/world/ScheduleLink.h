// A link between an object and one list of its World's scheduler, with the
// command call it carries. The owning object holds its links
// (Object::AddScheduleLink / RemoveScheduleLink) and keeps the ones it is
// done with, memory and all, for its next calls; the World walks them. A
// list head is a sentinel link whose prev is null. A link knows its place
// among its owner's links, so adding and removing one costs the same
// however many the owner holds.
//
// A cancelled link goes back to its owner at once, unless a World's walk
// stands on it (ScheduleWalk): it is then only marked dead, and the walk
// hands it back, so no walk ever holds a link taken away under it. The
// bytes an owner keeps in links are charged to the memory budget.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/world/CallArguments.h"

namespace tge {

class Object;
struct ScheduleLinkSlab;

// Bytes of a call's header (command id, elapsed, limit, from, to, argument
// pointer) in the payload sizes the scheduler gives Object::AddScheduleLink.
inline constexpr std::int32_t kScheduledCallHeaderBytes = 24;

// What a World's walk reads of a call comes first.
struct ScheduledCall {
  std::int32_t commandId = 0;
  // A String command's block is a text-string object: the call keeps a copy
  // of the text (text, made for the first such call) rather than the bytes
  // of the caller's string.
  bool hasText = false;
  float elapsed = 0;
  float limit = 0;
  float from = 0;
  float to = 0;
  CallArguments argumentBytes;
  std::unique_ptr<std::string> text;

  void* Args() {
    if (hasText) return text.get();
    return argumentBytes.Size() == 0 ? nullptr : argumentBytes.Data();
  }
  void SetText(const std::string& given) {
    if (!text) text = std::make_unique<std::string>();
    *text = given;
    hasText = true;
  }

  // Takes another call's values into this one's own memory, which grows
  // to the most any call it took held and is not given away: a call run
  // here again and again allocates nothing.
  void Assign(const ScheduledCall& other) {
    commandId = other.commandId;
    elapsed = other.elapsed;
    limit = other.limit;
    from = other.from;
    to = other.to;
    argumentBytes.Assign(other.argumentBytes);
    if (other.hasText) SetText(*other.text);
    hasText = other.hasText;
  }

  // A new call with argumentSize zero bytes, in the memory of the last one.
  void Reset(std::size_t argumentSize) {
    commandId = 0;
    elapsed = limit = from = to = 0;
    argumentBytes.Reset(argumentSize);
    if (text) text->clear();
    hasText = false;
  }
};

// A link holds its call, and a small call's arguments, in itself: a World's
// walk reaches them without following a pointer. Links live in the slabs of
// the link pool (ScheduleLinkPool), each in a slot of two cache lines that
// the walk reads together: what it reads of a link and its call comes first.
struct ScheduleLink {
  ScheduleLink* next = nullptr;
  Object* owner = nullptr;
  // The calls posted by a fired call share its lineage (CommandScheduler).
  std::uint32_t lineage = 0;
  std::int32_t group = 0;
  bool dead = false;
  // The link carries a call, not an update registration.
  bool hasCall = false;
  // Its index among the owner's links (Object::AddScheduleLink).
  std::uint32_t slot = 0;
  ScheduledCall call;
  ScheduleLink* prev = nullptr;
  // The owner's chain of live calls of the same command id
  // (Object::IndexScheduleCall): the next link, and what points at this one
  // (the one before's nextSame, or the chain's entry), null when the call
  // is in no chain. A link leaves the chain without a look-up.
  ScheduleLink* nextSame = nullptr;
  ScheduleLink** sameBefore = nullptr;
  // The counter of its list's links when the list keeps one (its head's
  // tally points at it): a link counts there from insertion to unlinking.
  std::int64_t* tally = nullptr;
  // The pool's slab the link lives in (ScheduleLinkPool).
  ScheduleLinkSlab* slab = nullptr;

  // The call carried, null for an update registration.
  ScheduledCall* Call() { return hasCall ? &call : nullptr; }

  // What the link holds of memory: itself and what its call keeps.
  std::size_t HeldBytes() const {
    std::size_t bytes = sizeof(ScheduleLink) + call.argumentBytes.HeapBytes();
    if (call.text) bytes += sizeof(std::string) + call.text->capacity();
    return bytes;
  }

  void InsertAfter(ScheduleLink& at) {
    tally = at.tally;
    if (tally != nullptr) ++*tally;
    prev = &at;
    next = at.next;
    if (at.next != nullptr) at.next->prev = this;
    at.next = this;
  }

  void Unlink() {
    if (tally != nullptr) --*tally;
    tally = nullptr;
    if (prev != nullptr) prev->next = next;
    if (next != nullptr) next->prev = prev;
    prev = next = nullptr;
  }
};

// A World's walk of one of its lists under way on this thread: the link it
// stands on and the one it goes to next. A link that goes back to its owner
// meanwhile is passed over: a walk about to go to it goes to the link after
// it, and a walk standing on it stands on nothing. Walks nest (a World
// ticked from a call of another), innermost first.
class ScheduleWalk {
 public:
  ScheduleWalk() : outer_(innermost_) { innermost_ = this; }
  ~ScheduleWalk() { innermost_ = outer_; }
  ScheduleWalk(const ScheduleWalk&) = delete;
  ScheduleWalk& operator=(const ScheduleWalk&) = delete;

  // Stands on link, to go to the one after it next.
  void StandOn(ScheduleLink* link) {
    at = link;
    next = link->next;
  }
  static bool StandsOn(const ScheduleLink& link) {
    for (const ScheduleWalk* walk = innermost_; walk != nullptr; walk = walk->outer_) {
      if (walk->at == &link) return true;
    }
    return false;
  }
  // Called as link leaves its list.
  static void PassOver(const ScheduleLink& link) {
    for (ScheduleWalk* walk = innermost_; walk != nullptr; walk = walk->outer_) {
      if (walk->next == &link) walk->next = link.next;
      if (walk->at == &link) walk->at = nullptr;
    }
  }

  ScheduleLink* at = nullptr;
  ScheduleLink* next = nullptr;

 private:
  ScheduleWalk* outer_;
  static inline thread_local constinit ScheduleWalk* innermost_ = nullptr;
};

// A link fills one slot of the pool, two cache lines: the first holds what
// the walk reads of every link and its call, the second begins with the
// call's inline arguments.
inline constexpr std::size_t kScheduleLinkSlotBytes = 128;
static_assert(offsetof(ScheduleLink, call) + offsetof(ScheduledCall, argumentBytes) <= 64);
static_assert(offsetof(ScheduleLink, call) + offsetof(ScheduledCall, text) <= 96);
static_assert(sizeof(ScheduleLink) <= kScheduleLinkSlotBytes);

}  // namespace tge

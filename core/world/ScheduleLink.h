// A link between an object and one list of its World's scheduler, with the
// command call it carries. The owning object holds its links
// (Object::AddScheduleLink / RemoveScheduleLink) and keeps the ones it is
// done with, memory and all, for its next calls; the World walks them. A
// list head is a sentinel link whose prev is null. A link knows its place
// among its owner's links, so adding and removing one costs the same
// however many the owner holds.
//
// A cancelled link is only marked dead: the World hands it back when its
// walk next meets it, so no walk ever holds a link taken away under it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tge {

class Object;

// Bytes of a call's header (command id, elapsed, limit, from, to, argument
// pointer) in the payload sizes the scheduler counts.
inline constexpr std::int32_t kScheduledCallHeaderBytes = 24;

struct ScheduledCall {
  std::int32_t commandId = 0;
  float elapsed = 0;
  float limit = 0;
  float from = 0;
  float to = 0;
  std::vector<std::uint8_t> argumentBytes;
  // A String command's block is a text-string object: the call keeps a copy
  // of the text rather than the bytes of the caller's string.
  std::string text;
  bool hasText = false;

  void* Args() {
    if (hasText) return &text;
    return argumentBytes.empty() ? nullptr : argumentBytes.data();
  }

  // A new call with argumentSize zero bytes, in the memory of the last one.
  void Reset(std::size_t argumentSize) {
    commandId = 0;
    elapsed = limit = from = to = 0;
    argumentBytes.assign(argumentSize, 0);
    text.clear();
    hasText = false;
  }
};

// What a World's walk reads of every link comes first, close together; the
// rest packs it into 80 bytes.
struct ScheduleLink {
  ScheduleLink* next = nullptr;
  std::unique_ptr<ScheduledCall> payload;
  Object* owner = nullptr;
  // The calls posted by a fired call share its lineage (CommandScheduler).
  std::uint32_t lineage = 0;
  std::int32_t group = 0;
  bool dead = false;
  std::int32_t payloadSize = 0;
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
  // Its index among the owner's links (Object::AddScheduleLink).
  std::size_t slot = 0;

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

// A World of many pending calls walks many links: keep them to this size.
static_assert(sizeof(ScheduleLink) <= 80);

}  // namespace tge

// Where schedule links live. Links are made in slabs of 64 KiB, one mapping
// each, and a link given back goes to its slab's free
// slots for the next link taken: posting a call never waits on the heap,
// and the links a World walks lie close together. A slab whose links have
// all come back is kept for the next links, still charged, unless many
// empty ones are kept already: then it is freed.
//
// What the slabs hold is charged to the memory budget: each link taken is
// charged by the object that holds it (Object::AddScheduleLink), and the
// pool charges the rest, its free slots and the slabs' headers. Like the
// budget, the pool serves the thread that runs the game.
#pragma once
#include <cstddef>
#include <memory>

#include "core/world/ScheduleLink.h"

namespace tge {

class ScheduleLinkPool {
 public:
  // A new link in a free slot.
  static ScheduleLink* Take();
  // Destroys the link and frees its slot.
  static void Give(ScheduleLink* link);
  // The bytes of every slab, of links taken or not.
  static std::size_t HeldBytes();
};

struct ScheduleLinkRelease {
  void operator()(ScheduleLink* link) const { ScheduleLinkPool::Give(link); }
};
using ScheduleLinkPtr = std::unique_ptr<ScheduleLink, ScheduleLinkRelease>;

}  // namespace tge

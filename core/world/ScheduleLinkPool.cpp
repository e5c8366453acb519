#include "core/world/ScheduleLinkPool.h"

#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#include <sys/mman.h>

#include <new>

#include "core/MemoryBudget.h"

namespace tge {
namespace {

constexpr std::size_t kSlabBytes = 64 * 1024;
// The first slot of a slab holds its header.
constexpr std::size_t kLinksPerSlab = kSlabBytes / kScheduleLinkSlotBytes - 1;
// Empty slabs kept for the next links (32 MiB): a World whose many calls
// fall due together and are posted again maps and unmaps nothing, and
// mapping costs a fault for each page.
constexpr std::size_t kKeptEmptySlabs = 512;

#if defined(__SANITIZE_ADDRESS__)
#define TGE_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TGE_LEAK_CHECKED 1
#endif
#endif

// The leak checker looks for pointers in the heap and the stacks, not in
// mapped pages: a call's text or long arguments, held by a link alone, are
// found through its slab.
void ShowSlabToLeakChecker([[maybe_unused]] void* slab, [[maybe_unused]] bool shown) {
#ifdef TGE_LEAK_CHECKED
  if (shown) __lsan_register_root_region(slab, kSlabBytes);
  else __lsan_unregister_root_region(slab, kSlabBytes);
#endif
}

}  // namespace

// A slab's header, in its first slot. Slots never taken are handed out from
// the front; a slot given back holds the next free one.
struct ScheduleLinkSlab {
  ScheduleLinkSlab* prev = nullptr;  // among the slabs with free slots
  ScheduleLinkSlab* next = nullptr;
  void* free = nullptr;
  std::size_t taken = 0;
  std::size_t touched = 0;

  std::byte* Slot(std::size_t index) {
    return reinterpret_cast<std::byte*>(this) + (index + 1) * kScheduleLinkSlotBytes;
  }
};
static_assert(sizeof(ScheduleLinkSlab) <= kScheduleLinkSlotBytes);

namespace {

class Pool {
 public:
  ScheduleLink* Take() {
    if (roomy_ == nullptr) AddSlab();
    ScheduleLinkSlab& slab = *roomy_;
    void* slot = slab.free != nullptr ? slab.free : slab.Slot(slab.touched++);
    ASAN_UNPOISON_MEMORY_REGION(slot, kScheduleLinkSlotBytes);
    if (slot == slab.free) slab.free = *static_cast<void**>(slot);
    if (slab.taken++ == 0) --emptySlabs_;
    if (slab.taken == kLinksPerSlab) Unlist(slab);
    ++taken_;
    Recharge();
    auto* link = new (slot) ScheduleLink();
    link->slab = &slab;
    return link;
  }

  void Give(ScheduleLink* link) {
    ScheduleLinkSlab& slab = *link->slab;
    link->~ScheduleLink();
    if (slab.taken-- == kLinksPerSlab) List(slab);
    *reinterpret_cast<void**>(link) = slab.free;
    slab.free = link;
    ASAN_POISON_MEMORY_REGION(link, kScheduleLinkSlotBytes);
    --taken_;
    if (slab.taken == 0 && ++emptySlabs_ > kKeptEmptySlabs) FreeSlab(slab);
    Recharge();
  }

  std::size_t HeldBytes() const { return slabs_ * kSlabBytes; }

 private:
  // Slabs are mapped whole, away from the heap (a heap that many objects
  // made and freed have cut up is slow to find a slab's room in), and their
  // pages are made at once rather than at a fault each.
  void AddSlab() {
    void* memory = mmap(nullptr, kSlabBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (memory == MAP_FAILED) throw std::bad_alloc();
    ShowSlabToLeakChecker(memory, true);
    auto* slab = new (memory) ScheduleLinkSlab();
    ASAN_POISON_MEMORY_REGION(slab->Slot(0), kLinksPerSlab * kScheduleLinkSlotBytes);
    ++slabs_;
    ++emptySlabs_;
    List(*slab);
  }
  void FreeSlab(ScheduleLinkSlab& slab) {
    Unlist(slab);
    --slabs_;
    --emptySlabs_;
    ASAN_UNPOISON_MEMORY_REGION(slab.Slot(0), kLinksPerSlab * kScheduleLinkSlotBytes);
    slab.~ScheduleLinkSlab();
    ShowSlabToLeakChecker(&slab, false);
    munmap(&slab, kSlabBytes);
  }
  void List(ScheduleLinkSlab& slab) {
    slab.prev = nullptr;
    slab.next = roomy_;
    if (roomy_ != nullptr) roomy_->prev = &slab;
    roomy_ = &slab;
  }
  void Unlist(ScheduleLinkSlab& slab) {
    if (slab.prev != nullptr) slab.prev->next = slab.next;
    else roomy_ = slab.next;
    if (slab.next != nullptr) slab.next->prev = slab.prev;
    slab.prev = slab.next = nullptr;
  }
  // The links taken are charged by their holders; the pool, the rest.
  void Recharge() { charge_.Set(HeldBytes() - taken_ * sizeof(ScheduleLink)); }

  ScheduleLinkSlab* roomy_ = nullptr;
  std::size_t slabs_ = 0;
  std::size_t emptySlabs_ = 0;
  std::size_t taken_ = 0;
  MemoryCharge charge_;
};

// Never destroyed: objects destroyed late in the program's end give their
// links back to it.
Pool& ThePool() {
  static Pool& pool = *new Pool;
  return pool;
}

}  // namespace

ScheduleLink* ScheduleLinkPool::Take() { return ThePool().Take(); }
void ScheduleLinkPool::Give(ScheduleLink* link) { ThePool().Give(link); }
std::size_t ScheduleLinkPool::HeldBytes() { return ThePool().HeldBytes(); }

}  // namespace tge

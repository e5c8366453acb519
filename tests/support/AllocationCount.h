// Calls of the global operator new so far, the bytes they asked for since
// AllocatedBytes or LiveBytes was first called, and the bytes the allocator
// holds for them less what delete gave back since then, counted by the
// replacement in AllocationCount.cpp, which a benchmark or a test that
// reports allocations links.
#pragma once

namespace tge {

long AllocationCount();
long AllocatedBytes();
long LiveBytes();

}  // namespace tge

// Calls of the global operator new so far, and the bytes they asked for
// since AllocatedBytes was first called, counted by the replacement in
// AllocationCount.cpp, which a benchmark or a test that reports allocations
// links.
#pragma once

namespace tge {

long AllocationCount();
long AllocatedBytes();

}  // namespace tge

// What moving elements along a list costs the script work under way (a gap
// opened or closed, a sort), by what moving one element costs: its bytes, twice over for an element moved
// member by member with code of its own (a name's string, a handle on a
// resource, an owning pointer), which reads, writes and empties each member
// where bytes are copied whole. So a list of large or elaborate elements
// pays for each place it moves them along, and a list of numbers by its
// bytes (bench/WorkChargeBench, BM_ElementsShifted, holds the figures).
#pragma once
#include <algorithm>
#include <cstddef>
#include <type_traits>

#include "core/script/ScriptInterpreter.h"

namespace tge {

// Moving this many bytes of elements copied whole takes about a script
// step's time (64 numbers of 8 bytes).
inline constexpr std::size_t kBytesMovedPerUnit = 512;

// The elements of T moved for one unit of work.
template <class T>
inline constexpr std::size_t kElementsMovedPerUnit =
    std::max<std::size_t>(1, kBytesMovedPerUnit / (sizeof(T) * (std::is_trivially_copyable_v<T> ? 1 : 2)));

// Charges moved elements of T moved to the script work under way.
template <class T>
void ChargeElementsMoved(std::size_t moved) {
  ChargeScriptWork(static_cast<long long>(moved / kElementsMovedPerUnit<T>));
}

// Charges passed elements of T read in a pass (a pick weighing them) by
// their bytes, read as fast as bytes copied whole.
template <class T>
void ChargeElementsPassed(std::size_t passed) {
  ChargeScriptWork(static_cast<long long>(passed * sizeof(T) / kBytesMovedPerUnit));
}

}  // namespace tge

// A flag bit of an event's CommandRecord, beside those of CommandRegistry.h:
// the type that owns the event raises it on objects of every type as well
// (through the subtree it loads, or on whatever object rides it), so a
// script of any object may wait for it.
#pragma once
#include <cstdint>

namespace tge {

inline constexpr std::int32_t kCommandEventOnAnyType = 0x200;

}  // namespace tge

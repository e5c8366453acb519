// Sends a command to an object the way a script's call does. Its block is
// null without arguments, the value itself for one (a text travels as a
// std::string), and the values one after another for several.
#pragma once
#include <cstdint>
#include <string>
#include <type_traits>

#include "core/registry/CommandArgs.h"
#include "core/object/Object.h"

namespace tge::test {

inline int Send(Object& object, std::uint32_t id) { return object.ExecuteCommand(id, nullptr); }

// Commands take a float, never a double, and a bool as a 32-bit value: a
// literal of either would fill the block with the wrong bytes.
template <class T>
inline constexpr bool kSendable = !std::is_same_v<T, double> && !std::is_same_v<T, bool>;

template <class T>
int Send(Object& object, std::uint32_t id, T value) {
  static_assert(kSendable<T>, "send a float or an int32_t");
  return object.ExecuteCommand(id, &value);
}

inline int Send(Object& object, std::uint32_t id, const char* text) { return Send(object, id, std::string(text)); }

template <class First, class... Rest>
  requires(sizeof...(Rest) > 0)
int Send(Object& object, std::uint32_t id, First first, Rest... rest) {
  static_assert(kSendable<First> && (kSendable<Rest> && ...), "send a float or an int32_t");
  ArgumentBlock block;
  block.Push(first);
  (block.Push(rest), ...);
  return object.ExecuteCommand(id, block.Data());
}

}  // namespace tge::test

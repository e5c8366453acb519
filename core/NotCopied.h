// A member that a copy of its object does not take: the copy starts with a
// default T. It keeps T's interface, so an object type copies with its copy
// constructor = default and keeps its running state (links, handles, pools,
// timers) in one NotCopied<Runtime>: a copy takes the settings and starts
// running fresh, and CopyFrom says only what a copy does beyond that.
//
// A move is not a copy: it carries T along (as when a container of owners
// grows), and the moved-from T is left as T's own move leaves it. Copy
// assignment is refused: assigning one running object's state over another
// has no one meaning.
#pragma once

#include <utility>

namespace tge {

template <class T>
class NotCopied : public T {
 public:
  using T::T;
  using T::operator=;
  NotCopied() = default;
  NotCopied(const NotCopied&) : T() {}
  NotCopied(NotCopied&& other) noexcept(noexcept(T(std::declval<T&&>()))) : T(static_cast<T&&>(other)) {}
  NotCopied& operator=(const NotCopied&) = delete;
  NotCopied& operator=(NotCopied&& other) noexcept(noexcept(std::declval<T&>() = std::declval<T&&>())) {
    T::operator=(static_cast<T&&>(other));
    return *this;
  }
};

}  // namespace tge

// A member that a copy of its object does not take: the copy starts with a
// default T, and the owner's CopyFrom gives it what a copy should hold. It
// keeps T's interface, so an object type copies with its copy constructor
// = default and says in one place, CopyFrom, what a copy does differently.
#pragma once

namespace tge {

template <class T>
class NotCopied : public T {
 public:
  using T::T;
  using T::operator=;
  NotCopied() = default;
  NotCopied(const NotCopied&) : T() {}
  NotCopied& operator=(const NotCopied&) = delete;
};

}  // namespace tge

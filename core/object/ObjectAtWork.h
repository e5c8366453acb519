// The object whose work runs now: the innermost one a walk handed work to (a
// child walk's visit, a broadcast, a script statement's target). Messages
// raised deep inside that work without an object at hand (a resource the
// library lacks) name it as the one that asked. One per thread; a scope
// puts the previous object back when it ends. The scope sits on every child
// visit and statement, so it is inline: two thread-local moves.
#pragma once

namespace tge {

class Object;

class ObjectAtWork {
 public:
  explicit ObjectAtWork(const Object& object) : previous_(current_) { current_ = &object; }
  ~ObjectAtWork() { current_ = previous_; }
  ObjectAtWork(const ObjectAtWork&) = delete;
  ObjectAtWork& operator=(const ObjectAtWork&) = delete;

  // Null outside any work.
  static const Object* Get() { return current_; }

 private:
  static inline thread_local const Object* current_ = nullptr;
  const Object* previous_;
};

}  // namespace tge

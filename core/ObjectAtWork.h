// The object whose work runs now: the innermost one a walk handed work to (a
// child walk's visit, a broadcast, a script statement's target). Messages
// raised deep inside that work without an object at hand (a resource the
// library lacks) name it as the one that asked. One per thread; a scope
// puts the previous object back when it ends.
#pragma once

namespace tge {

class Object;

class ObjectAtWork {
 public:
  explicit ObjectAtWork(const Object& object);
  ~ObjectAtWork();
  ObjectAtWork(const ObjectAtWork&) = delete;
  ObjectAtWork& operator=(const ObjectAtWork&) = delete;

  // Null outside any work.
  static const Object* Get();

 private:
  const Object* previous_;
};

}  // namespace tge

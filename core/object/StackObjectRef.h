// A weak reference to an object for a scope on this thread's stack (a
// script run's context and sender, a condition's getter): it reads null
// once the object is destroyed or retired, as an ObjectRef does, without a
// shared count, which costs an atomic operation at each copy once a second
// thread exists. The scopes of a thread form a chain that an object walks
// when it goes (Object::~Object, Object::Retire), and only when a scope
// names it: the object counts the scopes that do. A runaway nests runs
// thousands deep, so the chain may be long: an object named by no scope,
// as one made and deleted by a script is, goes without walking it, and a
// walk is charged to the script at work.
#pragma once

namespace tge {

class Object;

class StackObjectRef {
 public:
  explicit StackObjectRef(Object* object);
  ~StackObjectRef();
  StackObjectRef(const StackObjectRef&) = delete;
  StackObjectRef& operator=(const StackObjectRef&) = delete;

  // The object is the caller's to vouch for: not retired.
  void Set(Object* object);
  Object* Get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

  // The object is going: every scope of this thread that names it reads
  // null from now on.
  static void Forget(const Object& object);

 private:
  static inline thread_local StackObjectRef* innermost_ = nullptr;
  Object* object_;
  StackObjectRef* outer_;
};

}  // namespace tge

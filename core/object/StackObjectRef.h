// A weak reference to an object for a scope on this thread's stack (a
// script run's context and sender, a condition's getter): it reads null
// once the object is destroyed or retired, as an ObjectRef does, without a
// shared count, which costs an atomic operation at each copy once a second
// thread exists. The scopes of a thread form a chain that an object walks
// when it goes (Object::~Object, Object::Retire): a few links, and none
// outside a run.
#pragma once

namespace tge {

class Object;

class StackObjectRef {
 public:
  explicit StackObjectRef(Object* object) : object_(object), outer_(innermost_) { innermost_ = this; }
  ~StackObjectRef() { innermost_ = outer_; }
  StackObjectRef(const StackObjectRef&) = delete;
  StackObjectRef& operator=(const StackObjectRef&) = delete;

  // The object is the caller's to vouch for: not retired.
  void Set(Object* object) { object_ = object; }
  Object* Get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

  // The object is going: every scope of this thread that names it reads
  // null from now on.
  static void Forget(const Object& object) {
    for (StackObjectRef* ref = innermost_; ref != nullptr; ref = ref->outer_) {
      if (ref->object_ == &object) ref->object_ = nullptr;
    }
  }

 private:
  static inline thread_local StackObjectRef* innermost_ = nullptr;
  Object* object_;
  StackObjectRef* outer_;
};

}  // namespace tge

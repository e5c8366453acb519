/*
 * Each ref pushes itself onto the thread's chain when constructed and counts itself on its object;
 * the destructor pops it and uncounts it. Because the destructor restores innermost_ to outer_,
 * refs must end in reverse order of their construction, as stack scopes do.
 */
#include "core/object/StackObjectRef.h"

#include "core/object/Object.h"
#include "core/script/ScriptInterpreter.h"

namespace tge {
namespace {

// Scopes of the chain passed in about a statement's time.
constexpr long long kScopesWalkedPerWorkUnit = 64;

}  // namespace

StackObjectRef::StackObjectRef(Object* object) : object_(object), outer_(innermost_) {
  innermost_ = this;
  if (object_ != nullptr) ++object_->stackRefs_;
}

StackObjectRef::~StackObjectRef() {
  innermost_ = outer_;
  if (object_ != nullptr) --object_->stackRefs_;
}

void StackObjectRef::Set(Object* object) {
  if (object_ != nullptr) --object_->stackRefs_;
  object_ = object;
  if (object_ != nullptr) ++object_->stackRefs_;
}

void StackObjectRef::Forget(const Object& object) {
  long long walked = 0;
  // The walk stops as soon as the object's count reaches zero, so an object named by no scope
  // walks nothing. The charge is walked / 64 in integer division, so short walks cost nothing.
  for (StackObjectRef* ref = innermost_; ref != nullptr && object.stackRefs_ > 0; ref = ref->outer_) {
    ++walked;
    if (ref->object_ != &object) continue;
    ref->object_ = nullptr;
    --object.stackRefs_;
  }
  ChargeScriptWork(walked / kScopesWalkedPerWorkUnit);
}

}  // namespace tge

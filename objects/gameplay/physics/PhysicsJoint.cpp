/*
 * Wraps the library's joint calls so that bad input is refused with a physics error before it
 * reaches the library. Each joint is made through TrackJoint, which stores the owning PhysicsWorld
 * as the joint's user data and adds one to its jointCount. DestroyJoint reads that pointer back,
 * takes one off the count and lets FreePhysicsWorldWhenEmpty free a released world once nothing
 * else refers to it. Setters run the kind check first, then the value check, then the library
 * call; readers return 0 whenever the kind check fails. A hinge-2 takes its anchor and axes only
 * after AttachJoint has given it both bodies.
 */
#include "objects/gameplay/physics/PhysicsJoint.h"

#include <ode/ode.h>

#include "objects/gameplay/physics/PhysicsConvert.h"
#include "objects/gameplay/physics/PhysicsJointKind.h"
#include "objects/gameplay/physics/PhysicsLibrary.h"
#include "objects/gameplay/physics/PhysicsWorld.h"

namespace tge {
namespace {

using physics::IsJointOfKind;

// Joints point back to their record through their user data, so that
// DestroyJoint can count them off and a released world can be freed.
dJointID TrackJoint(PhysicsWorld* physics, dJointID (*create)(dWorldID, dJointGroupID)) {
  // A released world is only waiting for its bodies and joints to go before it is freed, so it
  // takes no new joint; the caller gets null, as for a null record.
  if (!physics || physics->released) return nullptr;
  // No joint group is given, so the joint lasts until DestroyJoint and is not emptied together
  // with the world's contactGroup.
  dJointID joint = create(physics->world, nullptr);
  // The back-pointer and the count increment go together: DestroyJoint takes one off the count
  // only for a joint whose data is set, so each creation here is matched by exactly one decrement
  // there.
  dJointSetData(joint, physics);
  ++physics->jointCount;
  return joint;
}

// A null body slot means the world, so a joint attached to one body and the world fails this test.
bool HasBothBodies(dJointID joint) { return dJointGetBody(joint, 0) && dJointGetBody(joint, 1); }

using VectorCall = void (*)(dJointID, dReal, dReal, dReal);

// Anchors may be anywhere finite; axes must also have a length.
void SetJointVector(const char* operation, dJointID joint, dJointType kind, VectorCall call,
                    const Vector3& v, bool isAxis) {
  // The kind check comes first, so a joint of another kind is reported as such even when the
  // vector is also bad.
  if (!IsJointOfKind(operation, joint, kind)) return;
  // An anchor of (0,0,0) passes because it is finite, while an axis of (0,0,0) is refused because
  // it has no direction.
  if (isAxis ? !physics::IsUsableDirection(v) : !physics::IsFinite(v)) {
    ReportPhysicsError(operation, isAxis ? "the axis is zero or not finite"
                                         : "the anchor is not finite");
    return;
  }
  // The components are passed as dReal, the library's number type.
  call(joint, v.x, v.y, v.z);
}

// SetAnchor and SetAxis only fix the isAxis flag, so each public setter states which rule it
// follows.
void SetAnchor(const char* operation, dJointID joint, dJointType kind, VectorCall call,
               const Vector3& anchor) {
  SetJointVector(operation, joint, kind, call, anchor, false);
}

void SetAxis(const char* operation, dJointID joint, dJointType kind, VectorCall call,
             const Vector3& axis) {
  SetJointVector(operation, joint, kind, call, axis, true);
}

// The kind is checked before attachment, so a joint of another kind gets the kind message rather
// than the attachment one.
bool IsHinge2Attached(const char* operation, dJointID joint) {
  if (!IsJointOfKind(operation, joint, dJointTypeHinge2)) return false;
  if (!HasBothBodies(joint)) {
    ReportPhysicsError(operation, "a hinge-2 needs both bodies attached first");
    return false;
  }
  return true;
}

// A null joint also reads as 0, with no error, because IsJointOfKind refuses null silently.
float Reading(const char* operation, dJointID joint, dJointType kind, dReal (*read)(dJointID)) {
  return IsJointOfKind(operation, joint, kind) ? static_cast<float>(read(joint)) : 0.0f;
}

}  // namespace

// This and each Create function below return null for a null or released world.
dJointID CreateBallJoint(PhysicsWorld* physics) { return TrackJoint(physics, dJointCreateBall); }

dJointID CreateHingeJoint(PhysicsWorld* physics) { return TrackJoint(physics, dJointCreateHinge); }

dJointID CreateHinge2Joint(PhysicsWorld* physics) {
  return TrackJoint(physics, dJointCreateHinge2);
}

dJointID CreateSliderJoint(PhysicsWorld* physics) {
  return TrackJoint(physics, dJointCreateSlider);
}

dJointID CreateUniversalJoint(PhysicsWorld* physics) {
  return TrackJoint(physics, dJointCreateUniversal);
}

// A null joint is ignored silently.
void AttachJoint(dJointID joint, dBodyID first, dBodyID second) {
  if (!joint) return;
  // Two null bodies pass this test because they both mean the world; only the same real body on
  // both sides is refused.
  if (first && first == second) {
    ReportPhysicsError("AttachJoint", "a body cannot be joined to itself");
    return;
  }
  // This rule is checked here so that the hinge-2 anchor and axis setters, which require both
  // bodies, can be reached at all.
  if (dJointGetType(joint) == dJointTypeHinge2 && (!first || !second)) {
    ReportPhysicsError("AttachJoint", "a hinge-2 joins two bodies");
    return;
  }
  // No check is made on a joint that is already attached; the library's own attach call decides
  // what happens.
  dJointAttach(joint, first, second);
}

// A null joint is ignored.
void DestroyJoint(dJointID joint) {
  if (!joint) return;
  // The user data is read before dJointDestroy, because the handle cannot be used once the joint
  // is destroyed.
  auto* physics = static_cast<PhysicsWorld*>(dJointGetData(joint));
  dJointDestroy(joint);
  // A joint with no world data is destroyed without being counted off.
  if (!physics) return;
  --physics->jointCount;
  FreePhysicsWorldWhenEmpty(physics);
}

// The second body is asked first. For example, a sleeping first body and an awake second body give
// 1; no second body and an awake first body give 1; two null bodies give 0.
int IsJointActive(dJointID joint) {
  if (!joint) return 0;
  dBodyID second = dJointGetBody(joint, 1);
  if (second && dBodyIsEnabled(second)) return 1;
  dBodyID first = dJointGetBody(joint, 0);
  return first ? dBodyIsEnabled(first) : 0;
}

// Any index other than 0 or 1 returns null without asking the library.
dBodyID GetJointBody(dJointID joint, int index) {
  if (!joint || (index != 0 && index != 1)) return nullptr;
  return dJointGetBody(joint, index);
}

// __func__ puts the public function's name into any error text, for example "SetBallAnchor: the
// anchor is not finite".
void SetBallAnchor(dJointID joint, const Vector3& anchor) {
  SetAnchor(__func__, joint, dJointTypeBall, dJointSetBallAnchor, anchor);
}

void SetHingeAnchor(dJointID joint, const Vector3& anchor) {
  SetAnchor(__func__, joint, dJointTypeHinge, dJointSetHingeAnchor, anchor);
}

void SetHingeAxis(dJointID joint, const Vector3& axis) {
  SetAxis(__func__, joint, dJointTypeHinge, dJointSetHingeAxis, axis);
}

void SetSliderAxis(dJointID joint, const Vector3& axis) {
  SetAxis(__func__, joint, dJointTypeSlider, dJointSetSliderAxis, axis);
}

// SetAnchor repeats the kind check, which has already passed by then, so the only new check it
// adds is finiteness.
void SetHinge2Anchor(dJointID joint, const Vector3& anchor) {
  if (IsHinge2Attached(__func__, joint)) {
    SetAnchor(__func__, joint, dJointTypeHinge2, dJointSetHinge2Anchor, anchor);
  }
}

// Both axes are set together, so the pair is never checked against a half-updated joint.
void SetHinge2Axes(dJointID joint, const Vector3& axis1, const Vector3& axis2) {
  if (!IsHinge2Attached(__func__, joint)) return;
  Vector3 normal;
  Vector3Cross(normal, axis1, axis2);
  // The cross product's squared length is |a|²|b|²sin²θ, so the last test refuses any angle with
  // sin²θ ≤ 1e-6, about 0.057 degrees. For example, a=(1,0,0) and b=(1,0.0005,0) give
  // |a×b|²=2.5e-7, which is at most 1e-6×1.00000025, so the pair is refused.
  if (!physics::IsUsableDirection(axis1) || !physics::IsUsableDirection(axis2) ||
      Vector3LengthSquared(normal) <=
          1e-6f * Vector3LengthSquared(axis1) * Vector3LengthSquared(axis2)) {
    ReportPhysicsError(__func__, "the axes are zero, not finite or parallel");
    return;
  }
  // dVector3 has four slots; the fourth is padding and is set to 0.
  const dVector3 first = {axis1.x, axis1.y, axis1.z, 0};
  const dVector3 second = {axis2.x, axis2.y, axis2.z, 0};
  dJointSetHinge2Axes(joint, first, second);
}

void SetUniversalAnchor(dJointID joint, const Vector3& anchor) {
  SetAnchor(__func__, joint, dJointTypeUniversal, dJointSetUniversalAnchor, anchor);
}

void SetUniversalAxis1(dJointID joint, const Vector3& axis) {
  SetAxis(__func__, joint, dJointTypeUniversal, dJointSetUniversalAxis1, axis);
}

void SetUniversalAxis2(dJointID joint, const Vector3& axis) {
  SetAxis(__func__, joint, dJointTypeUniversal, dJointSetUniversalAxis2, axis);
}

// This and the other readers convert the library's dReal to float, and give 0 for a null joint or
// a joint of another kind.
float GetHingeAngleRate(dJointID joint) {
  return Reading(__func__, joint, dJointTypeHinge, dJointGetHingeAngleRate);
}

float GetHinge2Angle1(dJointID joint) {
  return Reading(__func__, joint, dJointTypeHinge2, dJointGetHinge2Angle1);
}

float GetUniversalAngleRate1(dJointID joint) {
  return Reading(__func__, joint, dJointTypeUniversal, dJointGetUniversalAngle1Rate);
}

float GetUniversalAngleRate2(dJointID joint) {
  return Reading(__func__, joint, dJointTypeUniversal, dJointGetUniversalAngle2Rate);
}

}  // namespace tge

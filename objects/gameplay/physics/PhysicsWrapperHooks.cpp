/*
 * Answers the object model's physics calls by passing each one to the tge physics wrapper
 * functions, converting the object model's body, geometry and joint pointers with ToOde on the way
 * in and a new joint with ToPhysicsJoint on the way out. The hooks are one function-local static
 * object. InstallPhysicsHooks registers it with SetPhysicsHooks, and UninstallPhysicsHooks clears
 * the registration only while that same object is still registered. A switch maps each BodyVector
 * to one wrapper function. Limited joints are built as a universal or hinge joint, attached, then
 * given their anchor, axes, stops and constraint parameters.
 */
#include "objects/gameplay/physics/PhysicsWrapperHooks.h"

#include <ode/ode.h>

#include "core/object/PhysicsHooks.h"
#include "objects/gameplay/physics/PhysicsBody.h"
#include "objects/gameplay/physics/PhysicsGeometry.h"
#include "objects/gameplay/physics/PhysicsHandles.h"
#include "objects/gameplay/physics/PhysicsJoint.h"
#include "objects/gameplay/physics/PhysicsMass.h"

namespace tge {
namespace {

// Stateless: each call converts the object model's handle and passes it on.
class PhysicsWrapperHooks final : public PhysicsHooks {
 public:
  void SetBodyPosition(PhysicsBody* body, const Vector3& position) override {
    tge::SetBodyPosition(ToOde(body), position);
  }

  void SetBodyRotation(PhysicsBody* body, const Quaternion& rotation) override {
    tge::SetBodyRotation(ToOde(body), rotation);
  }

  // The wrapper writes into the local matrix and returns a pointer, and the value it points to is
  // returned by copy. GetBodyLinearVel and GetBodyAngularVel below take their output argument
  // first instead.
  Matrix4 GetBodyMatrix(PhysicsBody* body) override {
    Matrix4 matrix;
    return *tge::GetBodyMatrix(ToOde(body), &matrix);
  }

  Vector3 GetBodyLinearVelocity(PhysicsBody* body) override {
    Vector3 velocity;
    return *GetBodyLinearVel(&velocity, ToOde(body));
  }

  Vector3 GetBodyAngularVelocity(PhysicsBody* body) override {
    Vector3 velocity;
    return *GetBodyAngularVel(&velocity, ToOde(body));
  }

  void ApplyBodyVector(PhysicsBody* body, BodyVector what, const Vector3& value) override {
    // VectorOperation picks the wrapper function for what, and the chosen function is called at
    // once with the converted body and value.
    VectorOperation(what)(ToOde(body), value);
  }

  void AddBodyForceAtPosition(PhysicsBody* body, const Vector3& force,
                              const Vector3& position) override {
    AddBodyForceAtPos(ToOde(body), force, position);
  }

  float GetBodyMass(PhysicsBody* body) override { return tge::GetBodyMass(ToOde(body)); }

  bool IsBodyEnabled(PhysicsBody* body) override { return tge::IsBodyEnabled(ToOde(body)) != 0; }

  void SetGeomPosition(PhysicsGeom* geometry, const Vector3& position) override {
    tge::SetGeomPosition(ToOde(geometry), position);
  }

  void SetGeomRotation(PhysicsGeom* geometry, const Quaternion& rotation) override {
    tge::SetGeomRotation(ToOde(geometry), rotation);
  }

  void EnableGeom(PhysicsGeom* geometry, bool on) override { tge::EnableGeom(ToOde(geometry), on); }

  void DestroyGeom(PhysicsGeom* geometry) override { tge::DestroyGeom(ToOde(geometry)); }

  PhysicsJoint* CreateLimitedJoint(PhysicsWorld* world, const LimitedJoint& description) override {
    // Every kind other than kUniversal builds a hinge.
    const bool universal = description.kind == LimitedJoint::Kind::kUniversal;
    dJointID joint = universal ? CreateUniversalJoint(world) : CreateHingeJoint(world);
    // A failed creation returns null before any body is attached or any limit is set.
    if (!joint) return nullptr;
    // ODE takes a joint's anchor and axes relative to the bodies it is attached to, so attaching
    // comes before the limits are set.
    AttachJoint(joint, ToOde(description.first), ToOde(description.second));
    if (universal) {
      SetUniversalLimits(joint, description);
    } else {
      SetHingeLimits(joint, description);
    }
    return ToPhysicsJoint(joint);
  }

  void DestroyJoint(PhysicsJoint* joint) override { tge::DestroyJoint(ToOde(joint)); }

 private:
  using BodyVectorOperation = void (*)(dBodyID, const Vector3&);

  static BodyVectorOperation VectorOperation(BodyVector what) {
    switch (what) {
      case BodyVector::kSetLinearVelocity: return SetBodyLinearVel;
      case BodyVector::kSetAngularVelocity: return SetBodyAngularVel;
      case BodyVector::kAddLinearVelocity: return AddBodyLinearVel;
      case BodyVector::kAddAngularVelocity: return AddBodyAngularVel;
      case BodyVector::kAddForce: return AddBodyForce;
      case BodyVector::kAddTorque: return AddBodyTorque;
      case BodyVector::kAddRelativeForce: return AddBodyRelForce;
      case BodyVector::kAddRelativeTorque: return AddBodyRelTorque;
    }
    return IgnoreVector;
  }

  // A hinge uses only anchor, axis1, loStop, hiStop, cfm, stopCfm and stopErp; the description's
  // second axis and its stops are not used.
  static void SetHingeLimits(dJointID joint, const LimitedJoint& d) {
    SetHingeAnchor(joint, d.anchor);
    SetHingeAxis(joint, d.axis1);
    SetHingeLoStop(joint, d.loStop);
    SetHingeHiStop(joint, d.hiStop);
    SetHingeCFM(joint, d.cfm);
    SetHingeStopCFM(joint, d.stopCfm);
    SetHingeStopERP(joint, d.stopErp);
  }

  // Both axes get their own stops but share one stopErp, one stopCfm and one cfm.
  static void SetUniversalLimits(dJointID joint, const LimitedJoint& d) {
    SetUniversalAnchor(joint, d.anchor);
    SetUniversalAxis1(joint, d.axis1);
    SetUniversalAxis2(joint, d.axis2);
    SetUniversalLoStop(joint, d.loStop);
    SetUniversalHiStop(joint, d.hiStop);
    SetUniversalLoStop2(joint, d.loStop2);
    SetUniversalHiStop2(joint, d.hiStop2);
    SetUniversalStopERP(joint, d.stopErp);
    SetUniversalStopERP2(joint, d.stopErp);
    SetUniversalStopCFM(joint, d.stopCfm);
    SetUniversalStopCFM2(joint, d.stopCfm);
    SetUniversalCFM(joint, d.cfm);
    SetUniversalCFM2(joint, d.cfm);
  }

  // An out-of-range BodyVector (a corrupt value cast to the enum) does nothing.
  static void IgnoreVector(dBodyID, const Vector3&) {}
};

// Constructed on the first call and kept at one address, which is what UninstallPhysicsHooks
// compares against.
PhysicsWrapperHooks& Hooks() {
  static PhysicsWrapperHooks hooks;
  return hooks;
}

}  // namespace

void InstallPhysicsHooks() { SetPhysicsHooks(&Hooks()); }

void UninstallPhysicsHooks() {
  // Hooks that have replaced the wrapper's are left in place.
  if (GetPhysicsHooks() == &Hooks()) SetPhysicsHooks(nullptr);
}

}  // namespace tge

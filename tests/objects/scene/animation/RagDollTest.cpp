// Bones' joints and the rag doll in a World with physics: joint kinds, axes
// and stops read back from the physics library, the default rag-doll
// values, starting and stopping, and the explosion push.
#include <ode/ode.h>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/world/World.h"
#include "objects/gameplay/physics/PhysicsHandles.h"
#include "objects/scene/animation/Bone.h"
#include "objects/scene/animation/SkinMesh.h"
#include "services/resources/SkinMeshResource.h"
#include "tests/objects/scene/SceneFixture.h"
#include "tests/support/ObjectRecordBytes.h"
#include "tests/support/Send.h"

namespace tge::test {
namespace {

// Each test gets a World with physics switched on and one Space, the cell, built at the origin
// under the engine; every object made by WithBody is put into that cell.
class RagDollTest : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    World& world = engine->GetEngineWorld();
    std::int32_t on = 1;
    // The physics switch goes through the World's command with a 32-bit flag, and the World is
    // precalculated right after it, before the cell is built and precalculated under it.
    world.ExecuteCommand(World::kSetWorldEnablePhysics, &on);
    world.Precalculate();
    cell = &AddSpace(*engine, "Cell", {0, 0, 0}, 100);
    cell->SetWorld(&world);
    cell->Precalculate();
  }

  // A box body of mass by density under parent.
  template <class T>
  T& WithBody(Object& parent, int classId, const std::string& name, const Vector3& at) {
    T& object = Add<T>(parent, classId, name);
    object.SetPosition(at, false);
    object.SetWorld(&engine->GetEngineWorld());
    // All bodies share the fixture's cell, so joints and bodies made in one test live in the same
    // space.
    object.SetSpace(cell);
    object.SetUsePhysics(true);
    // Assigning the flags replaces any physics flags the object had, leaving only the rigid body.
    object.GetPhysics()->flags = kPhysicsEnableRigidBody;
    GeometryRecord& box = object.AddGeometry();
    // The box takes its mass from density and its 1 x 1 x 1 dimension, so masses are read back
    // with GetMass rather than set.
    box.info = kGeometryBox | kGeometryMassByDensity;
    box.dimension = {1, 1, 1};
    return object;
  }

  // The joint handle the engine keeps is turned into the physics library's joint id so the dJoint
  // queries below can read it.
  static dJointID JointOf(const Bone& bone) { return ToOde(bone.GetJoint()); }

  // A skin whose skeleton is a root and bones of the given ids, each with a
  // Bone child of its name, resting at x = 1, 2 ... along the root.
  SkinMesh& Skeleton(const std::vector<std::uint32_t>& ids) {
    std::vector<SkinBone> bones = {{"Root"}};
    float rest = 1;
    // The rest positions count up in list order, not by id: for ids {1, 38, 7}, Bone1 rests at x =
    // 1, Bone38 at 2 and Bone7 at 3.
    for (std::uint32_t id : ids) bones.push_back({"Bone" + std::to_string(id), {rest++, 0, 0}, {1, 1, 1}, {}, {}, id});
    AddSkinMesh("BodySkin", std::move(bones));
    SkinMesh& mesh = WithBody<SkinMesh>(*engine, kClassSkinMesh, "Figure", {0, 0, 0});
    float x = 1;
    // The Bone children sit at the same x as their rest positions in the skeleton, with the same
    // names.
    for (std::uint32_t id : ids) WithBody<Bone>(mesh, kClassBone, "Bone" + std::to_string(id), {x++, 0, 0});
    std::string name = "BodySkin";
    // The skin resource is set only after the Bone children exist; the tests then find those
    // children through GetBoneObject by id.
    mesh.ExecuteCommand(SkinMesh::kSetSkinMesh, &name);
    return mesh;
  }

  Space* cell = nullptr;
};

TEST_F(RagDollTest, JointKindsAxesAndStopsReadBackFromThePhysicsLibrary) {
  Object& parent = WithBody<Object>(*engine, kClassObject, "Parent", {0, 0, 0});
  struct Case {
    const char* what;
    std::uint32_t type, axis;
    int odeType;  // 0: no joint
    dVector3 axis1, axis2;
  };
  // Worked cases: hinge axis 0 gives +x, hinge axis 5 gives -z, universal axis 1 gives y then x,
  // universal axis 4 gives -y then -z, while joint type 2 or axis 6 builds no joint at all.
  const Case cases[] = {
      {"hinge, axis 0: x", kBoneJointHinge, 0, dJointTypeHinge, {1, 0, 0}, {}},
      {"universal, axis 1: y then x", kBoneJointUniversal, 1, dJointTypeUniversal, {0, 1, 0}, {1, 0, 0}},
      {"universal, axis 4: -y then -z", kBoneJointUniversal, 4, dJointTypeUniversal, {0, -1, 0}, {0, 0, -1}},
      {"hinge, axis 5: -z", kBoneJointHinge, 5, dJointTypeHinge, {0, 0, -1}, {}},
      {"type 2: none", 2, 0, 0, {}, {}},
      {"axis 6: none", kBoneJointHinge, 6, 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh bone is made for each case at y = 2 under the same parent.
    Bone& bone = WithBody<Bone>(parent, kClassBone, "Bone", {0, 2, 0});
    Send(bone, Bone::kSetBoneEnableJoint, std::int32_t{1});
    Send(bone, Bone::kSetBoneJointType, c.type);
    Send(bone, Bone::kSetBoneJointAxis, c.axis);
    // Hinges read their stops from x (-0.5, 0.75); a universal joint's second axis reads them from
    // y (-0.25, 0.5).
    Send(bone, Bone::kSetBoneJointLoStop, Vector3{-0.5f, -0.25f, 0});
    Send(bone, Bone::kSetBoneJointHiStop, Vector3{0.75f, 0.5f, 0});
    // The parent's body is created before the bone starts, and the joint read back below has it as
    // body 0 and the bone as body 1.
    parent.ExecuteCommand(kCommandCreatePhysics, nullptr);
    bone.ExecuteCommand(kCommandCreatePhysics, nullptr);
    bone.ExecuteCommand(kCommandStartPhysics, nullptr);
    if (c.odeType == 0) {
      EXPECT_EQ(bone.GetJoint(), nullptr);
      continue;
    }
    dJointID joint = JointOf(bone);
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(dJointGetType(joint), c.odeType);
    EXPECT_EQ(dJointGetBody(joint, 0), ToOde(parent.GetBody()));
    EXPECT_EQ(dJointGetBody(joint, 1), ToOde(bone.GetBody()));
    dVector3 axis1, axis2;
    if (c.odeType == dJointTypeHinge) {
      dJointGetHingeAxis(joint, axis1);
      EXPECT_NEAR(dJointGetHingeParam(joint, dParamLoStop), -0.5, 1e-6);
      EXPECT_NEAR(dJointGetHingeParam(joint, dParamHiStop), 0.75, 1e-6);
      // The CFM of 0.005 and the stop ERP of 0.4, like the universal stop ERP of 0.05, are not
      // sent by the test; they are the values the bone puts on its joint.
      EXPECT_NEAR(dJointGetHingeParam(joint, dParamCFM), 0.005, 1e-6);
      EXPECT_NEAR(dJointGetHingeParam(joint, dParamStopERP), 0.4, 1e-6);
    } else {
      dJointGetUniversalAxis1(joint, axis1);
      dJointGetUniversalAxis2(joint, axis2);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(axis2[i], c.axis2[i], 1e-5);
      EXPECT_NEAR(dJointGetUniversalParam(joint, dParamLoStop2), -0.25, 1e-6);
      EXPECT_NEAR(dJointGetUniversalParam(joint, dParamHiStop2), 0.5, 1e-6);
      EXPECT_NEAR(dJointGetUniversalParam(joint, dParamStopERP2), 0.05, 1e-6);
    }
    // The first axis is checked for both joint kinds once the branch has read it.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(axis1[i], c.axis1[i], 1e-5);
    bone.ExecuteCommand(kCommandStopPhysics, nullptr);
    EXPECT_EQ(bone.GetJoint(), nullptr);
    // The bone is detached and destroyed, so the next case starts with a parent that holds none
    // from this one.
    DestroyObjectTree(parent.DetachChild(bone));
  }
}

TEST_F(RagDollTest, ABoneWithoutABodyAboveIsJoinedToTheStaticWorld) {
  // Unlike WithBody, Add gives the parent no body, so the joint has nothing to attach to above the
  // bone.
  Object& parent = Add<Object>(*engine, kClassObject, "Parent");
  Bone& bone = WithBody<Bone>(parent, kClassBone, "Bone", {0, 2, 0});
  Send(bone, Bone::kSetBoneEnableJoint, std::int32_t{1});
  bone.ExecuteCommand(kCommandCreatePhysics, nullptr);
  bone.ExecuteCommand(kCommandStartPhysics, nullptr);
  ASSERT_NE(bone.GetJoint(), nullptr);
  // In the physics library a joint whose body 0 is null is attached to the static environment.
  EXPECT_EQ(dJointGetBody(JointOf(bone), 0), nullptr);
  EXPECT_EQ(dJointGetBody(JointOf(bone), 1), ToOde(bone.GetBody()));
}

TEST_F(RagDollTest, DefaultValuesSetTheTableOnTheMappedBones) {
  SkinMesh& skin = Skeleton({1, 38, 7});
  // The default table is looked up by bone id: id 1 gets a hinge on axis 4 with a low stop x of
  // -1.2, id 38 gets a universal joint with a low stop y of -0.5, and id 7 keeps axis 0.
  skin.SetDefaultRagDollValues();
  Bone* knee = skin.GetBoneObject(1);
  Bone* hip = skin.GetBoneObject(38);
  Bone* other = skin.GetBoneObject(7);
  ASSERT_TRUE(knee && hip && other);
  EXPECT_EQ(knee->GetJointType(), kBoneJointHinge);
  EXPECT_EQ(knee->GetJointAxis(), 4u);
  EXPECT_EQ(hip->GetJointType(), kBoneJointUniversal);
  Vector3 low;
  knee->ExecuteCommand(Bone::kGetBoneJointLoStop, &low);
  EXPECT_EQ(low.x, -1.2f);
  hip->ExecuteCommand(Bone::kGetBoneJointLoStop, &low);
  EXPECT_EQ(low.y, -0.5f);
  EXPECT_EQ(other->GetJointAxis(), 0u);
}

TEST_F(RagDollTest, StartingTwiceKeepsALongTimeAndStoppingRestoresTheAnimation) {
  SkinMesh& skin = Skeleton({1});
  // Starting clears the skin's animate flag and builds the figure's own body.
  skin.StartRagDoll(5.0f);
  EXPECT_TRUE(skin.IsRagDollActive());
  EXPECT_EQ(skin.GetSkinFlags() & kSkinMeshAnimate, 0u);
  EXPECT_NE(skin.GetBody(), nullptr);
  // Traced: 5 then 2 keeps 5, while 3 then 2 after a stop gives 2.
  skin.StartRagDoll(2.0f);
  EXPECT_EQ(skin.GetRagDollTime(), 5.0f);
  skin.StopRagDoll();
  skin.StartRagDoll(3.0f);
  skin.StartRagDoll(2.0f);  // below 4: replaced
  EXPECT_EQ(skin.GetRagDollTime(), 2.0f);
  skin.StopRagDoll();
  EXPECT_FALSE(skin.IsRagDollActive());
  EXPECT_NE(skin.GetSkinFlags() & kSkinMeshAnimate, 0u);
  EXPECT_EQ(skin.GetRagDollTime(), 0.0f);
}

// The rag doll is running state: a record saved while it hangs, and a copy,
// start without it.
TEST_F(RagDollTest, NeitherARecordNorACopyTakesTheRagDoll) {
  SkinMesh& skin = Skeleton({1});
  skin.StartRagDoll(5.0f);
  // The record is saved while the rag doll is running.
  const std::unique_ptr<SkinMesh> loaded = LoadRecord<SkinMesh>(kClassSkinMesh, SaveRecord(skin));
  ASSERT_NE(loaded, nullptr);
  EXPECT_FALSE(loaded->IsRagDollActive());
  const std::unique_ptr<Object> copy = GetObjectFactory().Make(kClassSkinMesh, &skin);
  EXPECT_FALSE(static_cast<SkinMesh&>(*copy).IsRagDollActive());
  EXPECT_EQ(static_cast<SkinMesh&>(*copy).GetRagDollTime(), 0.0f);
}

TEST_F(RagDollTest, TheBonesTakeOverTheFiguresVelocity) {
  SkinMesh& skin = Skeleton({1, 2});
  skin.ExecuteCommand(kCommandCreatePhysics, nullptr);
  // The figure's physics must exist before a velocity can be put on its body; StartRagDoll then
  // hands that z speed of 3 to each bone.
  skin.ApplyBodyVector(BodyVector::kSetLinearVelocity, {0, 0, 3});
  skin.StartRagDoll(5.0f);
  for (int id : {1, 2}) EXPECT_NEAR(skin.GetBoneObject(id)->GetLinearVelocity().z, 3.0f, 1e-5f) << id;
}

TEST_F(RagDollTest, ExplosionPushesBodiesInsideTheRadiusOnlyAndOnlyInRagDoll) {
  SkinMesh& skin = Skeleton({1, 2, 3});  // bones at x = 1, 2, 3
  auto force = [](Object& object) {
    // dBodyGetForce returns the force gathered on the body since the last step, so the y value
    // read here is the sum of the pushes.
    const dReal* f = dBodyGetForce(ToOde(object.GetBody()));
    return static_cast<float>(f[1]);
  };
  // Before StartRagDoll the call builds no body, so there is nothing to read a force from.
  skin.ApplyExplosionForce({0, 0, 0}, 2, {0, 10, 0});
  EXPECT_EQ(skin.GetBody(), nullptr);  // not a rag doll: nothing built, nothing pushed
  skin.StartRagDoll(5.0f);
  skin.ApplyExplosionForce({0, 0, 0}, 2, {0, 10, 0});
  const float mass = skin.GetBoneObject(1)->GetMass();
  // Traced with radius 2 and centre at the origin: bone 1 at distance 1 gets half the push, bone 2
  // at distance 2 gets none, bone 3 at distance 3 gets zero rather than a pull, and the figure at
  // distance 0 gets the whole 10 times its mass.
  EXPECT_NEAR(force(*skin.GetBoneObject(1)), 10 * mass * 0.5f, 1e-3f);  // inside
  EXPECT_NEAR(force(*skin.GetBoneObject(2)), 0.0f, 1e-5f);              // at the radius
  EXPECT_NEAR(force(*skin.GetBoneObject(3)), 0.0f, 1e-5f);              // beyond: not pulled in
  EXPECT_NEAR(force(skin), 10 * skin.GetMass(), 1e-3f);                 // the centre
  // Forces gather until the next step, so an unchanged value shows that a zero radius added
  // nothing.
  skin.ApplyExplosionForce({0, 0, 0}, 0, {0, 10, 0});                   // no radius: nothing more
  EXPECT_NEAR(force(skin), 10 * skin.GetMass(), 1e-3f);
}

}  // namespace
}  // namespace tge::test

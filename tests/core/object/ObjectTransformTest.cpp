/*
 * Checks how an Object's local position, rotation and scale combine with its parent's into a
 * cached world matrix, and when that cache is marked stale. A default object has no transform
 * record, refuses local changes and shares its parent's world matrix; SetInheritOrientation(false)
 * gives it a record of its own. The fixture builds root, then parent at (1,0,0), then child at
 * (0,2,0), both with their own records, so the child's world position starts at (1,2,0).
 */
#include <gtest/gtest.h>

#include <numbers>

#include "core/object/Object.h"
#include "core/math/Matrix4.h"
#include "core/math/Quaternion.h"
#include "tests/core/ObjectTestTypes.h"

namespace tge {
namespace {

using test::Named;

void ExpectNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

Quaternion TurnAboutY(float angle) {
  Quaternion q;
  // QuaternionFromAxisAngle fills q, and its result is returned directly.
  return QuaternionFromAxisAngle(q, Vector3{0, 1, 0}, angle);
}

class TransformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = Named("root");
    parent_ = root_->AddChild(Named("parent"));
    child_ = parent_->AddChild(Named("child"));
    parent_->SetInheritOrientation(false);
    child_->SetInheritOrientation(false);
    parent_->SetPosition({1, 0, 0}, true);
    child_->SetPosition({0, 2, 0}, true);
  }

  std::unique_ptr<Object> root_;
  Object* parent_ = nullptr;
  Object* child_ = nullptr;
};

TEST(Transform, DefaultObjectInheritsItsParentsMatrix) {
  auto parent = Named("parent");
  Object* child = parent->AddChild(Named("child"));
  parent->SetInheritOrientation(false);
  parent->SetPosition({3, 4, 5}, true);
  EXPECT_EQ(child->GetTransform(), nullptr);
  // With no transform record, SetPosition returns false and the position stays at zero.
  EXPECT_FALSE(child->SetPosition({1, 1, 1}, true));
  ExpectNear(child->GetPosition(), {0, 0, 0});
  ExpectNear(child->GetScale(), {1, 1, 1});
  EXPECT_EQ(&child->GetWorldMatrix(), &parent->GetWorldMatrix());
  ExpectNear(child->GetPositionWS(), {3, 4, 5});
  // m[12] holds the x translation, which is 0 for an object with no parent.
  EXPECT_EQ(Named("alone")->GetWorldMatrix().m[12], 0.0f);
}

TEST_F(TransformTest, MovedParentInvalidatesChildWorldMatrix) {
  ExpectNear(child_->GetPositionWS(), {1, 2, 0});
  EXPECT_TRUE(child_->HasFlag(kFlagMatrixValid));
  parent_->SetPosition({5, 0, 0}, true);
  EXPECT_FALSE(child_->HasFlag(kFlagWorldMatrixValid));
  // Moving the parent clears only the child's world flag; its local matrix stays valid.
  EXPECT_TRUE(child_->HasFlag(kFlagLocalMatrixValid));
  ExpectNear(child_->GetPositionWS(), {5, 2, 0});
  EXPECT_TRUE(child_->HasFlag(kFlagMatrixValid));
}

TEST_F(TransformTest, ParentRotationAndScaleReachTheChild) {
  parent_->SetRotation(TurnAboutY(std::numbers::pi_v<float> / 2), true);
  child_->SetPosition({0, 0, 1}, true);
  // A quarter turn about Y maps the child's local (0,0,1) to (1,0,0), which added to the parent's
  // (1,0,0) gives (2,0,0). Scaling by 2 then doubles that offset, giving 1 + 2 = 3.
  ExpectNear(child_->GetPositionWS(), {2, 0, 0});
  ExpectNear(child_->GetAxisZWS(), {1, 0, 0});
  parent_->SetScale({2, 2, 2}, true);
  ExpectNear(child_->GetPositionWS(), {3, 0, 0});
  ExpectNear(child_->GetScaleWS(), {2, 2, 2});
  Matrix4 inverse;
  child_->GetInverseWorldMatrix(inverse);
  Vector3 local;
  // The inverse world matrix maps the child's world position back to its local origin.
  ExpectNear(Vector3TransformCoord(local, child_->GetPositionWS(), inverse), {0, 0, 0});
}

TEST_F(TransformTest, WorldSpaceChildKeepsItsMatrixWhenTheParentMoves) {
  // The child keeps its world position (1,2,0) as its own position, so later parent moves leave
  // its matrix valid.
  child_->SetWSOrientation(true);
  ExpectNear(child_->GetPosition(), {1, 2, 0});
  EXPECT_EQ(child_->GetWorldMatrix().m[13], 2.0f);
  parent_->SetPosition({9, 9, 9}, true);
  EXPECT_TRUE(child_->HasFlag(kFlagWorldMatrixValid));
  EXPECT_EQ(child_->GetWorldMatrix().m[12], 1.0f);
  ExpectNear(child_->GetPositionWS(), {1, 2, 0});
}

TEST_F(TransformTest, InactiveObjectKeepsChildrenCachedUntilReactivated) {
  ExpectNear(child_->GetPositionWS(), {1, 2, 0});
  // While the parent is inactive its move does not invalidate the child. After reactivation,
  // InvalidateTransform is still needed before the child reads (7,2,0).
  parent_->SetActive(false);
  parent_->SetPosition({7, 0, 0}, true);
  EXPECT_TRUE(child_->HasFlag(kFlagWorldMatrixValid));
  EXPECT_EQ(child_->GetCachedWorldMatrix().m[12], 1.0f);
  parent_->SetActive(true);
  parent_->InvalidateTransform();
  ExpectNear(child_->GetPositionWS(), {7, 2, 0});
}

TEST_F(TransformTest, UnitScaleAfterNonUnitKeepsTheFlagAndACorrectMatrix) {
  child_->SetScale({2, 2, 2}, true);
  child_->SetScale({1, 1, 1}, true);
  // The non-unit flag stays set after scale returns to 1, yet the matrix is still right. AddScale
  // adds per component: 1 + 1 gives x 2.
  EXPECT_TRUE(child_->HasFlag(kFlagNonUnitScale));
  ExpectNear(child_->GetScaleWS(), {1, 1, 1});
  child_->AddScale({1, 0, 0});
  ExpectNear(child_->GetScaleWS(), {2, 1, 1});
}

TEST_F(TransformTest, AddPositionAndRotateByCompose) {
  child_->AddPosition({0, 1, 0});
  ExpectNear(child_->GetPosition(), {0, 3, 0});
  // Turns about the same axis compose by angle: 0.5 + 0.25 gives 0.75.
  child_->RotateBy(TurnAboutY(0.5f));
  child_->RotateBy(TurnAboutY(0.25f));
  const Quaternion expected = TurnAboutY(0.75f);
  EXPECT_NEAR(child_->GetRotation().y, expected.y, 1e-6f);
  EXPECT_NEAR(child_->GetRotation().w, expected.w, 1e-6f);
}

TEST_F(TransformTest, InheritOrientationDropsAndRecreatesTheRecord) {
  child_->SetInheritOrientation(true);
  EXPECT_EQ(child_->GetTransform(), nullptr);
  // Without a record the child shares the parent's matrix and reads (1,0,0). A recreated record
  // starts at zero, dropping the earlier (0,2,0).
  ExpectNear(child_->GetPositionWS(), {1, 0, 0});
  child_->SetInheritOrientation(false);
  ASSERT_NE(child_->GetTransform(), nullptr);
  ExpectNear(child_->GetPosition(), {0, 0, 0});
  EXPECT_FALSE(child_->HasFlag(kFlagLocalMatrixValid));
}

}  // namespace
}  // namespace tge

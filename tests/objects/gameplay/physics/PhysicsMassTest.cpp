/*
 * Checks that body mass taken from a geometry follows the shape's volume when given as a density
 * and equals the given total otherwise. It also checks that a second shape adds to both mass and
 * inertia, and that unusable values leave a body's mass as it was while recording an error.
 */
#include "objects/gameplay/physics/PhysicsMass.h"

#include <ode/ode.h>

#include <gtest/gtest.h>

#include <limits>
#include <numbers>

#include "tests/objects/gameplay/physics/PhysicsTestScene.h"

namespace tge::test {
namespace {

class PhysicsMassTest : public PhysicsScene {
 protected:
  dBodyID NewBody() {
    dBodyID body = CreateBody(physics);
    bodies.push_back(body);
    return body;
  }
};

TEST_F(PhysicsMassTest, ShapeMassByDensityOrByTotal) {
  constexpr float pi = std::numbers::pi_v<float>;
  struct Case {
    const char* shape;
    dGeomID geometry;
    int byDensity;
    float expected;
  };
  // The expected values treat the given 10 as density 1 (10 x 0.1): the unit box has volume 1, so
  // mass 1. A radius-2 sphere gives 4/3·π·8 ≈ 33.5. A capsule of radius 1 and length 2 gives its
  // cylinder π·2 plus its two end caps 4/3·π.
  const Case cases[] = {
      {"unit box, density 10 x 0.1", Keep(CreateBoxGeom(nullptr, {1, 1, 1})), 1, 1.0f},
      {"unit box, total", Keep(CreateBoxGeom(nullptr, {1, 1, 1})), 0, 10.0f},
      {"sphere r 2, density", Keep(CreateSphereGeom(nullptr, 2)), 1, 4.0f / 3 * pi * 8},
      {"capped cylinder, total", Keep(CreateCCylinderGeom(nullptr, 0.5f, 2)), 0, 10.0f},
      {"capped cylinder, density", Keep(CreateCCylinderGeom(nullptr, 1, 2)), 1,
       pi * 2 + 4.0f / 3 * pi},
  };
  for (const Case& c : cases) {
    dBodyID body = NewBody();
    SetBodyMassFromGeom(body, c.geometry, 10, c.byDensity);
    EXPECT_NEAR(GetBodyMass(body), c.expected, 1e-4f) << c.shape;
  }
}

TEST_F(PhysicsMassTest, AddingASecondShapeSumsMassesAndInertias) {
  dBodyID body = NewBody();
  dGeomID box = Keep(CreateBoxGeom(nullptr, {1, 1, 1}));
  SetBodyMassFromGeom(body, box, 2, 0);
  AddBodyMassFromGeom(body, Keep(CreateSphereGeom(nullptr, 1)), 3, 0);
  dMass mass;
  dBodyGetMass(body, &mass);
  EXPECT_NEAR(mass.mass, 5, 1e-9);
  // A unit box of mass 2 has I = 2/6 about each axis, and a unit sphere of mass 3 has 0.4 x 3 =
  // 1.2; the sum, about 1.533, shows the sphere was added rather than substituted.
  EXPECT_NEAR(mass.I[0], 2.0 / 6 + 0.4 * 3, 1e-9);
}

// The library aborts on such masses; the body keeps the one it has.
TEST_F(PhysicsMassTest, UnusableMassesAreNeverSet) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    dGeomID geometry;
    float value;
  };
  const Case cases[] = {
      {"zero mass", Keep(CreateBoxGeom(nullptr, {1, 1, 1})), 0},
      {"negative mass", Keep(CreateSphereGeom(nullptr, 1)), -3},
      {"not finite", Keep(CreateSphereGeom(nullptr, 1)), nan},
      {"box with one length", Keep(CreateBoxGeom(nullptr, {1, 0, 0})), 5},
      {"zero radius", Keep(CreateSphereGeom(nullptr, 0)), 5},
      {"plane", Keep(CreatePlaneGeom(nullptr, 0, 1, 0, 0)), 5},
      {"ray", Keep(CreateRayGeom(nullptr, 1)), 5},
  };
  for (const Case& c : cases) {
    for (int byDensity : {0, 1}) {
      dBodyID body = NewBody();
      ClearLastPhysicsError();
      SetBodyMassFromGeom(body, c.geometry, c.value, byDensity);
      AddBodyMassFromGeom(body, c.geometry, c.value, byDensity);
      // Both the set and the add are refused, so the body keeps its initial mass of 1.
      EXPECT_FLOAT_EQ(GetBodyMass(body), 1) << c.what << " (new bodies are unit spheres)";
      EXPECT_STRNE(GetLastPhysicsError(), "") << c.what;
    }
  }
}

TEST_F(PhysicsMassTest, InertiaDiagonalIsSetWhenPositive) {
  dBodyID body = NewBody();
  SetBodyMassFromGeom(body, Keep(CreateBoxGeom(nullptr, {1, 1, 1})), 4, 0);
  SetBodyInertia(body, {0.1f, 0.1f, 0.1f});
  dMass mass;
  dBodyGetMass(body, &mass);
  EXPECT_NEAR(mass.I[0], 0.1, 1e-6);
  EXPECT_NEAR(mass.I[5], 0.1, 1e-6);
  EXPECT_NEAR(mass.I[10], 0.1, 1e-6);
  EXPECT_NEAR(mass.mass, 4, 1e-9);

  // The y entry -1 is not applied, so I[5] stays 0.1.
  SetBodyInertia(body, {0, -1, 0.1f});
  dBodyGetMass(body, &mass);
  EXPECT_NEAR(mass.I[5], 0.1, 1e-6);

  // A null body is ignored by the setter and reads as mass 0.
  SetBodyInertia(nullptr, {1, 1, 1});
  EXPECT_EQ(GetBodyMass(nullptr), 0);
}

}  // namespace
}  // namespace tge::test

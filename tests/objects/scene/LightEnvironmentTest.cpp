// Light: attenuation from the falloff values, what a draw queues, and the
// file record's version gates. Environment: the fog it hands the view.
#include <array>

#include "objects/scene/Environment.h"
#include "objects/scene/Light.h"
#include "services/render/RenderQueue.h"
#include "tests/objects/scene/SceneFixture.h"

namespace tge::test {
namespace {

using LightTest = SceneFixture;

// The third attenuation term is falloff / radius². With the defaults it is 0.03 at radius 10. A
// point light recomputes it whenever the radius changes. A negative radius is stored as 0, and
// then the falloff, 3, is used undivided. A directional light has all three terms at 0.
TEST_F(LightTest, AttenuationFollowsTheFalloffValuesAndTheRadius) {
  struct Case {
    std::uint32_t type;
    float radius;
    std::array<float, 3> expected;
  };
  const Case cases[] = {
      {kLightPoint, 10, {0, 0, 0.03f}},  // the defaults
      {kLightPoint, -5, {0, 0, 3}},      // stored as 0: nothing divides
      {kLightDirectional, 10, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    Light& light = Add<Light>(kClassLight);
    Send(light, Light::kSetLightType, c.type);
    // Precalculate runs before the radius setter, so the setter's own recomputation is what the
    // check sees.
    light.Precalculate();
    Send(light, Light::kSetLightRadius, c.radius);
    EXPECT_GE(light.GetRadius(), 0.0f);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(light.GetAttenuation()[i], c.expected[i]) << c.type << " " << c.radius;
  }
  // A spot light keeps its attenuation through a radius change until a
  // falloff setter recomputes it.
  Light& spot = Add<Light>(kClassLight);
  Send(spot, Light::kSetLightType, std::uint32_t{kLightSpot});
  spot.Precalculate();
  // The spot light still holds 0.03 from radius 10. Its falloff setter then recomputes with radius
  // 20: 3 / 400.
  Send(spot, Light::kSetLightRadius, 20.0f);
  EXPECT_FLOAT_EQ(spot.GetAttenuation()[2], 0.03f);
  Send(spot, Light::kSetLightFalloff1, 3.0f);
  EXPECT_FLOAT_EQ(spot.GetAttenuation()[2], 3.0f / 400);
}

// Types 0, 1 and 2 each queue one light, and type 7 queues none. Diffuse red is 1 × 2 × 0.5 = 1
// and green is 0.5 × 2 × 0.5 = 0.5, while alpha stays 1. The ambient 0.2 comes out as 0.1.
TEST_F(LightTest, DrawQueuesItsTypeScaledByTheActionValue) {
  for (std::uint32_t type : {0u, 1u, 2u, 7u}) {
    Light& light = Add<Light>(kClassLight);
    light.SetPosition({1, 2, 3}, false);
    Send(light, Light::kSetLightType, type);
    Send(light, Light::kSetLightColor, Color{1, 0.5f, 0.25f, 1});
    Send(light, Light::kSetLightAmbient, Color{0.2f, 0.2f, 0.2f, 1});
    Send(light, Light::kSetLightColorMul, 2.0f);
    light.SetUseAction(true);
    light.GetAction()->value = 0.5f;
    light.Precalculate();
    // The queue is reset so each type's light is counted alone.
    Queue().Reset();
    light.Draw();
    auto queued = Queued<LightCommand>(kListLights);
    if (type == 7) {
      EXPECT_TRUE(queued.empty());
      continue;
    }
    ASSERT_EQ(queued.size(), 1u) << type;
    const gfx::Light& queuedLight = queued[0]->light;
    EXPECT_EQ(queuedLight.type, type == kLightDirectional ? gfx::kLightDirectional
                                : type == kLightPoint     ? gfx::kLightPoint
                                                          : gfx::kLightSpot);
    EXPECT_FLOAT_EQ(queuedLight.diffuse.r, 1.0f);
    EXPECT_FLOAT_EQ(queuedLight.diffuse.g, 0.5f);
    EXPECT_FLOAT_EQ(queuedLight.diffuse.a, 1.0f);
    EXPECT_FLOAT_EQ(queuedLight.ambient.r, 0.1f);
    // A directional light is not checked for position or attenuation.
    if (type != kLightDirectional) {
      EXPECT_FLOAT_EQ(queuedLight.position.z, 3.0f);
      EXPECT_FLOAT_EQ(queuedLight.attenuation2, 0.03f);
    }
  }
}

// From these cases: version 32 restores the default spot theta of 0.5, version 68 keeps theta, and
// version 81 also keeps the colour multiplier. The light type survives at every version.
TEST_F(LightTest, OlderFilesLeaveTheLaterFieldsAtTheirDefaults) {
  Light& light = Add<Light>(kClassLight);
  Send(light, Light::kSetLightType, std::uint32_t{kLightSpot});
  Send(light, Light::kSetLightSpotTheta, 0.25f);
  Send(light, Light::kSetLightColorMul, 3.0f);
  struct Case {
    int version;
    float theta, colourMul;
  };
  for (const Case& c : {Case{32, 0.5f, 1}, Case{68, 0.25f, 1}, Case{81, 0.25f, 3}}) {
    std::unique_ptr<Light> loaded = RoundTrip(light, c.version);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetType(), kLightSpot);
    float theta = 0, colourMul = 0;
    loaded->ExecuteCommand(Light::kGetLightSpotTheta, &theta);
    loaded->ExecuteCommand(Light::kGetLightColorMul, &colourMul);
    EXPECT_FLOAT_EQ(theta, c.theta) << c.version;
    EXPECT_FLOAT_EQ(colourMul, c.colourMul) << c.version;
  }
}

class EnvironmentTest : public SceneFixture {
 protected:
  // Enabling the fog is the last step, and it hands the fog to the view at once, without a draw.
  Environment& Fog(float nearDistance, float farDistance, const Color& colour) {
    Environment& environment = Add<Environment>(kClassEnvironment);
    Send(environment, Environment::kSetEnvironmentFogColor, colour);
    Send(environment, Environment::kSetEnvironmentFogNear, nearDistance);
    Send(environment, Environment::kSetEnvironmentFogFar, farDistance);
    Send(environment, Environment::kSetEnvironmentFogEnable, std::int32_t{1});
    return environment;
  }
};

// With action 0.5 and a far distance of 20, both fog ends move out by 10: from 1 to 11 and from 20
// to 30. Red comes back packed with alpha and red in the high bytes.
TEST_F(EnvironmentTest, ActionValuePushesTheFogOutwards) {
  Environment& environment = Fog(1, 20, Color{1, 0, 0, 1});
  EXPECT_TRUE(View().IsFogEnabled());
  EXPECT_FLOAT_EQ(View().GetFogStart(), 1.0f);
  environment.SetUseAction(true);
  environment.GetAction()->value = 0.5f;
  environment.Draw();
  EXPECT_FLOAT_EQ(View().GetFogStart(), 11.0f);
  EXPECT_FLOAT_EQ(View().GetFogEnd(), 30.0f);
  EXPECT_EQ(View().GetFogColour(), 0xFFFF0000u);
}

// Stopping the action turns the fog off at the next draw, and restarting it turns the fog back on.
// Disabling the fog by command turns it off at once, and a later draw keeps it off. Destroying an
// enabled environment also turns the fog off.
TEST_F(EnvironmentTest, StoppedDisabledOrDestroyedEnvironmentSwitchesTheFogOff) {
  Environment& environment = Fog(1, 20, Color{1, 1, 1, 1});
  environment.SetFlag(kFlagActionStarted, false);
  environment.Draw();
  EXPECT_FALSE(View().IsFogEnabled());
  environment.SetFlag(kFlagActionStarted, true);
  environment.Draw();
  EXPECT_TRUE(View().IsFogEnabled());
  Send(environment, Environment::kSetEnvironmentFogEnable, std::int32_t{0});
  EXPECT_FALSE(View().IsFogEnabled());
  environment.Draw();
  EXPECT_FALSE(View().IsFogEnabled());

  Environment& other = Fog(1, 20, Color{1, 1, 1, 1});
  EXPECT_TRUE(View().IsFogEnabled());
  DestroyObjectTree(engine->DetachChild(other));
  EXPECT_FALSE(View().IsFogEnabled());
}

// The last environment drawn sets the view, so drawing the first one after the second leaves its
// end of 20 and its red. The record round trip keeps the fog enabled and saves back to identical
// bytes.
TEST_F(EnvironmentTest, LastDrawnDecidesAndTheRecordRoundTrips) {
  Environment& first = Fog(1, 20, Color{1, 0, 0, 1});
  Environment& second = Fog(5, 50, Color{0, 0, 1, 1});
  second.Draw();
  first.Draw();
  EXPECT_FLOAT_EQ(View().GetFogEnd(), 20.0f);
  EXPECT_EQ(View().GetFogColour(), 0xFFFF0000u);

  std::unique_ptr<Environment> loaded = RoundTrip(second);
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->IsFogEnabled());
  EXPECT_EQ(Save(*loaded), Save(second));
}

}  // namespace
}  // namespace tge::test

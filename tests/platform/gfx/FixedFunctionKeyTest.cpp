// Draws whose states differ only where it cannot show share a program;
// every choice that shows gets one of its own.
#include "platform/gfx/FixedFunctionKey.h"

#include <gtest/gtest.h>

#include <functional>

namespace tge::gfx {
namespace {

// Checks which state changes alter the program key that KeyOf builds from DeviceStates and a
// DrawContext. A KeyCase pairs a label with a change. KeyChanges applies that change to copies of
// the fixture's baseline and compares the two keys, so every case starts from the same states.
// SetUp builds the baseline: the 64 by 64 defaults, lighting off, the vertex format its inline
// comment describes, and a kind-1 texture on stage 0. One test lists changes that must leave the
// key equal, the other lists changes that must alter it.
struct KeyCase {
  const char* what;
  std::function<void(DeviceStates&, DrawContext&)> change;
};

class FixedFunctionKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    states.SetDefaults(64, 64);
    states.render[kRsLighting] = 0;
    context.fvf = 0x142;  // position, diffuse, one set of two coordinates
    context.textureKinds[0] = 1;
  }
  // Both keys come from one baseline, so any difference can only come from the case's change.
  bool KeyChanges(const KeyCase& c) {
    DeviceStates changedStates = states;
    DrawContext changedContext = context;
    c.change(changedStates, changedContext);
    return !(KeyOf(changedStates, changedContext) == KeyOf(states, context));
  }

  DeviceStates states;
  DrawContext context;
};

TEST_F(FixedFunctionKeyTest, ChoicesThatCannotShowLeaveTheKey) {
  const KeyCase cases[] = {
      {"a stage after the first disabled one",
       [](DeviceStates& s, DrawContext& c) {
         // Stage 1 keeps its default from SetDefaults, so stage 2 lies past the stage the label
         // calls disabled, even with a texture kind and coordinate index of its own.
         s.stage[2][kTssColorOp] = kTopModulate;
         s.stage[2][kTssTexCoordIndex] = 1;
         c.textureKinds[2] = 1;
       }},
      {"a light without lighting", [](DeviceStates& s, DrawContext&) {
         s.render[kRsLighting] = 0;
         s.lightEnabled[3] = true;
         s.lights[3].type = kLightPoint;
       }},
      {"the alpha function without the test", [](DeviceStates& s, DrawContext&) { s.render[kRsAlphaFunc] = kCmpLess; }},
      {"range fog without fog", [](DeviceStates& s, DrawContext&) { s.render[kRsRangeFogEnable] = 1; }},
      {"a fog colour", [](DeviceStates& s, DrawContext&) { s.render[kRsFogColor] = 0xFF123456; }},
      {"the alpha reference", [](DeviceStates& s, DrawContext&) { s.render[kRsAlphaRef] = 0x40; }},
  };
  // The label in the failure message names the case that broke.
  for (const KeyCase& c : cases) EXPECT_FALSE(KeyChanges(c)) << c.what;
}

TEST_F(FixedFunctionKeyTest, ChoicesThatShowChangeTheKey) {
  const KeyCase cases[] = {
      {"a second stage", [](DeviceStates& s, DrawContext&) { s.stage[1][kTssColorOp] = kTopModulate; }},
      {"a cube texture", [](DeviceStates&, DrawContext& c) { c.textureKinds[0] = 2; }},
      {"fog", [](DeviceStates& s, DrawContext&) {
         s.render[kRsFogEnable] = 1;
         s.render[kRsFogVertexMode] = kFogLinear;
       }},
      {"the alpha test", [](DeviceStates& s, DrawContext&) { s.render[kRsAlphaTestEnable] = 1; }},
      {"a light", [](DeviceStates& s, DrawContext&) {
         s.render[kRsLighting] = 1;
         s.lightEnabled[0] = true;
         s.lights[0].type = kLightDirectional;
       }},
      {"pretransformed vertices", [](DeviceStates&, DrawContext& c) { c.fvf = 0x144; }},
      {"point sprites on points", [](DeviceStates& s, DrawContext& c) {
         s.render[kRsPointSpriteEnable] = 1;
         c.points = true;
       }},
  };
  for (const KeyCase& c : cases) EXPECT_TRUE(KeyChanges(c)) << c.what;
}

}  // namespace
}  // namespace tge::gfx

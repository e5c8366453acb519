#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/object/DataCommands.h"
#include "core/object/Object.h"
#include "core/registry/BaseCommandIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"

namespace tge::test {
namespace {

// What a send from data is checked against is read once for each command,
// and again once the registry changes: a line described after the first
// send holds from the next.
TEST(DataCommandsTest, ChecksFollowALineDescribedAfterTheFirstSend) {
  FreeCommandRegistry();
  RegisterBaseCommands();
  Object box;
  box.SetName("Box");
  const auto send = [&box](float x) {
    EXPECT_EQ(ExecuteDataCommand(box, static_cast<std::uint32_t>(kCommandSetPositionX), &x), 1);
  };
  static constexpr CommandDoc kRanged[] = {{kCommandSetPositionX, "Sets the position's x only.", "units; 0 to 1"}};
  ::testing::internal::CaptureStderr();
  send(5);
  BuildCommandRegistry().Describe(kRanged);
  send(0.5f);
  send(1);
  send(5);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Object \"Box\": SetPositionX 5 is outside 0 to 1; it is kept as it is\n");
  FreeCommandRegistry();
}

// A value is let through on numbers alone only when it surely lies within:
// at a bound, at an "above" bound's number, NaN and the infinities each give
// what the whole reading gives. (A bound read from another property is
// ScriptMistakesTest's Slider.)
TEST(DataCommandsTest, ValuesAtTheEdgesOfARangeAreSaidAsTheLineReadsThem) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  struct Case {
    const char* range;
    float value;
    const char* said;  // the line's end, or empty for nothing said
  };
  const Case cases[] = {
      {"units; 0 to 1", 0, ""},
      {"units; 0 to 1", 1, ""},
      {"units; 0 to 1", 1.0001f, "is outside 0 to 1; it is kept as it is\n"},
      {"units; 0 to 1", kNaN, "is outside 0 to 1; it is kept as it is\n"},
      {"units; above 0", 0, "0 is outside above 0; it is kept as it is\n"},
      {"units; above 0", 1e-6f, ""},
      {"units; 0 and up", kInfinity, ""},
      {"units; 0 and up", -kInfinity, "is outside 0 and up; it is kept as it is\n"},
      {"units; at most 1", -kInfinity, ""},
  };
  // A mistake is said once for an object's name and command: each case
  // sends to an object of its own name.
  int made = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.range) + " / " + std::to_string(c.value));
    FreeCommandRegistry();
    RegisterBaseCommands();
    const CommandDoc doc[] = {{kCommandSetPositionX, "Sets the position's x only.", c.range}};
    BuildCommandRegistry().Describe(doc);
    Object box;
    const std::string name = "Edge" + std::to_string(made++);
    box.SetName(name);
    float value = c.value;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ExecuteDataCommand(box, static_cast<std::uint32_t>(kCommandSetPositionX), &value), 1);
    const std::string said = ::testing::internal::GetCapturedStderr();
    if (*c.said == '\0') {
      EXPECT_EQ(said, "");
    } else {
      EXPECT_TRUE(said.starts_with("Object \"" + name + "\": SetPositionX ")) << said;
      EXPECT_TRUE(said.ends_with(c.said)) << said;
    }
  }
  FreeCommandRegistry();
}

}  // namespace
}  // namespace tge::test

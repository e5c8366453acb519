#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tge::test

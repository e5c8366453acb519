// The hang guard run on stand-in programs: what they end with passes
// through; one that sleeps for good is ended as hung, with what it
// started; one that loops for good is ended at the wall bound. No case
// waits on the machine's speed: a sleeping program uses no processor time
// however fast the machine, and the window is a second only there.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/support/ProcessTree.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"

namespace tge::test {
namespace {

struct GuardRun {
  int status;
  std::string output;
};

GuardRun RunGuard(const ::tge::testing::TempFolder& folder, const std::string& arguments) {
  const std::string command =
      "cd '" + folder.Path().string() + "' && '" TGE_HANG_GUARD "' " + arguments + " > out.txt 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status));
  return {WEXITSTATUS(status), folder.ReadFile("out.txt")};
}

TEST(HangGuardProgramTest, PassesOnWhatTheProgramEndsWith) {
  ::tge::testing::TempFolder folder;
  struct Case {
    const char* arguments;
    int status;
    const char* said;
  };
  const Case cases[] = {
      {"-- sh -c 'echo said; exit 3'", 3, "said"},
      {"-quiet=600 -least=0.5 -wall=3600 -- true", 0, ""},
      {"-- sh -c 'kill -TERM $$'", 128 + SIGTERM, ""},
      {"-- ./no-such-program", 127, "cannot start ./no-such-program"},
      {"-quiet=x -- true", 125, "-quiet=x is not an option"},
      {"-quiet=1", 125, "usage"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const GuardRun run = RunGuard(folder, c.arguments);
    EXPECT_EQ(run.status, c.status) << run.output;
    EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
  }
}

TEST(HangGuardProgramTest, EndsAProgramThatSleepsForGoodWithWhatItStarted) {
  ::tge::testing::TempFolder folder;
  const GuardRun run = RunGuard(folder, "-quiet=1 -- sh -c 'sleep 3600 & echo $! > started; wait'");
  EXPECT_EQ(run.status, 124) << run.output;
  EXPECT_NE(run.output.find("sh hung: its processes used"), std::string::npos) << run.output;
  // A machine too busy to let the shell start its sleep within the window
  // leaves nothing started to look for.
  const std::string started = folder.ReadFile("started");
  if (!started.empty()) EXPECT_TRUE(WaitFor([&] { return ProcessEnded(std::stoi(started)); }));
}

TEST(HangGuardProgramTest, EndsAProgramThatLoopsForGoodAtTheWallBound) {
  ::tge::testing::TempFolder folder;
  const GuardRun run = RunGuard(folder, "-wall=1 -- sh -c 'while :; do :; done'");
  EXPECT_EQ(run.status, 124) << run.output;
  EXPECT_NE(run.output.find("sh still ran after 1 s"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace tge::test

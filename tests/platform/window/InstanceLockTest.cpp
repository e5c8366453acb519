/*
 * Tests InstanceLock, which lets only one copy of a titled program run on a desktop. The fixture
 * points XDG_RUNTIME_DIR at a per-test temporary folder and saves the display variables so tests
 * can change them freely. The tests make locks and read State(), Error(), FilePath() and the
 * static PathFor(). A lock lasts as long as its object, so a closing brace is how a test frees a
 * title again.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/window/InstanceLock.h"
#include "tests/support/TempFolder.h"

namespace tge::platform {
namespace {

// Each test run gets titles of its own, so parallel runs never collide.
std::string UniqueTitle(const std::string& base) {
  // The process id and the test name together, for example "Lock test 4321
  // SecondLockOnSameTitleIsRefusedUntilFirstEnds", keep titles apart between processes and between
  // tests of one process.
  return base + " " + std::to_string(getpid()) + " " +
         ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

// Every lock file of a test goes into a run-time folder of its own, removed
// with everything in it when the test ends.
class PlatformInstanceLock : public ::testing::Test {
 protected:
  void SetUp() override {
    // Overwrites any value the run had, so every lock file lands in this test's folder; TearDown
    // unsets it rather than restoring it.
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    // An unset variable is saved as an empty string, which OnDisplay later turns back into unset.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
      const char* value = std::getenv(name);
      displays.emplace_back(name, value != nullptr ? value : "");
    }
    // A Wayland session on the machine running the tests would otherwise be part of every display
    // case; tests that want it set it themselves.
    unsetenv("WAYLAND_DISPLAY");
  }
  void TearDown() override {
    unsetenv("XDG_RUNTIME_DIR");
    // Runs the saved pairs through OnDisplay, undoing whatever display values the test left.
    for (const auto& [name, value] : displays) OnDisplay(name, value);
  }

  // An empty value leaves the variable unset.
  static void OnDisplay(const std::string& name, const std::string& value) {
    // A variable that was set but empty cannot be told from an unset one, so it comes back unset.
    if (value.empty()) unsetenv(name.c_str());
    else setenv(name.c_str(), value.c_str(), 1);
  }

  ::tge::testing::TempFolder runtime;
  std::vector<std::pair<std::string, std::string>> displays;
};

TEST_F(PlatformInstanceLock, SecondLockOnSameTitleIsRefusedUntilFirstEnds) {
  const std::string title = UniqueTitle("Lock test");
  {
    InstanceLock first(title);
    // ASSERT stops the test here, because every check after it depends on the first lock being
    // held.
    ASSERT_EQ(first.State(), InstanceLock::Result::kAcquired) << first.Error();
    InstanceLock second(title);
    // The title is held by first in this same process, so a second lock is refused.
    EXPECT_EQ(second.State(), InstanceLock::Result::kHeldElsewhere);
    // A different title is independent of the held one.
    InstanceLock other(title + " other");
    EXPECT_EQ(other.State(), InstanceLock::Result::kAcquired);
  }
  // first, second and other were destroyed at the brace above, so the title can be taken again.
  InstanceLock again(title);
  EXPECT_EQ(again.State(), InstanceLock::Result::kAcquired);
}

// One copy a desktop: the title held on one display is free on another,
// and a screen of the display, or its local transport's name, is the same
// desktop.
TEST_F(PlatformInstanceLock, EachDisplayHoldsItsOwnLock) {
  const std::string title = UniqueTitle("Display");
  OnDisplay("DISPLAY", ":7");
  InstanceLock held(title);
  ASSERT_EQ(held.State(), InstanceLock::Result::kAcquired) << held.Error();
  struct Case {
    const char* display;
    const char* wayland;
    InstanceLock::Result result;
  };
  // Only display number 7 on the local host counts as the held desktop: screen 1 of it (":7.1")
  // and its unix transport name ("unix:7.0") are refused. Display 8, no display, a remote host's
  // display 7, and display 7 with a Wayland display set are all free.
  const Case cases[] = {
      {":8", "", InstanceLock::Result::kAcquired},       {"", "", InstanceLock::Result::kAcquired},
      {"remote:7", "", InstanceLock::Result::kAcquired}, {":7", "wayland-1", InstanceLock::Result::kAcquired},
      {":7", "", InstanceLock::Result::kHeldElsewhere},  {":7.1", "", InstanceLock::Result::kHeldElsewhere},
      {"unix:7.0", "", InstanceLock::Result::kHeldElsewhere},
  };
  for (const Case& c : cases) {
    // Names the display pair in any failure message from this iteration.
    SCOPED_TRACE(std::string(c.display) + " " + c.wayland);
    OnDisplay("DISPLAY", c.display);
    OnDisplay("WAYLAND_DISPLAY", c.wayland);
    // Each lock is released at the end of its iteration, so the cases do not affect each other.
    InstanceLock lock(title);
    EXPECT_EQ(lock.State(), c.result) << lock.Error();
  }
}

TEST_F(PlatformInstanceLock, TitlesThatAreNoFileNamesStayInTheLockFolder) {
  const std::string title = UniqueTitle("../a/b");
  const std::filesystem::path slashes = InstanceLock::PathFor(title);
  // Appending "?" must still give a different file in the same folder, so awkward characters are
  // not all mapped to one name.
  const std::filesystem::path blanks = InstanceLock::PathFor(title + "?");
  EXPECT_NE(slashes, blanks);
  EXPECT_EQ(slashes.parent_path(), blanks.parent_path());
  EXPECT_EQ(slashes.filename().string().find('/'), std::string::npos);
  // An empty title and a single space must not share a lock file.
  EXPECT_NE(InstanceLock::PathFor(""), InstanceLock::PathFor(" "));
  InstanceLock lock(title);
  EXPECT_EQ(lock.State(), InstanceLock::Result::kAcquired) << lock.Error();
}

TEST_F(PlatformInstanceLock, UsesRuntimeFolderAndReportsUnwritableOne) {
  const std::filesystem::path folder = runtime.Path();
  {
    InstanceLock lock(UniqueTitle("Runtime"));
    EXPECT_EQ(lock.FilePath().parent_path(), folder);
    EXPECT_EQ(lock.State(), InstanceLock::Result::kAcquired) << lock.Error();
  }
  // Read and search only, so creating a lock file inside fails.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_exec);
  // Some users, such as root, can write even without the permission bit, so the unwritable case
  // runs only when access confirms it.
  if (access(folder.c_str(), W_OK) != 0) {
    InstanceLock lock(UniqueTitle("Read-only"));
    EXPECT_EQ(lock.State(), InstanceLock::Result::kUnavailable);
    EXPECT_NE(lock.Error().find("cannot open"), std::string::npos);
  }
  // Restores write permission so the folder and its contents can be removed when the test ends.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
}

}  // namespace
}  // namespace tge::platform

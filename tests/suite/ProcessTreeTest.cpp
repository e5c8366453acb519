// The process table as the hang guard reads it: the lines of
// /proc/<pid>/stat, and the tree below a process, from a stand-in table
// and from the machine's own.
#include "tests/support/ProcessTree.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"

namespace tge::test {
namespace {

// A stat line of pid with its parent and the four times, its command as given.
std::string StatLine(int pid, const std::string& command, int parent, int user, int system, int children) {
  return std::to_string(pid) + " (" + command + ") S " + std::to_string(parent) + " 1 1 0 -1 4194560 100 0 0 0 " +
         std::to_string(user) + " " + std::to_string(system) + " " + std::to_string(children) + " 1 20 0 1 0 5 0\n";
}

TEST(ProcessTreeTest, ReadsAStatLineAndRefusesWhatIsNotOne) {
  const auto times = ParseProcessStat(StatLine(42, "a (b) c", 7, 100, 20, 3));
  ASSERT_TRUE(times);
  EXPECT_EQ(times->pid, 42);
  EXPECT_EQ(times->ticks, 100 + 20 + 3 + 1);

  for (const std::string& line : {std::string(), std::string("42 (sh) S 7 1 1 0"), std::string("42 sh S 7 1 1"),
                                  "x" + StatLine(42, "sh", 7, 1, 1, 1).substr(2),
                                  StatLine(42, "sh", 7, -5, 1, 1), StatLine(42, "sh", 7, 1, 1, 1).substr(0, 40)}) {
    EXPECT_FALSE(ParseProcessStat(line)) << line;
  }
}

// A stand-in table: root 10 with children 11 (started by its second
// thread) and 12, 12's child 13, an unrelated 20 and 21 that names no
// process, two processes that name each other (30, 31) as the table of a
// moment when numbers were reused can, and 14 whose stat is not one.
TEST(ProcessTreeTest, TakesTheProcessesBelowTheRootOnly) {
  ::tge::testing::TempFolder proc;
  struct Entry {
    int pid;
    const char* task;
    const char* children;
  };
  const Entry entries[] = {{10, "10", "12 14"}, {10, "15", "11"}, {11, "11", ""}, {12, "12", "13 99"},
                           {13, "13", ""},      {20, "20", "21"}, {30, "30", "31"}, {31, "31", "30"}};
  for (const Entry& e : entries) {
    proc.WriteFile(std::to_string(e.pid) + "/stat", StatLine(e.pid, "p", 1, e.pid, 1, 0));
    proc.WriteFile(std::to_string(e.pid) + "/task/" + e.task + "/children", e.children);
  }
  proc.WriteFile("14/stat", "not a process");

  const auto sum = [](const std::vector<ProcessTimes>& tree) {
    long long ticks = 0;
    for (const ProcessTimes& process : tree) ticks += process.ticks;
    return ticks;
  };
  EXPECT_EQ(sum(ReadProcessTree(10, proc.Path())), (10 + 2) + (11 + 2) + (12 + 2) + (13 + 2));
  EXPECT_EQ(ReadProcessTree(10, proc.Path()).front().pid, 10);
  EXPECT_EQ(ReadProcessTree(13, proc.Path()).size(), 1u);
  EXPECT_TRUE(ReadProcessTree(99, proc.Path()).empty());
  EXPECT_EQ(ReadProcessTree(30, proc.Path()).size(), 2u);
}

TEST(ProcessTreeTest, FindsAChildOfThisProcessAndSeesItEnd) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    pause();
    _exit(0);
  }
  const auto tree = ReadProcessTree(getpid());
  EXPECT_FALSE(ProcessEnded(child));
  kill(child, SIGKILL);
  EXPECT_TRUE(WaitFor([child] { return ProcessEnded(child); })) << "ended, not yet collected";
  waitpid(child, nullptr, 0);
  EXPECT_TRUE(ProcessEnded(child));
  ASSERT_FALSE(tree.empty());
  EXPECT_EQ(tree.front().pid, getpid());
  EXPECT_TRUE(std::any_of(tree.begin(), tree.end(), [&](const ProcessTimes& p) { return p.pid == child; }));
}

}  // namespace
}  // namespace tge::test

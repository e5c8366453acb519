// Scenarios on OpenAL Soft's wave output: writing to a file, whose samples
// a test reads back, or to a full disk, which reports itself disconnected at
// its first mix, as an unplugged headset does (a lost output). OpenAL chooses
// its output once per process, so such a scenario runs in a fresh copy of
// the test program (a death test of the style that starts the program again)
// and never touches the null output of the tests around it.
#pragma once
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"

namespace tge::test {

// The output mixes 16-bit samples into `file`.
inline int RunOnWaveOutput(const std::string& file, const std::function<void()>& scenario) {
  testing::TempFolder folder("wave-output");
  folder.WriteFile("alsoft.conf", "[general]\nsample-type = int16\n[wave]\nfile = " + file + "\n");
  setenv("ALSOFT_DRIVERS", "wave", 1);
  setenv("ALSOFT_CONF", (folder / "alsoft.conf").c_str(), 1);
  // The copy reports no results of its own: its failures go to standard
  // error, which the death test shows.
  ::testing::TestPartResultArray results;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
    // On a thread of its own, so that a hang is reported rather than waited on.
    std::atomic<bool> done = false;
    std::thread run([&] {
      scenario();
      done = true;
    });
    if (!WaitFor([&] { return done.load(); })) {
      std::fprintf(stderr, "the scenario hung\n");
      std::_Exit(2);
    }
    run.join();
  }
  int failures = 0;
  for (int i = 0; i < results.size(); ++i) {
    const ::testing::TestPartResult& result = results.GetTestPartResult(i);
    if (!result.failed()) continue;
    ++failures;
    std::fprintf(stderr, "%s:%d: %s\n", result.file_name() ? result.file_name() : "?", result.line_number(),
                 result.message());
  }
  return failures ? 1 : 0;
}

inline void ExpectOnWaveOutput(const std::string& file, const std::function<void()>& scenario) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunOnWaveOutput(file, scenario)), ::testing::ExitedWithCode(0), "");
}

inline void ExpectOnLostOutput(const std::function<void()>& scenario) { ExpectOnWaveOutput("/dev/full", scenario); }

}  // namespace tge::test

// When the watch of the thread's processor time stops scripts whose
// commands each take milliseconds the work count does not see (an object
// type whose command "Dear(ms)" spins that long): the firing's processor
// time against what the watch allows, 30 s, or 3 s on a clock made ten times
// as fast (the shell's -slowclock=10). The cases:
// - a runaway, "Go" running itself twice and then Dear;
// - a script of 400 statements "this.Dear(29);", 11.6 s of the thread's
//   time: whole under the 30 s, stopped on the clock ten times as fast.
// Each case runs once; it prints the firing's processor time, the watch's
// allowance and the line said. An argument runs only the cases whose names
// hold it. Run from a Release build; the 30 s cases take that long.
#include <time.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/QuietStandardError.h"
#include "core/object/Object.h"
#include "core/object/ObjectRecords.h"
#include "core/registry/ClassIds.h"
#include "core/registry/CommandArgs.h"
#include "core/registry/CommandRegistry.h"
#include "core/script/ProcessorClock.h"
#include "core/script/ScriptInterpreter.h"

namespace {

using namespace tge;

// A class id past the engine's own types.
constexpr int kDearClass = kClassIdCount;
constexpr int kDear = kDearClass * kCommandsPerClass;

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

class DearObject : public Object {
 public:
  DearObject() : Object(kDearClass) {}
  int ExecuteCommand(std::uint32_t id, void* args) override {
    if (id != kDear) return Object::ExecuteCommand(id, args);
    const double end = ThreadSeconds() + CommandArgs(args).Get<std::int32_t>() * 1e-3;
    while (ThreadSeconds() < end) {
    }
    return 1;
  }
};

struct Case {
  std::string name;
  std::string script;
  int scale;
};

std::string Repeated(const std::string& statement, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += statement;
  return text;
}

std::vector<Case> Cases() {
  const std::string runaway = "this.RunScript(Go); this.RunScript(Go); ";
  const std::string fourHundred = Repeated("this.Dear(29); ", 400);
  return {
      {"runaway of Dear(29), -slowclock=10", runaway + "this.Dear(29);", 10},
      {"runaway of Dear(29)", runaway + "this.Dear(29);", 1},
      {"runaway of Dear(2), -slowclock=10", runaway + "this.Dear(2);", 10},
      {"400 x Dear(29), -slowclock=10", fourHundred, 10},
      {"400 x Dear(29)", fourHundred, 1},
  };
}

void Run(const Case& c) {
  DearObject object;
  object.SetUseScript(true);
  object.GetScripts()->push_back({"Go", c.script, FindCommandId(&object, "Go"), 0});
  SetThreadProcessorClockScale(c.scale);
  std::string said;
  double seconds = 0;
  {
    const QuietStandardError quiet;
    const double start = ThreadSeconds();
    object.RunScript("Go", nullptr);
    seconds = ThreadSeconds() - start;
    said = quiet.Said();
  }
  const double allowed = static_cast<double>(kScriptTimeWatch.count()) / c.scale;
  std::printf("%-40s %8.3f s of %6.3f s  said: %s", c.name.c_str(), seconds, allowed,
              said.empty() ? "nothing\n" : said.c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string only = argc > 1 ? argv[1] : "";
  RegisterBaseCommands();
  RegisterCommand(kDear, "Dear", kDearClass, 0, {kValueInt});
  WatchThreadProcessorTime();
  for (const Case& c : Cases()) {
    if (c.name.find(only) == std::string::npos) continue;
    Run(c);
  }
  return 0;
}

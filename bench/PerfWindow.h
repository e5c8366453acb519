// Lets perf record only the part of a case that is timed, not its set-up:
// run the benchmark under
//   mkfifo ctl && TGE_PERF_CONTROL=ctl perf record -D -1 --control fifo:ctl ...
// and each PerfWindow turns recording on while it lives. Without the
// variable it does nothing.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace tge {

class PerfWindow {
 public:
  PerfWindow() { Say("enable\n"); }
  ~PerfWindow() { Say("disable\n"); }
  PerfWindow(const PerfWindow&) = delete;
  PerfWindow& operator=(const PerfWindow&) = delete;

 private:
  static void Say(std::string_view command) {
    static const int control = [] {
      const char* path = std::getenv("TGE_PERF_CONTROL");
      return path != nullptr ? ::open(path, O_WRONLY) : -1;
    }();
    if (control >= 0 && ::write(control, command.data(), command.size()) < 0) return;
  }
};

}  // namespace tge

// tge_hang_guard [-quiet=S] [-least=S] [-wall=S] -- PROGRAM ARGS...
// Runs PROGRAM and ends it with everything it started when it hangs: when
// its processes used less than -least seconds of processor time (1) in the
// last -quiet seconds (300), or when it still runs after -wall seconds (none).
// A busy machine slows a program down but leaves it runnable, so it never
// looks hung here; the wall bound catches a loop that never ends. Exits with
// the program's status, 128 + the signal that ended it, or 124 when it was
// ended as hung (as timeout(1) does). SIGTERM, SIGINT and SIGHUP are passed
// on to the program.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tests/support/HangGuard.h"
#include "tests/support/ProcessTree.h"

namespace tge::test {
namespace {

constexpr int kHungStatus = 124;
constexpr int kUsageStatus = 125;
constexpr int kNotStartedStatus = 127;

struct Options {
  HangLimits limits;
  char** program = nullptr;
};

bool ParseLimit(std::string_view argument, std::string_view name, double& value) {
  if (!argument.starts_with(name)) return false;
  const std::string text(argument.substr(name.size()));
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return !text.empty() && *end == '\0' && value >= 0;
}

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--") {
      options.program = i + 1 < argc ? argv + i + 1 : nullptr;
      return options.program != nullptr;
    }
    if (!ParseLimit(argument, "-quiet=", options.limits.quietSeconds) &&
        !ParseLimit(argument, "-least=", options.limits.leastProcessorSeconds) &&
        !ParseLimit(argument, "-wall=", options.limits.wallSeconds)) {
      std::fprintf(stderr, "tge_hang_guard: %s is not an option\n", argv[i]);
      return false;
    }
  }
  return false;
}

pid_t Start(char** program, const sigset_t& unblocked) {
  const pid_t pid = fork();
  if (pid == 0) {
    sigprocmask(SIG_SETMASK, &unblocked, nullptr);
    execvp(program[0], program);
    std::fprintf(stderr, "tge_hang_guard: cannot start %s\n", program[0]);
    _exit(kNotStartedStatus);
  }
  return pid;
}

double TreeProcessorSeconds(pid_t root) {
  static const double ticksPerSecond = static_cast<double>(sysconf(_SC_CLK_TCK));
  long long ticks = 0;
  for (const ProcessTimes& process : ReadProcessTree(root)) ticks += process.ticks;
  return ticks / ticksPerSecond;
}

int EndHung(pid_t root, const char* program, HangGuard::Verdict verdict, const HangGuard& guard,
            const HangLimits& limits) {
  if (verdict == HangGuard::Verdict::kQuiet) {
    std::fprintf(stderr,
                 "tge_hang_guard: %s hung: its processes used %.2f s of processor time in the last %g s, "
                 "under the %g s a running program uses however busy the machine\n",
                 program, guard.RecentProcessorSeconds(), limits.quietSeconds, limits.leastProcessorSeconds);
  } else {
    std::fprintf(stderr, "tge_hang_guard: %s still ran after %g s\n", program, limits.wallSeconds);
  }
  for (const ProcessTimes& process : ReadProcessTree(root)) kill(process.pid, SIGKILL);
  waitpid(root, nullptr, 0);
  return kHungStatus;
}

// Often enough to judge the shortest limit, rarely enough that reading the
// process table costs next to nothing beside a starved test. The program's
// end wakes the guard at once whatever the period.
timespec SamplePeriod(const HangLimits& limits) {
  const double shortest =
      limits.wallSeconds > 0 ? std::min(limits.quietSeconds, limits.wallSeconds) : limits.quietSeconds;
  const double period = std::clamp(shortest / 30, 0.01, 10.0);
  const auto whole = static_cast<time_t>(period);
  return {whole, static_cast<long>((period - whole) * 1e9)};
}

int StatusOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + WTERMSIG(status);
}

int Guard(const Options& options) {
  sigset_t handled;
  sigemptyset(&handled);
  for (const int signal : {SIGCHLD, SIGTERM, SIGINT, SIGHUP}) sigaddset(&handled, signal);
  sigset_t previous;
  sigprocmask(SIG_BLOCK, &handled, &previous);
  const pid_t child = Start(options.program, previous);
  if (child < 0) return kNotStartedStatus;

  const HangLimits& limits = options.limits;
  HangGuard guard(limits);
  const auto start = std::chrono::steady_clock::now();
  const timespec wait = SamplePeriod(limits);
  for (;;) {
    const int signal = sigtimedwait(&handled, nullptr, &wait);
    if (signal == SIGTERM || signal == SIGINT || signal == SIGHUP) kill(child, signal);
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) return StatusOf(status);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const HangGuard::Verdict verdict = guard.Observe(wall, TreeProcessorSeconds(child));
    if (verdict != HangGuard::Verdict::kRunning) {
      return EndHung(child, options.program[0], verdict, guard, limits);
    }
  }
}

}  // namespace
}  // namespace tge::test

int main(int argc, char** argv) {
  tge::test::Options options;
  if (!tge::test::ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: tge_hang_guard [-quiet=S] [-least=S] [-wall=S] -- PROGRAM ARGS...\n");
    return tge::test::kUsageStatus;
  }
  return tge::test::Guard(options);
}

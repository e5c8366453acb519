// Runs a benchmark case in a child process of its own (a fork), so that one
// case's peak resident set is not the next one's floor. The child fills a
// plain report and hands it back through a pipe; its standard error is
// closed, so what the case says stays out of the benchmark's table. A child
// that fails hands back an empty report.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <type_traits>

namespace tge {

template <class Report, class Run>
Report RunForked(Run&& run) {
  static_assert(std::is_trivially_copyable_v<Report>);
  int ends[2];
  Report report{};
  if (pipe(ends) != 0) return report;
  if (fork() == 0) {
    close(ends[0]);
    std::fclose(stderr);
    run(report);
    if (write(ends[1], &report, sizeof report) != sizeof report) _exit(2);
    _exit(0);
  }
  close(ends[1]);
  if (read(ends[0], &report, sizeof report) != sizeof report) report = {};
  close(ends[0]);
  int status = 0;
  wait(&status);
  return report;
}

}  // namespace tge

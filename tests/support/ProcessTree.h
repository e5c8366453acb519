// The processor time a process and everything it started have used, read
// from the kernel's process table (/proc, or a folder laid out like it): the
// hang guard's measure of whether a program still makes progress.
#pragma once
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace tge::test {

struct ProcessTimes {
  pid_t pid = 0;
  // Clock ticks of user and system time, its own and its collected children's.
  long long ticks = 0;
};

// The times in one /proc/<pid>/stat line; none when the line is not one.
std::optional<ProcessTimes> ParseProcessStat(std::string_view line);

// Gone, or ended and not yet collected by whoever adopted it.
bool ProcessEnded(pid_t pid, const std::filesystem::path& proc = "/proc");

// root and every process below it, as the table in proc lists them now
// (each thread's task/<tid>/children), root first.
std::vector<ProcessTimes> ReadProcessTree(pid_t root, const std::filesystem::path& proc = "/proc");

}  // namespace tge::test

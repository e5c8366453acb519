// A field of the process's status in KiB ("VmRSS:", "VmHWM:"), 0 when it
// is missing: what a benchmark of memory reads of its resident set.
#pragma once
#include <fstream>
#include <string>
#include <string_view>

namespace tge {

inline long ProcessStatusKb(std::string_view field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, field.size(), field) == 0) return std::stol(line.substr(field.size() + 1));
  }
  return 0;
}

}  // namespace tge

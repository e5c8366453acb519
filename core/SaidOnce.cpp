#include "core/SaidOnce.h"

#include <cstdio>
#include <functional>
#include <unordered_set>

namespace tge {

bool SayOnce(const std::string& line) {
  static std::unordered_set<std::size_t> said;
  if (said.size() >= kMaxSaidLines || !said.insert(std::hash<std::string>{}(line)).second) return false;
  std::fputs(line.c_str(), stderr);
  if (said.size() == kMaxSaidLines) std::fputs("Further warnings are not shown\n", stderr);
  return true;
}

}  // namespace tge

#include "core/SaidOnce.h"

#include <cstdio>
#include <functional>

namespace tge {

bool SaidOnce::Say(const std::string& line) {
  if (said_.size() >= limit_ || !said_.insert(std::hash<std::string>{}(line)).second) return false;
  std::fputs(line.c_str(), stderr);
  if (said_.size() == limit_) std::fputs(restNotShown_, stderr);
  return true;
}

bool SayOnce(const std::string& line) {
  static SaidOnce warnings(kMaxSaidLines, "Further warnings are not shown\n");
  return warnings.Say(line);
}

}  // namespace tge

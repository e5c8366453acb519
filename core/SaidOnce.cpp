#include "core/SaidOnce.h"

#include <cstdio>
#include <functional>

namespace tge {

bool SaidOnce::Say(const std::string& line) { return Say(line, line); }

bool SaidOnce::Say(const std::string& line, std::string_view key) {
  if (said_.size() >= limit_ || !said_.insert(std::hash<std::string_view>{}(key)).second) return false;
  std::fputs(line.c_str(), stderr);
  if (said_.size() == limit_) std::fputs(restNotShown_, stderr);
  return true;
}

namespace {

SaidOnce& Warnings() {
  static SaidOnce warnings(kMaxSaidLines, "Further warnings are not shown\n");
  return warnings;
}

}  // namespace

bool SayOnce(const std::string& line) { return Warnings().Say(line); }

bool SayOnce(const std::string& line, std::string_view key) { return Warnings().Say(line, key); }

}  // namespace tge

/*
 * Keeps only the hashes of said lines or keys, in one set whose size also counts the lines against
 * the limit.
 */
#include "core/SaidOnce.h"

#include <cstdio>
#include <functional>

namespace tge {

bool SaidOnce::Say(const std::string& line, std::string_view key) {
  const std::size_t hash = std::hash<std::string_view>{}(key.empty() ? std::string_view(line) : key);
  if (said_.size() >= limit_ || !said_.insert(hash).second) return false;
  std::fputs(line.c_str(), stderr);
  // Follows only the line that fills the set, because every later call stops at the size check
  // above.
  if (said_.size() == limit_) std::fputs(restNotShown_, stderr);
  return true;
}

bool SayOnce(const std::string& line, std::string_view key) {
  static SaidOnce warnings(kMaxSaidLines, "Further warnings are not shown\n");
  return warnings.Say(line, key);
}

}  // namespace tge

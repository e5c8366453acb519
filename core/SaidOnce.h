// Lines a game's author reads on standard error, each distinct line said
// once in a run however often its cause recurs (a script that fails every
// frame), and no more than a limit of lines in all: the last is followed by
// a line saying that the rest are not shown.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>

namespace tge {

class SaidOnce {
 public:
  SaidOnce(std::size_t limit, const char* restNotShown) : limit_(limit), restNotShown_(restNotShown) {}

  // line ends with its own '\n'. False when it was said before or the limit
  // has been reached. A line with a key is said once for its key instead:
  // a key has no '\n' at its end, so it never stands for a line.
  bool Say(const std::string& line, std::string_view key = {});

 private:
  std::size_t limit_;
  const char* restNotShown_;
  std::unordered_set<std::size_t> said_;
};

inline constexpr std::size_t kMaxSaidLines = 1000;

// The engine's warnings: at most kMaxSaidLines.
bool SayOnce(const std::string& line, std::string_view key = {});

}  // namespace tge

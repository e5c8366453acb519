// Warnings a game's author reads on standard error, each distinct line said
// once in a run however often its cause recurs (a script that fails every
// frame), and no more than kMaxSaidLines lines in all.
#pragma once
#include <cstddef>
#include <string>

namespace tge {

inline constexpr std::size_t kMaxSaidLines = 1000;

// line ends with its own '\n'. False when it was said before or the limit
// has been reached.
bool SayOnce(const std::string& line);

}  // namespace tge

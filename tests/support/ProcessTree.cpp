#include "tests/support/ProcessTree.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <sstream>
#include <string>

namespace tge::test {
namespace {

// Fields after the command's closing parenthesis, counted from the state
// (field 3 of proc(5)): user, system and the collected children's user and
// system time.
constexpr int kFirstTimeField = 11;
constexpr int kTimeFields = 4;

bool ParseNumber(std::string_view text, long long& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= 0;
}

// The file's first bytes, as many as a stat line or a thread's list of
// children has; empty when it cannot be read, as when its process has just
// ended.
std::string ReadStatLine(const std::filesystem::path& file) {
  std::string line(4096, '\0');
  const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return {};
  const ssize_t read = ::read(descriptor, line.data(), line.size());
  ::close(descriptor);
  line.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
  return line;
}

}  // namespace

std::optional<ProcessTimes> ParseProcessStat(std::string_view line) {
  const std::size_t open = line.find(" (");
  const std::size_t close = line.rfind(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return std::nullopt;
  long long pid = 0;
  if (!ParseNumber(line.substr(0, open), pid) || pid == 0) return std::nullopt;
  ProcessTimes times{static_cast<pid_t>(pid)};
  std::string_view rest = line.substr(close + 1);
  for (int field = 0; field < kFirstTimeField + kTimeFields; ++field) {
    const std::size_t start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos) return std::nullopt;
    rest.remove_prefix(start);
    const std::size_t end = std::min(rest.find_first_of(" \n"), rest.size());
    long long value = 0;
    if (field >= kFirstTimeField) {
      if (!ParseNumber(rest.substr(0, end), value)) return std::nullopt;
      times.ticks += value;
    }
    rest.remove_prefix(end);
  }
  return times;
}

bool ProcessEnded(pid_t pid, const std::filesystem::path& proc) {
  const std::string line = ReadStatLine(proc / std::to_string(pid) / "stat");
  const std::size_t close = line.rfind(')');
  return close == std::string::npos || close + 2 >= line.size() || line[close + 2] == 'Z';
}

std::vector<ProcessTimes> ReadProcessTree(pid_t root, const std::filesystem::path& proc) {
  std::vector<ProcessTimes> tree;
  std::vector<pid_t> pending{root};
  // Each process once: a table read while numbers are reused may hold a loop.
  const auto taken = [&tree](pid_t pid) {
    return std::any_of(tree.begin(), tree.end(), [pid](const ProcessTimes& p) { return p.pid == pid; });
  };
  while (!pending.empty()) {
    const pid_t pid = pending.back();
    pending.pop_back();
    const std::filesystem::path folder = proc / std::to_string(pid);
    const auto times = taken(pid) ? std::nullopt : ParseProcessStat(ReadStatLine(folder / "stat"));
    if (!times) continue;  // seen, or ended since its parent listed it
    tree.push_back(*times);
    // Each thread lists the children it started.
    std::error_code error;
    for (std::filesystem::directory_iterator task(folder / "task", error), end; !error && task != end;
         task.increment(error)) {
      std::istringstream children(ReadStatLine(task->path() / "children"));
      for (long long child = 0; children >> child;) pending.push_back(static_cast<pid_t>(child));
    }
  }
  return tree;
}

}  // namespace tge::test

// What a hostile file can cost one loader: linked with one fuzz target's
// entry point (tests/fuzz/fuzz_<name>.cpp), it feeds that loader every seed
// of a folder and variations of each, each in a child process of its own
// with a time limit, and prints the costliest in time and in peak memory
// (the rise of the resident set over its level before the load). What the
// empty input costs (the loader's set-up) is taken off.
//
// The variations are the changes a hostile writer would try on sizes and
// counts, in a file of 64 KB so that counts checked against the file's size
// may claim all of it: the seed padded with zeros to 64 KB, the seed
// repeated to 64 KB, and the padded seed with each 32-bit word of its first
// kMutatedBytes set in turn to one of a few large values. A new costliest
// input is measured twice more and keeps its lowest figures, so that a busy
// machine's hiccup is not taken for a cost. Extra inputs (files made by the
// engine's own writer) may be named after the folder.
//
//   HostileFileDriver-<name> SEED_FOLDER [FILE...]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

constexpr std::size_t kBudgetBytes = 64 * 1024;
constexpr std::size_t kMutatedBytes = 512;
constexpr unsigned kTimeLimitSeconds = 20;
constexpr std::uint32_t kLargeValues[] = {0x7FFFFFFF, 0xFFFFFFFF, 0x00010000, 0x01000000, 0x0000FFFF, 0x00001000};

struct Cost {
  std::string input;
  std::size_t bytes = 0;
  double seconds = 0;
  long peakKb = 0;
  bool finished = true;

  double SecondsPer64K() const { return seconds * double(kBudgetBytes) / double(std::max<std::size_t>(bytes, 1)); }
  double MbPer64K() const {
    return double(peakKb) / 1024.0 * double(kBudgetBytes) / double(std::max<std::size_t>(bytes, 1));
  }
};

long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::size_t length = std::strlen(field);
  while (std::getline(status, line)) {
    if (line.compare(0, length, field) == 0) return std::stol(line.substr(length + 1));
  }
  return 0;
}

struct Report {
  double seconds = 0;
  long riseKb = 0;
};

// The child resets its peak to what it holds now, loads, and reports the
// time taken and the rise of its peak through the pipe. One that runs out
// of time is reported with the limit.
Cost Measure(const std::string& name, const std::vector<std::uint8_t>& input) {
  int pipeEnds[2];
  Cost cost{name, input.size()};
  if (pipe(pipeEnds) != 0) return cost;
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    alarm(kTimeLimitSeconds);
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = StatusKb("VmRSS:");
    const auto start = std::chrono::steady_clock::now();
    LLVMFuzzerTestOneInput(input.data(), input.size());
    const Report report{std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                        StatusKb("VmHWM:") - before};
    if (write(pipeEnds[1], &report, sizeof report) != sizeof report) _exit(2);
    _exit(0);
  }
  close(pipeEnds[1]);
  Report report{double(kTimeLimitSeconds), 0};
  const bool reported = read(pipeEnds[0], &report, sizeof report) == sizeof report;
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  cost.seconds = report.seconds;
  cost.peakKb = report.riseKb;
  cost.finished = reported && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return cost;
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <class Visit>
void ForEachVariation(const std::string& name, const std::vector<std::uint8_t>& seed, Visit&& visit) {
  if (seed.empty()) return;
  std::vector<std::uint8_t> padded = seed;
  padded.resize(std::max(kBudgetBytes, seed.size()), 0);
  visit(name + " padded", padded);
  std::vector<std::uint8_t> repeated;
  while (repeated.size() + seed.size() <= kBudgetBytes) repeated.insert(repeated.end(), seed.begin(), seed.end());
  if (repeated.size() > seed.size()) visit(name + " repeated", repeated);
  for (std::size_t at = 0; at + 4 <= std::min(seed.size(), kMutatedBytes); ++at) {
    for (const std::uint32_t value : kLargeValues) {
      std::vector<std::uint8_t> changed = padded;
      std::memcpy(changed.data() + at, &value, 4);
      char label[64];
      std::snprintf(label, sizeof label, " @%zu=0x%X", at, value);
      visit(name + label, changed);
    }
  }
}

void Print(const char* what, const Cost& cost) {
  std::printf("%-14s %-48s %7zu B %9.3f s %9.1f MB | per 64 KB: %9.3f s %9.1f MB%s\n", what, cost.input.c_str(),
              cost.bytes, cost.seconds, double(cost.peakKb) / 1024.0, cost.SecondsPer64K(), cost.MbPer64K(),
              cost.finished ? "" : " (did not finish)");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s SEED_FOLDER [FILE...]\n", argv[0]);
    return 1;
  }
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(argv[1])) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  // What any input costs (a loader's fixed set-up) is not the input's.
  const Cost base = Measure("empty", {});
  Cost slowest, largest;
  long inputs = 0;
  const auto measureLess = [&](const std::string& name, const std::vector<std::uint8_t>& input) {
    Cost cost = Measure(name, input);
    cost.seconds = std::max(0.0, cost.seconds - base.seconds);
    cost.peakKb = std::max(0L, cost.peakKb - base.peakKb);
    return cost;
  };
  const auto consider = [&](const std::string& name, const std::vector<std::uint8_t>& input) {
    Cost cost = measureLess(name, input);
    ++inputs;
    const bool slower = slowest.finished && (!cost.finished || cost.SecondsPer64K() > slowest.SecondsPer64K());
    const bool larger = cost.MbPer64K() > largest.MbPer64K();
    for (int again = 0; again < 2 && (slower || larger) && cost.finished; ++again) {
      const Cost other = measureLess(name, input);
      cost.seconds = std::min(cost.seconds, other.seconds);
      cost.peakKb = std::min(cost.peakKb, other.peakKb);
    }
    if (slowest.finished && (!cost.finished || cost.SecondsPer64K() > slowest.SecondsPer64K())) slowest = cost;
    if (cost.MbPer64K() > largest.MbPer64K()) largest = cost;
  };
  for (const auto& path : files) ForEachVariation(path.filename().string(), ReadFile(path), consider);
  for (int i = 2; i < argc; ++i) {
    const std::filesystem::path path(argv[i]);
    const Cost cost = Measure(path.filename().string(), ReadFile(path));
    Print("given", cost);
  }
  std::printf("%ld inputs; the empty input took %.4f s and %.1f MB, taken off below\n", inputs, base.seconds,
              double(base.peakKb) / 1024.0);
  Print("slowest", slowest);
  Print("largest", largest);
  return 0;
}

// Every command and property setter of every object type, sent as a
// runaway with the costliest arguments a statement gives against an object
// of the type filled to the largest sizes of all it holds
// (tests/support/RegistryRunaway.h). One row a command: the firing and the
// frame after it in the thread's processor time, and the growth of the
// resident set and of the heap beside what the memory budget was charged.
// Rows over 0.5 s, or growing past twice their charge and 4 MiB, are
// flagged; each row is said on standard error as it ends, and the table is
// printed worst first at the end.
//
// Each row runs in a child process of its own (a fork) that fills the
// object afresh before the runaway, so that its growth is its own and its
// time is not the copying of pages shared with the parent: a row that
// writes to a whole tree filled before the fork would pay a fault for each
// page it touches (ten times the deletion of 100,000 children), which no
// game pays.
//
//   RegistryRunawayBench [--filter=TEXT] [--scale=F] [--own-only]
//                        [--timeout=S] [--list]
// --filter keeps the rows whose "Class.Command" starts with TEXT, or holds
// it when it starts with a dot (a comma separates several); --scale
// multiplies every fill size (1 is full size); --own-only sends the base
// commands to the plain object alone rather than to every type (1,300 rows
// in place of 10,400); --timeout ends a row's child after S seconds of
// its runaway (default 120); --list prints the rows selected and runs none.
// At --own-only --scale=1 half the table takes about an hour on a shared
// machine (each row's fill is paid again; a VisionGraph's takes minutes).
#include <alloca.h>
#include <malloc.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/ProcessStatus.h"
#include "core/MemoryBudget.h"
#include "core/object/Object.h"
#include "core/registry/CommandRegistry.h"
#include "engine/Engine.h"
#include "objects/gameplay/world/Space.h"
#include "tests/support/NullScene.h"
#include "tests/support/RegistryRunaway.h"

namespace tge {
namespace {

constexpr double kGoalMs = 500;
// What a row may grow besides twice its charge: the pages a frame and the
// nested scripts touch.
constexpr long kGrowthSlack = 4 << 20;

struct Options {
  std::vector<std::string> filters;
  double scale = 1;
  bool baseOnEveryType = true;
  unsigned timeout = 120;
  bool list = false;
};

// What a row's child reports; ended says how the child ended when it did
// not report (a signal, the timeout).
struct Measure {
  double firingMs = 0;
  double frameMs = 0;
  long residentRise = 0;
  long heapRise = 0;
  long charged = 0;
};

struct Row {
  std::string name;
  Measure measure;
  std::string ended;
  double WorstMs() const { return std::max(measure.firingMs, measure.frameMs); }
  bool OverTime() const { return WorstMs() > kGoalMs; }
  bool OverCharge() const {
    const long growth = std::max(measure.residentRise, measure.heapRise);
    return growth > 2 * std::max(measure.charged, 0L) + kGrowthSlack;
  }
};

double ThreadMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

long HeapBytes() {
  const struct mallinfo2 heap = mallinfo2();
  return static_cast<long>(heap.uordblks + heap.hblkhd);
}

long BudgetBytes() { return static_cast<long>(GetMemoryBudget().Used()); }

// In the child: the runaway fired, then a frame; the heap is read after
// each, the resident set's peak and the budget's at the end. Both are peaks:
// a runaway that deletes a large tree and builds anew while the deleted
// objects wait for the frame's end touches fresh pages for what it builds,
// all of it charged, though the budget is lower once the tree has gone.
Measure MeasureRow(NullScene& scene, Object& target, const std::string& statement) {
  AddRunaway(target, statement);
  std::ofstream("/proc/self/clear_refs") << "5";
  const long resident = ProcessStatusKb("VmRSS:") * 1024;
  const long heap = HeapBytes();
  const long budget = BudgetBytes();
  GetMemoryBudget().ResetPeak();
  Measure measure;
  double start = ThreadMs();
  FireRunaway(target);
  measure.firingMs = ThreadMs() - start;
  long heapPeak = HeapBytes();
  start = ThreadMs();
  scene.engine->RunFrame();
  measure.frameMs = ThreadMs() - start;
  heapPeak = std::max(heapPeak, HeapBytes());
  measure.residentRise = ProcessStatusKb("VmHWM:") * 1024 - resident;
  measure.heapRise = heapPeak - heap;
  measure.charged = static_cast<long>(GetMemoryBudget().Peak()) - budget;
  return measure;
}

Row RunRow(NullScene& scene, const RunawayRow& row, const Options& options) {
  Row result{row.Name(), {}, {}};
  int ends[2];
  if (pipe(ends) != 0) return {result.name, {}, "no pipe"};
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    std::fclose(stderr);  // what the stops say stays out of the table
    Object& target = MakeFilledObject(row.classId, *scene.space, FillSizes{}.Scaled(options.scale));
    alarm(options.timeout);
    const Measure measure = MeasureRow(scene, target, row.statement);
    _exit(write(ends[1], &measure, sizeof measure) == sizeof measure ? 0 : 1);
  }
  close(ends[1]);
  const bool reported = read(ends[0], &result.measure, sizeof result.measure) == sizeof result.measure;
  close(ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!reported) {
    result.ended = WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM ? "timeout" : "died";
    if (WIFSIGNALED(status) && WTERMSIG(status) != SIGALRM) result.ended += " signal " + std::to_string(WTERMSIG(status));
  }
  return result;
}

// A filter is the start of "Class.Command" ("Data." selects a class), or,
// starting with a dot, a command of any class (".Copy").
bool Selected(const RunawayRow& row, const Options& options) {
  if (options.filters.empty()) return true;
  const std::string name = row.Name();
  return std::any_of(options.filters.begin(), options.filters.end(), [&name](const std::string& filter) {
    return filter[0] == '.' ? name.find(filter) != std::string::npos : name.compare(0, filter.size(), filter) == 0;
  });
}

// Touches the stack as deep as nested scripts go, so that a row's resident
// growth is what it keeps rather than the stack its runaway nests into.
void TouchStack() {
  constexpr std::size_t kBytes = 7 << 20;
  volatile char* stack = static_cast<volatile char*>(alloca(kBytes));
  for (std::size_t at = 0; at < kBytes; at += 4096) stack[at] = 0;
}

std::string Flags(const Row& row) {
  std::string flags = row.ended;
  if (row.OverTime()) flags += flags.empty() ? "OVER_TIME" : " OVER_TIME";
  if (row.OverCharge()) flags += flags.empty() ? "OVER_CHARGE" : " OVER_CHARGE";
  return flags.empty() ? "-" : flags;
}

void PrintRow(std::FILE* out, const Row& row) {
  const Measure& m = row.measure;
  std::fprintf(out, "%-48s %10.1f %10.1f %12ld %12ld %12ld  %s\n", row.name.c_str(), m.firingMs, m.frameMs,
               m.residentRise, m.heapRise, m.charged, Flags(row).c_str());
  std::fflush(out);
}

void PrintTable(std::vector<Row>& rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    if (a.ended.empty() != b.ended.empty()) return !a.ended.empty();
    if (a.OverCharge() != b.OverCharge() && a.OverTime() == b.OverTime()) return a.OverCharge();
    return a.WorstMs() > b.WorstMs();
  });
  std::printf("%-48s %10s %10s %12s %12s %12s  %s\n", "class.command", "firing_ms", "frame_ms", "resident_B",
              "heap_B", "charged_B", "flags");
  for (const Row& row : rows) PrintRow(stdout, row);
}

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t begin = 0;
  for (std::size_t comma; (comma = text.find(',', begin)) != std::string::npos; begin = comma + 1) {
    parts.push_back(text.substr(begin, comma - begin));
  }
  parts.push_back(text.substr(begin));
  return parts;
}

Options ReadOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const auto value = [&argument](std::string_view flag) {
      return argument.substr(0, flag.size()) == flag ? std::string(argument.substr(flag.size())) : std::string();
    };
    if (!value("--filter=").empty()) options.filters = Split(value("--filter="));
    if (!value("--scale=").empty()) options.scale = std::atof(value("--scale=").c_str());
    if (!value("--timeout=").empty()) options.timeout = static_cast<unsigned>(std::atoi(value("--timeout=").c_str()));
    if (argument == "--own-only") options.baseOnEveryType = false;
    if (argument == "--list") options.list = true;
  }
  return options;
}

int Run(const Options& options) {
  NullScene scene;
  if (!StartNullScene(scene, 1.0f)) return 1;
  PrepareNullSceneFrames(scene);
  TouchStack();
  std::vector<RunawayRow> selected;
  for (RunawayRow& row : RegistryRunawayRows(options.baseOnEveryType)) {
    if (Selected(row, options)) selected.push_back(std::move(row));
  }
  if (options.list) {
    for (const RunawayRow& row : selected) std::printf("%s %s\n", row.Name().c_str(), row.statement.c_str());
    selected.clear();
  }
  std::vector<Row> rows;
  for (const RunawayRow& row : selected) {
    rows.push_back(RunRow(scene, row, options));
    PrintRow(stderr, rows.back());
  }
  if (!options.list) PrintTable(rows);
  ShutdownNullScene();
  return 0;
}

}  // namespace
}  // namespace tge

int main(int argc, char** argv) { return tge::Run(tge::ReadOptions(argc, argv)); }

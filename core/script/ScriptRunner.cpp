// Runs script texts through their compiled steps (CompiledScript.cpp).
// What a run deletes keeps its memory until the run has returned.
//
// Scripts that raise events that run scripts nest as deep as the thread's
// stack allows: a stored script starts only while the stack keeps room below
// it for what its statements call. Scripts that raise themselves in two
// places would take 2^depth runs before they filled any stack, so the work
// under one outermost run is counted too (each run started and each step
// run), against a bound far above what a level's scripts take; once it is
// spent, every run under the outermost one stops at its next step. Under the
// count, a net of processor time (ProcessorClock.h) stops what the count does
// not see: the outermost run, and all outermost runs of a frame together,
// stop at their next step once they have used kScriptTimeNet.
#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/object/Object.h"
#include "core/object/ObjectHooks.h"
#include "core/object/ObjectRecords.h"
#include "core/SaidOnce.h"
#include "core/object/ObjectMistake.h"
#include "core/script/CompiledScript.h"
#include "core/script/ProcessorClock.h"
#include "core/script/ScriptInterpreter.h"
#include "core/script/ScriptWork.h"

namespace tge {
namespace {

// Of a thread's stack, nested scripts leave this share free for what the
// deepest of them calls (a level loading, a progress bar drawn), and never
// less than kMinStackReserve.
constexpr std::size_t kStackReserveShare = 4;
constexpr std::size_t kMinStackReserve = 256 * 1024;
// What a thread whose stack cannot be read is taken to have below the first
// run.
constexpr std::size_t kUnknownStackBytes = 1024 * 1024;
// Compiling a text takes about a step's time for this many characters.
constexpr std::size_t kCompiledCharsPerUnit = 2;

struct StackRoom {
  std::uintptr_t floor = 0;  // no run starts with its frame at or below it
  std::size_t size = 0;      // the thread's stack, in bytes
};

std::uintptr_t FrameAddress() { return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)); }

StackRoom ReadStackRoom() {
  void* low = nullptr;
  std::size_t size = 0;
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
    if (pthread_attr_getstack(&attributes, &low, &size) != 0) size = 0;
    pthread_attr_destroy(&attributes);
  }
  if (size == 0) {
    size = kUnknownStackBytes;
    low = reinterpret_cast<void*>(FrameAddress() - size);
  }
  const std::size_t reserve = std::min(std::max(size / kStackReserveShare, kMinStackReserve), size);
  return {reinterpret_cast<std::uintptr_t>(low) + reserve, size};
}

enum class Bound { kStack, kWork, kTime };

constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kTimeNetNanoseconds =
    std::chrono::duration_cast<std::chrono::nanoseconds>(kScriptTimeNet).count();

// The work left to the outermost run of this thread, and the thread's
// stack, read by its first outermost run: every run checks its frame
// against the floor, which then costs a compare. Each bound is said once
// for each outermost run, the time net of a frame once for the frame.
struct RunState {
  StackRoom stack;
  int depth = 0;
  int scopes = 0;  // ScriptWorkScopes standing
  ScriptWork work;
  long long workBound = kMaxScriptWork;
  bool said[3] = {};
  // Of the frame under way (ScriptFrame): the processor time its outermost
  // runs have used, the start of the one under way, whether the frame's
  // share rather than the run's own sets its deadline, and whether the
  // frame's net has been said.
  bool inFrame = false;
  std::int64_t frameUsed = 0;
  std::int64_t runStart = 0;
  bool frameBound = false;
  bool frameSaid = false;
  // Runs started at depth 0 (TopScriptRun).
  std::uint64_t topRuns = 0;
  // What the scripts of the load under way have used of their own net.
  std::int64_t loadScriptsUsed = 0;
  // Loads under way (LoadedScripts), and the work the outermost of them
  // was given. While one is, runs at depth 0 take the load's work rather
  // than starting afresh.
  int loads = 0;
  long long loadGiven = 0;
};

thread_local RunState state;

struct DepthLevel {
  DepthLevel() { ++state.depth; }
  ~DepthLevel() { --state.depth; }
  DepthLevel(const DepthLevel&) = delete;
  DepthLevel& operator=(const DepthLevel&) = delete;
};

// Work is counted under a script run, a World's tick and a load's scripts.
bool Counting() { return state.depth > 0 || state.scopes > 0 || state.loads > 0; }

// The record's name, or its event id when it has none.
std::string ScriptOrigin(const ObjectScript& script) {
  return script.name.empty() ? "event " + std::to_string(script.eventId) : script.name;
}

std::string Milliseconds(std::chrono::nanoseconds time) {
  return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(time).count());
}

// The time net met: the outermost run's own, or the frame's.
std::string TimeNetMet(std::string_view before) {
  const bool frame = state.frameBound;
  return std::string("stopped before \"").append(before).append("\": ") +
         (frame ? "the scripts of this frame" : "the scripts under one outermost script") + " used " +
         Milliseconds(kScriptTimeNet) + " ms of processor time; " +
         (frame ? "the frame's other scripts are not run" : "the rest is not run");
}

bool TimeNetSaid() { return state.frameBound && std::exchange(state.frameSaid, true); }

// Says why a run is refused (at depth, the run's own) or stopped (at the
// depth it runs at, before the statement given): the first of each bound in
// an outermost run, and a line said before not again (core/SaidOnce.h);
// always false.
bool SayBound(const Object& context, const ObjectScript& script, Bound bound, int depth,
              std::string_view before = {}) {
  bool& said = state.said[static_cast<int>(bound)];
  if (said || (bound == Bound::kTime && TimeNetSaid())) return false;
  said = true;
  std::string what;
  if (bound == Bound::kStack) {
    what = "not run at depth " + std::to_string(depth) + ": scripts nest only as deep as the thread's " +
           std::to_string(state.stack.size / 1024) + " KB stack allows; further runs refused";
  } else if (bound == Bound::kWork) {
    what = "stopped at depth " + std::to_string(depth) + ": the work under one outermost script reached its bound of " +
           std::to_string(state.workBound) + " (scripts, steps and what their commands walk); the rest is not run";
  } else {
    what = TimeNetMet(before);
  }
  SayOnce("Script: \"" + ScriptOrigin(script) + "\" on " + PathOrName(context) + " " + what + "\n");
  return false;
}

// The clock and the deadline of an outermost run starting now: its own net,
// or what is left of the frame's when that is less.
void StartTimeNet() {
  state.work.clock = &ThreadProcessorClock();
  state.work.lookMask = ThreadClockLookMask();
  state.runStart = state.work.clock->load(std::memory_order_relaxed);
  state.work.heldBack = 0;
  const std::int64_t frameLeft = state.inFrame ? kTimeNetNanoseconds - state.frameUsed : kNever;
  state.frameBound = frameLeft < kTimeNetNanoseconds;
  state.work.deadline = state.runStart + std::min(kTimeNetNanoseconds, frameLeft);
  state.work.timeUp = false;
}

std::int64_t ReadNet() { return state.work.clock->load(std::memory_order_relaxed); }

// What an outermost run used counts towards its frame's share.
void EndTimeNet() {
  if (state.inFrame && !Counting() && state.work.clock != nullptr) state.frameUsed += ReadNet() - state.runStart;
}

// The scripts a load raises share a net of their own, over their runs
// alone: the load's reading is the load's, and is under none.
void StartLoadScriptNet() {
  state.runStart = ReadNet();
  state.work.deadline = state.runStart + kTimeNetNanoseconds - state.loadScriptsUsed;
  state.frameBound = false;
}

void EndLoadScriptNet() {
  state.loadScriptsUsed += ReadNet() - state.runStart;
  state.work.deadline = kNever;
}

void StartOutermostRun() {
  state.work.left = state.workBound;
  StartTimeNet();
  std::fill(std::begin(state.said), std::end(state.said), false);
}

// A run the time net stopped is said by the run that met it, before its
// statement; a run refused for it says nothing more.
bool MayRun(const Object& context, const ObjectScript& script) {
  if (!Counting()) StartOutermostRun();
  if (state.stack.size == 0) state.stack = ReadStackRoom();
  if (FrameAddress() <= state.stack.floor) return SayBound(context, script, Bound::kStack, state.depth + 1);
  if (state.work.timeUp) return false;
  if (state.work.left == 0) return SayBound(context, script, Bound::kWork, state.depth + 1);
  --state.work.left;
  return true;
}

}  // namespace

void CompileStoredScript(const ObjectScript& script) {
  if (!script.compiled || script.compiled->GetText() != script.text) {
    script.compiled = CompiledScript::MakeKept(script.text, ScriptOrigin(script));
    script.compiled->ReservePlans();
  }
}

int RunScriptText(Object& context, std::string_view text, Object* sender) {
  const DeletionHold hold;
  // A text is run from code, never from a script, and ends with its text.
  static const ProcessorClock stopped{0};
  ScriptWork unbounded{std::numeric_limits<long long>::max(), kNever, &stopped};
  CompiledScript(text).Run(context, sender, unbounded);
  return 1;
}

namespace {

// The run's own part of RunStoredScript.
int RunCounted(Object& context, const ObjectScript& script, Object* sender) {
  if (!MayRun(context, script)) return 0;
  if (script.text.empty()) return 1;
  // The hold keeps the compiled text alive while the script changes or
  // frees its own record.
  CompileStoredScript(script);
  CompiledScript& compiled = *script.compiled;
  const CompiledScript::RunHold held(compiled);
  if (state.depth == 0) ++state.topRuns;
  const DepthLevel level;
  const DeletionHold hold;
  const CompiledScript::RunEnd end = compiled.Run(context, sender, state.work);
  if (end.stopped) SayBound(context, script, state.work.timeUp ? Bound::kTime : Bound::kWork, state.depth, end.before);
  return 1;
}

}  // namespace

int RunStoredScript(Object& context, const ObjectScript& script, Object* sender) {
  const bool raisedByLoad = state.loads > 0 && state.depth == 0;
  if (raisedByLoad) StartLoadScriptNet();
  const int ran = RunCounted(context, script, sender);
  if (raisedByLoad) {
    EndLoadScriptNet();
  } else {
    EndTimeNet();
  }
  return ran;
}

ScriptWorkScope::ScriptWorkScope() {
  if (!Counting()) StartOutermostRun();
  ++state.scopes;
}

ScriptWorkScope::~ScriptWorkScope() {
  --state.scopes;
  EndTimeNet();
}

bool ScriptWorkScope::Charge(long long units) {
  const bool enough = !state.work.Spent() && state.work.left >= units;
  ChargeScriptWork(units);
  return enough;
}

bool ScriptWorkScope::TimeUp() const { return state.work.timeUp; }

void ChargeScriptWork(long long units) {
  if (Counting()) state.work.left = units < state.work.left ? state.work.left - units : 0;
}

bool ScriptWorkSpent() { return Counting() && state.work.Spent(); }

std::uint64_t TopScriptRun() { return state.depth > 0 ? state.topRuns : 0; }

ScriptFrame::ScriptFrame() {
  state.inFrame = true;
  state.frameUsed = 0;
  state.frameSaid = false;
}

ScriptFrame::~ScriptFrame() { state.inFrame = false; }

LoadedScripts::LoadedScripts() : nested_(state.loads > 0) {
  ++state.loads;
  if (nested_) return;
  savedLeft_ = state.depth > 0 || state.scopes > 0 ? state.work.left : -1;
  savedSaid_ = state.said[static_cast<int>(Bound::kWork)];
  state.loadGiven = state.work.left = state.workBound;
  state.said[static_cast<int>(Bound::kWork)] = false;
  // The load's time is under no net; its scripts' runs have one of their
  // own (StartLoadScriptNet).
  state.work.clock = &ThreadProcessorClock();
  state.work.lookMask = ThreadClockLookMask();
  savedNet_ = {state.work.deadline, ReadNet(), state.work.timeUp, state.frameBound};
  state.work.deadline = kNever;
  state.work.timeUp = false;
  state.work.heldBack = 0;
  state.loadScriptsUsed = 0;
  // Started from code, the load is an outermost run of its own.
  if (savedLeft_ < 0) state.said[static_cast<int>(Bound::kStack)] = state.said[static_cast<int>(Bound::kTime)] = false;
}

// The script that started the load goes on under its own net, which the
// load's time does not use up, nor the frame's share.
LoadedScripts::~LoadedScripts() {
  --state.loads;
  if (nested_) return;
  // The load's line, when it said one, stands for the whole firing.
  state.said[static_cast<int>(Bound::kWork)] |= savedSaid_;
  if (savedLeft_ < 0) return;
  const std::int64_t took = ReadNet() - savedNet_.start;
  state.work.deadline = savedNet_.deadline == kNever ? kNever : savedNet_.deadline + took;
  state.runStart += took;
  const long long loadLeft = state.work.left + state.work.heldBack;
  state.work.timeUp = savedNet_.timeUp;
  state.frameBound = savedNet_.frameBound;
  state.work.left = savedLeft_ - std::min(savedLeft_, state.loadGiven - loadLeft);
  state.work.heldBack = 0;
  if (state.work.timeUp) std::swap(state.work.left, state.work.heldBack);
}

// Compiling is charged to the load, which may hold texts of any length; a
// script's own commands change texts no longer than their arguments.
void CountLoadedScript(const ObjectScript& script) {
  if (!script.compiled) return;
  const auto compiling = static_cast<long long>(script.text.size() / kCompiledCharsPerUnit);
  if (state.loads == 1) {
    const long long units = 1 + static_cast<long long>(script.compiled->GetStepCount()) + compiling;
    state.loadGiven += units;
    state.work.left += units;
  }
  ChargeScriptWork(compiling);
}

long long SetScriptWorkBound(long long bound) {
  const long long previous = state.workBound;
  state.workBound = bound;
  return previous;
}

}  // namespace tge

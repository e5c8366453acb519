// Runs script texts through their compiled steps (CompiledScript.cpp).
// What a run deletes keeps its memory until the run has returned.
//
// Scripts that raise events that run scripts nest as deep as the thread's
// stack allows: a stored script starts only while the stack keeps room below
// it for what its statements call. Scripts that raise themselves in two
// places would take 2^depth runs before they filled any stack, so the runs
// under one outermost run are counted too, against a bound far above what a
// level's scripts take.
#include <pthread.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "core/Object.h"
#include "core/ObjectHooks.h"
#include "core/ObjectRecords.h"
#include "core/script/CompiledScript.h"
#include "core/script/ScriptInterpreter.h"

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

// The runs under the outermost run of this thread, and the thread's stack,
// read by its first outermost run: every run checks its frame against the
// floor, which then costs a compare.
struct RunState {
  StackRoom stack;
  int depth = 0;
  long long runs = 0;
  long long runBound = kMaxNestedScriptRuns;
  bool refusalSaid = false;
};

thread_local RunState state;

struct DepthLevel {
  DepthLevel() { ++state.depth; }
  ~DepthLevel() { --state.depth; }
  DepthLevel(const DepthLevel&) = delete;
  DepthLevel& operator=(const DepthLevel&) = delete;
};

// The record's name, or its event id when it has none.
std::string ScriptOrigin(const ObjectScript& script) {
  return script.name.empty() ? "event " + std::to_string(script.eventId) : script.name;
}

enum class Bound { kStack, kRuns };

// Says why a run is refused, once for each outermost run.
bool Refuse(const Object& context, const ObjectScript& script, Bound bound) {
  if (state.refusalSaid) return false;
  state.refusalSaid = true;
  const std::string why =
      bound == Bound::kStack
          ? "scripts nest only as deep as the thread's " + std::to_string(state.stack.size / 1024) +
                " KB stack allows"
          : "the bound of " + std::to_string(state.runBound) + " runs under one outermost script is reached";
  std::fprintf(stderr, "Script: \"%s\" on %s not run at depth %d: %s; further runs refused\n",
               ScriptOrigin(script).c_str(), context.GetTreePath().c_str(), state.depth + 1, why.c_str());
  return false;
}

bool MayRun(const Object& context, const ObjectScript& script) {
  if (state.depth == 0) {
    state.runs = 0;
    state.refusalSaid = false;
    if (state.stack.size == 0) state.stack = ReadStackRoom();
  }
  if (FrameAddress() <= state.stack.floor) return Refuse(context, script, Bound::kStack);
  if (state.runs >= state.runBound) return Refuse(context, script, Bound::kRuns);
  ++state.runs;
  return true;
}

}  // namespace

void CompileStoredScript(const ObjectScript& script) {
  if (!script.compiled || script.compiled->GetText() != script.text) {
    script.compiled = std::make_shared<CompiledScript>(script.text, ScriptOrigin(script));
    script.compiled->ReservePlans();
  }
}

int RunScriptText(Object& context, std::string_view text, Object* sender) {
  const DeletionHold hold;
  CompiledScript(text).Run(context, sender);
  return 1;
}

int RunStoredScript(Object& context, const ObjectScript& script, Object* sender) {
  if (!MayRun(context, script)) return 0;
  if (script.text.empty()) return 1;
  // The copy of the pointer keeps the compiled text alive while the script
  // changes or frees its own record.
  CompileStoredScript(script);
  const std::shared_ptr<CompiledScript> compiled = script.compiled;
  const DepthLevel level;
  const DeletionHold hold;
  compiled->Run(context, sender);
  return 1;
}

long long SetNestedScriptRunBound(long long bound) {
  const long long previous = state.runBound;
  state.runBound = bound;
  return previous;
}

}  // namespace tge

// A script text read once into steps: statements with their path and
// command part, conditions with their operands, and the blocks they run.
// Which step follows a statement depends on whether its path names an
// object when it runs (the next ';' is looked for from the '.' or from the
// statement's start), so a statement keeps both; everything else the text
// decides is decided here, once. Paths, getters and commands still resolve
// at every run, since the tree changes between runs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/object/StampedText.h"
#include "core/script/ScriptWork.h"

namespace tge {

class Object;

class CompiledScript {
 public:
  // origin names the text where a failure is said: the event of a stored
  // script, or nothing for a text run directly. The steps are the text's
  // own.
  explicit CompiledScript(std::string_view text, std::string origin = {});
  ~CompiledScript();
  CompiledScript(const CompiledScript&) = delete;
  CompiledScript& operator=(const CompiledScript&) = delete;

  std::string_view GetText() const;
  const std::string& GetOrigin() const { return origin_; }
  std::size_t GetStepCount() const;
  // Whether the two run the same steps, read once from the same text.
  bool SharesSteps(const CompiledScript& other) const { return steps_ == other.steps_; }
  // How a run ended: by itself, or stopped because the work was spent,
  // before the statement or condition given.
  struct RunEnd {
    bool stopped = false;
    std::string_view before;
  };
  // Runs the steps with context as "this" and sender as "local"; the caller
  // holds deletions back. A statement that fails is said on standard error
  // the first time it fails under this origin. Each step takes a unit of
  // work, which is shared by every run under one outermost run.
  RunEnd Run(Object& context, Object* sender, ScriptWork& work);
  // Reads text and runs it once as Run does, its steps its own and gone
  // with the run: a text run once from code shares nothing and allocates
  // only what reading it takes.
  static void RunOnce(std::string_view text, Object& context, Object* sender, ScriptWork& work);

  // A text kept by script records. Its steps are read once for every
  // record of the same text on the thread, however many hold it (a level
  // of like objects, copies, pools), and charged once to the memory budget
  // while any holds them; they change no more once read, but for what a
  // statement keeps of its last target's class. What differs between
  // records (the origin, the statements said) is the kept script's own.
  // The record's text holds the steps' copy of its characters from then on.
  //
  // Records may share a kept script too. A script may change or free its
  // own record while it runs: the last record to let go frees it only once
  // no run of it is under way. A run holds it with a RunHold, a plain
  // count, where a copy of the shared pointer would cost an atomic
  // operation at each run once a second thread exists.
  static std::shared_ptr<CompiledScript> MakeKept(const StampedText& text, std::string origin);
  class RunHold {
   public:
    explicit RunHold(CompiledScript& script) : script_(script) { ++script_.runs_; }
    ~RunHold() {
      if (--script_.runs_ == 0 && script_.letGo_) delete &script_;
    }
    RunHold(const RunHold&) = delete;
    RunHold& operator=(const RunHold&) = delete;

   private:
    CompiledScript& script_;
  };

 private:
  class Steps;
  class Compiler;
  class Runner;

  CompiledScript(std::shared_ptr<Steps> steps, std::string origin);

  std::shared_ptr<Steps> steps_;
  std::string origin_;
  // The steps whose failure has been said, a bit each; empty until one is.
  std::vector<std::uint64_t> said_;
  // Runs under way (RunHold), and whether the records have let go.
  int runs_ = 0;
  bool letGo_ = false;
};

}  // namespace tge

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

#include "core/script/ScriptCondition.h"
#include "core/script/ScriptStatement.h"
#include "core/script/ScriptWork.h"

namespace tge {

class Object;

class CompiledScript {
 public:
  // origin names the text where a failure is said: the event of a stored
  // script, or nothing for a text run directly.
  explicit CompiledScript(std::string_view text, std::string origin = {});
  CompiledScript(const CompiledScript&) = delete;
  CompiledScript& operator=(const CompiledScript&) = delete;

  const std::string& GetText() const { return text_; }
  const std::string& GetOrigin() const { return origin_; }
  std::size_t GetStepCount() const { return steps_.size(); }
  // How a run ended: by itself, or stopped because the work was spent,
  // before the statement or condition given.
  struct RunEnd {
    bool stopped = false;
    std::string_view before;
  };
  // Runs the steps with context as "this" and sender as "local"; the caller
  // holds deletions back. A statement that fails is said on standard error
  // the first time. Each step takes a unit of work, which is shared by every
  // run under one outermost run.
  RunEnd Run(Object& context, Object* sender, ScriptWork& work);
  // Reserves what the statements' first runs would allocate; for texts
  // that are kept and run again.
  void ReservePlans();

  // A text kept by script records, which may share it. A script may change
  // or free its own record while it runs: the last record to let go frees
  // the text only once no run of it is under way. A run holds it with a
  // RunHold, a plain count, where a copy of the shared pointer would cost
  // an atomic operation at each run once a second thread exists.
  static std::shared_ptr<CompiledScript> MakeKept(std::string_view text, std::string origin);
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
  // A step index; kStop ends the chain of steps being run.
  static constexpr int kStop = -1;

  // What follows a condition's outcome: nothing (the run ends), or a block
  // to run first, then the step after.
  struct Branch {
    bool stops = true;
    bool hasBlock = false;
    int block = kStop;
    int next = kStop;
  };

  struct Condition {
    ConditionText text;
    Branch onTrue;
    Branch onFalse;
  };

  // A statement, or a condition (index into conditions_); kept small, since
  // a text may hold a step at almost every character.
  struct Step {
    bool isCondition = false;
    // A statement: the path before its '.', when there is one short enough,
    // and whether it is "this", the context, which needs no look-up.
    bool hasPath = false;
    bool onThis = false;
    // A failure of this statement has been said.
    bool reported = false;
    std::uint32_t begin = 0;      // where the statement starts in the text
    std::uint32_t pathChars = 0;  // a path's characters, from begin
    int index = 0;  // into statements_ or conditions_
    int nextResolved = kStop;
    int nextUnresolved = kStop;
  };

  class Compiler;
  class Runner;

  // The statement's text as far as the ';' that ends it, which is looked
  // for from the '.' when its path named an object.
  std::string_view StatementText(const Step& step, bool resolved) const;
  std::string_view PathOf(const Step& step) const { return std::string_view(text_).substr(step.begin, step.pathChars); }

  std::string text_;
  std::string origin_;
  std::vector<Step> steps_;
  std::vector<CompiledStatement> statements_;
  std::vector<Condition> conditions_;
  int first_ = kStop;
  // Runs under way (RunHold), and whether the records have let go.
  int runs_ = 0;
  bool letGo_ = false;
};

}  // namespace tge

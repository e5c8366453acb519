// Reading a script text into steps and running them. The reading follows
// the language's rules to the character: statements end at the next ';',
// "if" and "else if" open conditions only where a statement could begin
// outside a block, braces are matched by counting when a branch is skipped
// but a block's own text ends at its first '}', and a block holds plain
// statements only. A step is keyed by where it begins and whether it is
// inside a block, so a text of n characters makes at most 2n steps.
#include "core/script/CompiledScript.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/MemoryBudget.h"
#include "core/object/Object.h"
#include "core/object/ObjectAtWork.h"
#include "core/object/StackObjectRef.h"
#include "core/script/ScriptArguments.h"
#include "core/script/ScriptCondition.h"
#include "core/script/ScriptFaults.h"
#include "core/script/ScriptInterpreter.h"
#include "core/script/ScriptStatement.h"
#include "core/script/ScriptText.h"

namespace tge {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

// The longest of the names between a path's '/'s.
std::size_t LongestName(std::string_view path) {
  std::size_t longest = 0;
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    longest = std::max(longest, end - start);
    start = end + 1;
  }
  return longest;
}

// Where the characters the reading looks for stand, found in one pass:
// steps overlap (the statements of many blocks end at one far ';', every part
// of an else chain looks past all the parts after it), so a look-up must not
// cost the distance to its answer. For every position, the next ';' and the
// index of the next '.'; the dots and braces, fewer, by their positions, and
// for each '{' the position after the '}' that closes it. Read again for each
// text, in the room of the last.
class TextMarks {
 public:
  void Read(std::string_view text) {
    for (std::vector<std::size_t>* positions : {&dots_, &opens_, &closes_, &afterMatch_, &open_}) positions->clear();
    // A '}' closes the latest '{' still open.
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
      if (text[pos] == '.') {
        dots_.push_back(pos);
      } else if (text[pos] == '{') {
        open_.push_back(opens_.size());
        opens_.push_back(pos);
        afterMatch_.push_back(kNone);
      } else if (text[pos] == '}') {
        closes_.push_back(pos);
        if (open_.empty()) continue;
        afterMatch_[open_.back()] = pos + 1;
        open_.pop_back();
      }
    }
    for (std::vector<std::size_t>* positions : {&dots_, &opens_, &closes_, &afterMatch_}) positions->push_back(kNone);
    next_.resize(text.size() + 1);
    Next next{kAbsent, static_cast<std::uint32_t>(dots_.size() - 1)};
    next_.back() = next;
    semicolons_ = 0;
    for (std::size_t pos = text.size(); pos-- > 0;) {
      if (text[pos] == '.') --next.dotIndex;
      if (text[pos] == ';') {
        next.semicolon = static_cast<std::uint32_t>(pos);
        ++semicolons_;
      }
      next_[pos] = next;
    }
  }

  // The first ';', '{' or '}' at or after pos; npos without one.
  std::size_t NextSemicolon(std::size_t pos) const {
    const std::uint32_t found = next_[std::min(pos, next_.size() - 1)].semicolon;
    return found == kAbsent ? kNone : found;
  }
  std::size_t NextOpen(std::size_t pos) const { return opens_[FirstFrom(opens_, pos)]; }
  std::size_t NextClose(std::size_t pos) const { return closes_[FirstFrom(closes_, pos)]; }

  // After the '}' that closes the first brace pair from pos; npos without
  // one.
  std::size_t SkipBraces(std::size_t pos) const { return afterMatch_[FirstFrom(opens_, pos)]; }

  // Which of the text's dots is the first at or after pos, Dots() if none;
  // Dot() gives its position, npos for none.
  std::size_t NextDotIndex(std::size_t pos) const { return next_[std::min(pos, next_.size() - 1)].dotIndex; }
  std::size_t Dot(std::size_t index) const { return dots_[index]; }
  // Which of the text's closing braces the one at pos is; Closes() counts
  // them.
  std::size_t CloseIndex(std::size_t pos) const { return FirstFrom(closes_, pos); }
  std::size_t Dots() const { return dots_.size() - 1; }
  std::size_t Closes() const { return closes_.size() - 1; }

  // Steps start at the text's start or after a ';' or a brace; inside
  // blocks and out of them, they seldom start twice at one place.
  std::size_t StepStarts() const { return semicolons_ + opens_.size() + closes_.size() - 1; }

 private:
  static constexpr std::uint32_t kAbsent = UINT32_MAX;
  struct Next {
    std::uint32_t semicolon;
    std::uint32_t dotIndex;
  };

  // The index of the first position at or after pos, into positions with a
  // last entry npos.
  static std::size_t FirstFrom(const std::vector<std::size_t>& positions, std::size_t pos) {
    return static_cast<std::size_t>(std::lower_bound(positions.begin(), positions.end() - 1, pos) - positions.begin());
  }

  std::vector<Next> next_;
  std::size_t semicolons_ = 0;
  std::vector<std::size_t> dots_;
  std::vector<std::size_t> opens_;
  std::vector<std::size_t> closes_;
  std::vector<std::size_t> afterMatch_;  // for each of opens_
  std::vector<std::size_t> open_;        // the braces still open while reading
};

// Not yet looked for; a step index or kStop once it has been.
constexpr int kUnknown = -2;

struct Work {
  int step;
  bool inBlock;
  std::size_t pos;
};

// Everything a compile keeps while it reads one text. What the reading has
// decided is kept by position (the step that begins there outside a block
// and inside one), by dot (the statement after it) and by closing brace (the
// step after the else parts that follow it), each kUnknown until decided.
struct CompileTables {
  TextMarks marks;
  std::vector<int> stepAt;  // two a position
  std::vector<int> statementAfterDot;
  std::vector<int> afterElses;
  std::vector<std::size_t> walked;
  std::vector<Work> work;
};

// Compiling a short text must cost little beside running it once, so the
// tables of the last short text read on a thread are lent to the next one
// and it allocates none. A long text reads into tables of its own, freed
// with it, so that what a thread keeps stays small; a compile within a
// compile finds none to borrow and makes its own too.
class LentTables {
 public:
  explicit LentTables(std::size_t textChars) : kept_(textChars <= kKeptTextChars) {
    if (kept_) tables_ = std::move(Spare());
    if (!tables_) tables_ = std::make_unique<CompileTables>();
  }
  ~LentTables() {
    if (kept_) Spare() = std::move(tables_);
  }
  LentTables(const LentTables&) = delete;
  LentTables& operator=(const LentTables&) = delete;

  CompileTables& operator*() const { return *tables_; }

 private:
  static constexpr std::size_t kKeptTextChars = 4096;
  static std::unique_ptr<CompileTables>& Spare() {
    thread_local std::unique_ptr<CompileTables> spare;
    return spare;
  }

  bool kept_;
  std::unique_ptr<CompileTables> tables_;
};

}  // namespace

// The steps read from one text. Kept steps are found by their text in the
// thread's table while any kept script holds them, and charged to the
// memory budget meanwhile; nothing but a statement's plan changes in them
// once they are read.
class CompiledScript::Steps : public std::enable_shared_from_this<Steps> {
 public:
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

  // A statement, or a condition (index into conditions); kept small, since
  // a text may hold a step at almost every character.
  struct Step {
    bool isCondition = false;
    // A statement: the path before its '.', when there is one short enough,
    // and whether it is "this", the context, which needs no look-up.
    bool hasPath = false;
    bool onThis = false;
    std::uint32_t begin = 0;      // where the statement starts in the text
    std::uint32_t pathChars = 0;  // a path's characters, from begin
    int index = 0;                // into statements or conditions
    int nextResolved = kStop;
    int nextUnresolved = kStop;
  };

  // One-off steps keep a copy of the text read; kept steps hold the
  // characters their records hold, which change no more.
  explicit Steps(std::string_view read);
  explicit Steps(std::shared_ptr<std::string> held);
  ~Steps() {
    if (keptIn_ != nullptr) keptIn_->byText.erase(text);
  }
  Steps(const Steps&) = delete;
  Steps& operator=(const Steps&) = delete;

  // The thread's steps of text, read now when none are kept.
  static std::shared_ptr<Steps> Kept(const StampedText& text);

  // The statement's text as far as the ';' that ends it, which is looked
  // for from the '.' when its path named an object; a condition's text up
  // to its block's '{'.
  std::string_view StatementText(const Step& step, bool resolved) const {
    const std::string_view all = text;
    const std::size_t end = step.isCondition ? all.find('{', step.begin)
                                             : all.find(';', resolved ? step.begin + step.pathChars : step.begin);
    return all.substr(step.begin, end == kNone ? kNone : end - step.begin);
  }
  std::string_view PathOf(const Step& step) const { return text.substr(step.begin, step.pathChars); }
  const std::shared_ptr<std::string>& Held() const { return held_; }

 private:
  std::string own_;
  std::shared_ptr<std::string> held_;

 public:
  const std::string_view text;
  std::vector<Step> steps;
  std::vector<CompiledStatement> statements;
  std::vector<Condition> conditions;
  int first = kStop;

 private:
  // The kept steps of a thread by their text, which each holds. Steps that
  // outlive their thread's table are kept no more.
  struct KeptTable {
    std::unordered_map<std::string_view, Steps*> byText;
    ~KeptTable() {
      for (auto& entry : byText) entry.second->keptIn_ = nullptr;
    }
  };

  // What the steps hold: their text and their tables. A statement's plan
  // lies in its table; the rare one whose constant arguments pass its short
  // block adds them when first sent.
  std::size_t Bytes() const {
    std::size_t bytes = sizeof(Steps) + (held_ ? sizeof(std::string) + held_->capacity() : own_.capacity()) +
                        steps.capacity() * sizeof(Step) +
                        statements.capacity() * sizeof(CompiledStatement) + conditions.capacity() * sizeof(Condition);
    return bytes;
  }

  KeptTable* keptIn_ = nullptr;
  MemoryCharge charge_;
};

class CompiledScript::Compiler {
 public:
  Compiler(Steps& steps, CompileTables& tables)
      : steps_(steps), text_(steps.text), marks_(tables.marks), tables_(tables) {
    tables.marks.Read(text_);
    tables.stepAt.assign(2 * (text_.size() + 1), kUnknown);
    tables.statementAfterDot.assign(tables.marks.Dots(), kUnknown);
    tables.afterElses.assign(tables.marks.Closes(), kUnknown);
    tables.walked.clear();
    tables.work.clear();
  }

  void Compile() {
    steps_.steps.reserve(marks_.StepStarts());
    steps_.statements.reserve(marks_.StepStarts());
    steps_.first = StepAt(false, 0);
    while (!tables_.work.empty()) {
      const Work work = tables_.work.back();
      tables_.work.pop_back();
      const bool condition =
          !work.inBlock && (StartsWithAt(text_, work.pos, "if") || StartsWithAt(text_, work.pos, "else if"));
      if (condition) {
        FillCondition(work);
      } else {
        FillStatement(work);
      }
    }
  }

 private:
  using Step = Steps::Step;
  using Branch = Steps::Branch;
  static constexpr int kStop = Steps::kStop;

  // The step that begins at pos after blanks; kStop where the text ends, or
  // where a '}' ends a block. Kept for pos as given too, so the blanks after
  // a ';' that many statements end at are skipped once.
  int StepAt(bool inBlock, std::size_t pos) {
    int& known = tables_.stepAt[pos * 2 + (inBlock ? 1 : 0)];
    if (known != kUnknown) return known;
    const std::size_t start = SkipStatementSpace(text_, pos);
    if (start >= text_.size() || (inBlock && text_[start] == '}')) {
      known = kStop;
    } else if (start != pos) {
      known = StepAt(inBlock, start);
    } else {
      known = int(steps_.steps.size());
      steps_.steps.emplace_back();
      tables_.work.push_back({known, inBlock, pos});
    }
    return known;
  }

  // The next ';' is looked for from the '.' when the path named an object,
  // else from the statement's start.
  void FillStatement(const Work& work) {
    const std::size_t dotIndex = marks_.NextDotIndex(work.pos);
    const std::size_t dot = marks_.Dot(dotIndex);
    const bool hasPath = dot != kNone && dot - work.pos < kStatementPathChars;
    const std::size_t fromStart = marks_.NextSemicolon(work.pos);
    const int unresolved = fromStart == kNone ? kStop : StepAt(work.inBlock, fromStart + 1);
    int resolved = kStop;
    int statement = 0;
    if (hasPath) {
      const std::size_t fromDot = marks_.NextSemicolon(dot);
      resolved = fromDot == kNone ? kStop : StepAt(work.inBlock, fromDot + 1);
      statement = StatementAfter(dotIndex, fromDot);
    }
    Step& step = steps_.steps[static_cast<std::size_t>(work.step)];
    step.begin = static_cast<std::uint32_t>(work.pos);
    step.hasPath = hasPath;
    if (hasPath) {
      step.pathChars = static_cast<std::uint32_t>(dot - work.pos);
      step.onThis = steps_.PathOf(step) == "this";
      step.index = statement;
    }
    step.nextResolved = resolved;
    step.nextUnresolved = unresolved;
  }

  // The command part after the text's dot of that index, up to the ';' at
  // end: one for every step whose path ends at that '.'.
  int StatementAfter(std::size_t dotIndex, std::size_t end) {
    int& known = tables_.statementAfterDot[dotIndex];
    if (known == kUnknown) {
      const std::size_t dot = marks_.Dot(dotIndex);
      known = int(steps_.statements.size());
      steps_.statements.emplace_back(text_.substr(dot + 1, end == kNone ? kNone : end - dot - 1));
    }
    return known;
  }

  void FillCondition(const Work& work) {
    std::size_t pos = work.pos;
    const ConditionText condition = ReadCondition(text_, pos);
    const Branch onTrue = BlockBranch(pos, true);
    const Branch onFalse = FalseBranch(pos);
    steps_.conditions.push_back({condition, onTrue, onFalse});
    Step& step = steps_.steps[static_cast<std::size_t>(work.step)];
    step.begin = static_cast<std::uint32_t>(work.pos);
    step.isCondition = true;
    step.index = int(steps_.conditions.size()) - 1;
  }

  // The block that opens after pos, then the step after its first '}' (past
  // any else branches when they are skipped).
  Branch BlockBranch(std::size_t pos, bool skipElses) {
    Branch branch;
    const std::size_t open = marks_.NextOpen(pos);
    if (open == kNone) return branch;
    branch.stops = false;
    branch.hasBlock = true;
    branch.block = StepAt(true, open + 1);
    const std::size_t close = marks_.NextClose(open + 1);
    if (close == kNone) {
      branch.next = kStop;
    } else {
      branch.next = skipElses ? AfterElses(close + 1) : StepAt(false, close + 1);
    }
    return branch;
  }

  // The step after the else parts that follow pos, which is after a '}'.
  // Every part of a chain looks past all the parts after it, so the answer
  // after each '}' is kept.
  int AfterElses(std::size_t pos) {
    std::vector<std::size_t>& walked = tables_.walked;
    walked.clear();
    int step = kStop;
    for (;;) {
      if (const int known = tables_.afterElses[marks_.CloseIndex(pos - 1)]; known != kUnknown) {
        step = known;
        break;
      }
      walked.push_back(pos);
      const std::size_t next = SkipStatementSpace(text_, pos);
      if (!StartsWithAt(text_, next, "else")) {
        step = StepAt(false, pos);
        break;
      }
      pos = marks_.SkipBraces(next);
      if (pos == kNone) break;
    }
    for (std::size_t at : walked) tables_.afterElses[marks_.CloseIndex(at - 1)] = step;
    return step;
  }

  // The skipped block, then an "else" block or the next step; an "else if"
  // is that next step and is evaluated.
  Branch FalseBranch(std::size_t pos) {
    const std::size_t after = marks_.SkipBraces(pos);
    if (after == kNone) return Branch{};
    const std::size_t next = SkipStatementSpace(text_, after);
    if (StartsWithAt(text_, next, "else") && !StartsWithAt(text_, next, "else if")) {
      return BlockBranch(next, false);
    }
    return Branch{false, false, kStop, StepAt(false, after)};
  }

  Steps& steps_;
  std::string_view text_;
  const TextMarks& marks_;
  CompileTables& tables_;
};

// Holds weak references to the context and the sender: should either be
// destroyed during the run all the same, "this" stops the run and "local"
// names nothing.
class CompiledScript::Runner {
 public:
  // A retired object reads null from the start.
  Runner(CompiledScript& script, Object& context, Object* sender, ScriptWork& work)
      : script_(script),
        steps_(*script.steps_),
        context_(context.IsRetired() ? nullptr : &context),
        sender_(sender != nullptr && !sender->IsRetired() ? sender : nullptr),
        work_(work) {}

  // False when the work was spent before the chain's end.
  bool RunChain(int index) {
    while (index != kStop && context_) {
      if (!work_.TakeStep()) {
        stoppedAt_ = index;
        return false;
      }
      const Step& step = steps_.steps[static_cast<std::size_t>(index)];
      if (!step.isCondition) {
        index = RunStatement(step);
        continue;
      }
      const Condition& condition = steps_.conditions[static_cast<std::size_t>(step.index)];
      ScriptMistake mistake{condition.text.fault, {}};
      const bool holds = EvaluateCondition(*context_.Get(), condition.text, sender_.Get(), mistake);
      if (mistake.fault != StatementFault::kNone) Report(step, mistake.fault, false, mistake.detail);
      const Branch& branch = holds ? condition.onTrue : condition.onFalse;
      if (branch.stops || !context_) return true;
      if (branch.hasBlock) {
        if (!RunChain(branch.block)) return false;
        if (!context_) return true;
      }
      index = branch.next;
    }
    return true;
  }

  // The step not run when the work was spent.
  int StoppedAt() const { return stoppedAt_; }

 private:
  using Step = Steps::Step;
  using Condition = Steps::Condition;
  using Branch = Steps::Branch;
  static constexpr int kStop = Steps::kStop;

  int RunStatement(const Step& step) {
    Object* target = step.onThis    ? context_.Get()
                     : step.hasPath ? ResolveScriptPath(*context_.Get(), steps_.PathOf(step), sender_.Get())
                                    : nullptr;
    if (target == nullptr) {
      ReportUnresolved(step);
      return step.nextUnresolved;
    }
    const ObjectAtWork atWork(*target);
    CompiledStatement& statement = steps_.statements[static_cast<std::size_t>(step.index)];
    const StatementFault fault = statement.Send(*context_.Get(), *target, sender_.Get());
    if (fault != StatementFault::kNone) Report(step, fault, true, statement.FaultDetail());
    return step.nextResolved;
  }

  // No path, or one that names no object; either may have passed a limit.
  void ReportUnresolved(const Step& step) {
    if (Said(step)) return;
    if (!step.hasPath && steps_.StatementText(step, false).find('.') != kNone) {
      Report(step, StatementFault::kCutAtLimit, false,
             "its object path is longer than " + std::to_string(kStatementPathChars - 1) + " characters");
    } else if (step.hasPath && LongestName(steps_.PathOf(step)) >= kPathSegmentChars) {
      Report(step, StatementFault::kNoObject, false,
             "a name in it is longer than " + std::to_string(kPathSegmentChars - 1) + " characters");
    } else {
      Report(step, step.hasPath ? StatementFault::kNoObject : StatementFault::kNoPath, false);
    }
  }

  // Once for each statement of the text; the context may be gone by now.
  // A statement failing as the one said before it in this run (a text of
  // empty statements) would make the same line, which is said already.
  void Report(const Step& step, StatementFault fault, bool resolved, std::string_view detail = {}) {
    if (Said(step) || !context_) return;
    MarkSaid(step);
    const std::string_view text = steps_.StatementText(step, resolved);
    if (detail.empty() && fault == lastFault_ && text == lastText_) return;
    lastFault_ = detail.empty() ? fault : StatementFault::kNone;
    lastText_ = text;
    ReportScriptFault(*context_.Get(), script_.origin_, text, fault, detail);
  }

  // The script's bits of the steps said (CompiledScript::said_).
  static constexpr std::size_t kBits = 64;
  std::size_t IndexOf(const Step& step) const { return static_cast<std::size_t>(&step - steps_.steps.data()); }
  bool Said(const Step& step) const {
    const std::size_t at = IndexOf(step);
    return at / kBits < script_.said_.size() && ((script_.said_[at / kBits] >> (at % kBits)) & 1) != 0;
  }
  void MarkSaid(const Step& step) {
    const std::size_t at = IndexOf(step);
    if (script_.said_.empty()) script_.said_.assign((steps_.steps.size() + kBits - 1) / kBits, 0);
    script_.said_[at / kBits] |= std::uint64_t{1} << (at % kBits);
  }

  CompiledScript& script_;
  Steps& steps_;
  StackObjectRef context_;
  StackObjectRef sender_;
  ScriptWork& work_;
  int stoppedAt_ = kStop;
  StatementFault lastFault_ = StatementFault::kNone;
  std::string_view lastText_;
};

CompiledScript::Steps::Steps(std::string_view read) : own_(read), text(own_) {
  const LentTables tables(text.size());
  Compiler(*this, *tables).Compile();
}

CompiledScript::Steps::Steps(std::shared_ptr<std::string> held) : held_(std::move(held)), text(*held_) {
  const LentTables tables(text.size());
  Compiler(*this, *tables).Compile();
}

std::shared_ptr<CompiledScript::Steps> CompiledScript::Steps::Kept(const StampedText& text) {
  thread_local KeptTable table;
  if (const auto found = table.byText.find(text.str()); found != table.byText.end()) {
    return found->second->shared_from_this();
  }
  auto steps = std::make_shared<Steps>(text.Held() ? text.Held() : std::make_shared<std::string>());
  steps->charge_.Set(steps->Bytes());
  steps->keptIn_ = &table;
  table.byText.emplace(steps->text, steps.get());
  return steps;
}

CompiledScript::CompiledScript(std::string_view text, std::string origin)
    : CompiledScript(std::make_shared<Steps>(text), std::move(origin)) {}

CompiledScript::CompiledScript(std::shared_ptr<Steps> steps, std::string origin)
    : steps_(std::move(steps)), origin_(std::move(origin)) {}

CompiledScript::~CompiledScript() = default;

std::string_view CompiledScript::GetText() const { return steps_->text; }

std::size_t CompiledScript::GetStepCount() const { return steps_->steps.size(); }

std::shared_ptr<CompiledScript> CompiledScript::MakeKept(const StampedText& text, std::string origin) {
  std::shared_ptr<Steps> steps = Steps::Kept(text);
  text.HoldSame(steps->Held());
  return std::shared_ptr<CompiledScript>(new CompiledScript(std::move(steps), std::move(origin)),
                                         [](CompiledScript* script) {
                                           if (script->runs_ > 0) {
                                             script->letGo_ = true;
                                           } else {
                                             delete script;
                                           }
                                         });
}

// The steps stand on the stack, held by a pointer that owns nothing.
void CompiledScript::RunOnce(std::string_view text, Object& context, Object* sender, ScriptWork& work) {
  Steps steps(text);
  CompiledScript(std::shared_ptr<Steps>(std::shared_ptr<Steps>(), &steps), {}).Run(context, sender, work);
}

CompiledScript::RunEnd CompiledScript::Run(Object& context, Object* sender, ScriptWork& work) {
  Runner runner(*this, context, sender, work);
  if (runner.RunChain(steps_->first)) return {};
  const Steps::Step& step = steps_->steps[static_cast<std::size_t>(runner.StoppedAt())];
  return {true, steps_->StatementText(step, step.hasPath)};
}

}  // namespace tge

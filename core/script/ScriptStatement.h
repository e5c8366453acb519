// One statement's command part, "Command(arguments)", read once from a
// script's text. What the command is depends on the target's class, so the
// look-up and the packing of constant arguments are kept for the class last
// seen and done again when another class or a changed registry comes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tge {

class Object;
class RefusalCatch;
struct ScriptMistake;
struct StatementPlan;

// Why a statement did nothing, or did less than its text says.
enum class StatementFault {
  kNone,
  kNoPath,           // no '.' after an object path
  kNoObject,         // the path names no object
  kUnreadable,       // no '(' after the command's name
  kUnknownCommand,   // the target's class has no command of that name
  kPointerArgument,  // the command takes a pointer, which a script cannot write
  kGetterFailed,     // the getter in the first argument could not be called
  kRunsOn,           // sent, but another call follows before the ';'
  // Sent all the same, as the language sends them:
  kOtherTypesCommand,  // the name is another type's command, which the target ignores
  kBadArgument,        // an argument does not read as its type
  kMissingArgument,    // fewer numbers than the command takes
  kUnknownClass,       // a class name no type has
  kGetterInText,       // a getter call written where a text goes, sent as its words
  kCutAtLimit,         // a text or the arguments pass a limit of the language
  kPathNamesNothing,   // an object path among the arguments names no object: the command gets none
  kCommandFailed,      // the command answered that it failed (its handler says why)
  // Conditions: read by the language's rules all the same.
  kMalformedCondition,  // not "( A op B )" closed by ')' before its block's '{'
  kNotAnOperator,       // '!' (as in "!="): the condition tests its left side alone
  kUnknownGetter,       // the object has no command of the getter's name
  kOtherTypesGetter,    // the getter is another type's, which the object ignores
};

class CompiledStatement {
 public:
  // Packed constant arguments up to this many bytes fit the reserved plan:
  // room for sixteen numbers.
  static constexpr std::size_t kReservedPlanBytes = 64;

  // text runs from after the '.' to the ';' that ends the statement, or to
  // the end of the script; it must outlive the statement.
  explicit CompiledStatement(std::string_view text);
  CompiledStatement(CompiledStatement&&) noexcept;
  CompiledStatement& operator=(CompiledStatement&&) noexcept;
  ~CompiledStatement();

  // kNone when the command was sent as written; otherwise what is wrong,
  // and whether it was sent all the same (StatementFault).
  StatementFault Send(Object& context, Object& target, Object* sender);
  // Words on the last fault Send answered, where its kind alone does not say
  // all: which argument, which type.
  const std::string& FaultDetail() const { return detail_; }
  // Makes the room the first send's plan takes, so a statement of a kept
  // script allocates nothing when it first runs (unless its constant
  // arguments pack into more than kReservedPlanBytes).
  void ReservePlan();
  // The bytes the statement holds beside itself: its plan.
  std::size_t HeldBytes() const;

 private:
  // The plan for the target's class: kept, or made again (MakePlan).
  const StatementPlan* PlanFor(Object& target);
  const StatementPlan* MakePlan(Object& target);
  std::string FailedDetail(RefusalCatch& refusals) const;
  StatementFault Failed(RefusalCatch& refusals);
  StatementFault Answered(const StatementPlan& plan, int answer, RefusalCatch& refusals,
                          std::string_view unnamed = {});
  ScriptMistake FindMistake(const Object& target, const StatementPlan& plan) const;

  std::string_view name_;
  std::string_view arguments_;
  bool readable_ = false;
  bool runsOn_ = false;
  std::unique_ptr<StatementPlan> plan_;
  std::string detail_;
};

}  // namespace tge

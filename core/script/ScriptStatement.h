// One statement's command part, "Command(arguments)", read once from a
// script's text. What the command is depends on the target's class, so the
// look-up and the packing of constant arguments are kept for the class last
// seen and done again when another class or a changed registry comes.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <memory>
#include <string_view>

#include "core/object/DataCommands.h"

namespace tge {

class Object;
class RefusalCatch;
struct CommandRecord;
struct ScriptMistake;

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

// What sending a statement's command to one class takes: the record (whose
// flattened arguments the registry keeps) and, when no argument depends on
// the tree, the packed block's bytes. Kept inside its statement, so a
// statement read allocates nothing for it.
struct StatementPlan {
  // Packed constant arguments up to this many bytes stay in the plan: room
  // for eight numbers, as many as most commands take.
  static constexpr std::size_t kShortBlockBytes = 32;

  const CommandRecord* record = nullptr;
  std::uint64_t generation = 0;
  // The send as the record's line checks it, resolved with the plan.
  DataSend send;
  std::int32_t classId = -1;
  // What a send answers when its command was sent: a mistake found in the
  // text when the plan was made, else whether another call runs on.
  StatementFault outcome = StatementFault::kNone;
  bool nested = false;  // the first argument is a getter call
  bool constant = false;
  // Nothing to do at a send but copy the short block and send it.
  bool direct = false;
  // The packed bytes and zeros after them up to what the command reads;
  // a getter in the first argument reads the raw text after its own
  // arguments, so there the whole block.
  std::uint16_t filled = 0;
  // The packed bytes: as many as fit in the short block, which is copied
  // whole with its zeros at a length known when compiling the copy, stay
  // there; more go to the heap.
  std::uint16_t packedBytes = 0;
  std::array<std::uint8_t, kShortBlockBytes> shortBlock{};
  std::unique_ptr<std::uint8_t[]> longBlock;

  const std::uint8_t* Packed() const { return packedBytes <= shortBlock.size() ? shortBlock.data() : longBlock.get(); }
  int Send(Object& target, std::uint8_t* block, std::size_t filledBytes) const;
  int Deliver(Object& target, void* block) const;
  void Pack(Object& target, std::string_view arguments);
};

class CompiledStatement {
 public:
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
  const std::string& FaultDetail() const;

 private:
  // The plan for the target's class: kept, or made again (MakePlan).
  const StatementPlan* PlanFor(Object& target);
  const StatementPlan* MakePlan(Object& target);
  std::string FailedDetail(RefusalCatch& refusals) const;
  StatementFault Failed(RefusalCatch& refusals);
  StatementFault Answered(const StatementPlan& plan, int answer, RefusalCatch& refusals,
                          std::string_view unnamed = {});
  ScriptMistake FindMistake(const Object& target, const StatementPlan& plan) const;

  std::string_view Name() const { return {text_, nameChars_}; }
  std::string_view Arguments() const { return {text_ + argumentsAt_, argumentsChars_}; }
  // The fault's words, made at the first that has any.
  std::string& Detail();

  // The statement's text, where its name and its arguments lie.
  const char* text_ = nullptr;
  std::uint32_t nameChars_ = 0;
  std::uint32_t argumentsAt_ = 0;
  std::uint32_t argumentsChars_ = 0;
  bool readable_ = false;
  bool runsOn_ = false;
  StatementPlan plan_;
  std::unique_ptr<std::string> detail_;
};

}  // namespace tge

// One statement: "Command(arguments)" sent to a resolved target. The
// arguments are packed by the command's argument types (ScriptArguments.h)
// into a 1024-byte block whose bytes the command reads start at zero (the
// rest are never read, and a sanitizer build makes reading them a fault). A
// String command receives a text-string object instead of the block.
//
// What the text holds that the language lets through (another type's
// command, an argument that does not read as its type) is looked for when
// the statement is first read for a class, and answered from then on with
// the plan, so that a statement that is right costs nothing more.
//
// The first argument may instead be a getter call on another object
// ("this.SetPosition(/Player.GetPosition())"): the getter fills the block and
// the block goes on unchanged. That is allowed only where both commands take
// plain data, since a text-string object or an object pointer cannot travel
// through raw bytes. A command that takes a Pointer cannot be sent from a
// script at all: the language has no way to write one. Nor can one whose
// block holds an object (ExecuteDataCommand).
#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "core/object/DataCommands.h"
#include "core/object/ObjectMistake.h"
#include "core/registry/CommandRegistry.h"
#include "core/object/Object.h"
#include "core/registry/TypeChain.h"
#include "core/script/ScriptArguments.h"
#include "core/script/ScriptFaults.h"
#include "core/script/ScriptInterpreter.h"
#include "core/script/ScriptStatement.h"
#include "core/script/ScriptText.h"

namespace tge {
namespace {

constexpr std::size_t kNone = std::string_view::npos;
// Reading a statement's arguments takes about a step's time for this many
// characters.
constexpr std::size_t kArgumentCharsPerUnit = 8;

bool TakesPlainData(const CommandRecord& record) { return !record.components.hasObjectData; }

// The getter's value, at its last argument, moved to the block's start and
// the bytes after it cleared, as a getter without inputs leaves its block.
void MoveValueToStart(const CommandRecord& getter, std::uint8_t* block) {
  const std::size_t offset = GetterValueOffset(getter);
  const std::size_t bytes = std::min(GetterValueBytes(getter), kScriptBlockBytes - offset);
  std::memmove(block, block + offset, bytes);
  std::memset(block + bytes, 0, std::min(offset, kScriptBlockBytes - bytes));
}

// Why the getter in the first argument could not be called.
StatementFault GetterFailed(std::string& detail, std::string why) {
  detail = std::move(why);
  return StatementFault::kGetterFailed;
}

// "path.Getter(arguments)" as the first argument. A getter with inputs has
// them packed as a statement's arguments and gives the value of its last
// one; any other getter gets the raw text unconverted and fills the block.
// The outer command then gets the block as it is.
StatementFault SendThroughGetter(Object& context, Object& target, const CommandRecord& outer,
                                 std::string_view arguments, std::uint8_t* block, std::string& detail) {
  const std::size_t dot = arguments.find('.');
  if (!TakesPlainData(outer)) return GetterFailed(detail, outer.name + " takes a text or an object");
  if (dot == kNone) {
    return GetterFailed(detail, "no '.' after the getter's path (a word where a number goes is read as a getter)");
  }
  if (dot >= kNestedGetterPathChars) {
    return GetterFailed(detail, "its path is longer than " + std::to_string(kNestedGetterPathChars - 1) +
                                    " characters");
  }
  Object* source = Object::ResolveObjectPath(&context, arguments.substr(0, dot), nullptr, nullptr);
  const std::string_view call = arguments.substr(dot + 1);
  const std::size_t open = call.find('(');
  if (source == nullptr) return GetterFailed(detail, "its path names no object");
  if (open == kNone) return GetterFailed(detail, "no '(' after the getter's name");
  const CommandRecord* getter = FindCommand(FindCommandId(source, call.substr(0, open)));
  if (getter == nullptr) return GetterFailed(detail, "its object has no getter of that name");
  if (!TakesPlainData(*getter)) return GetterFailed(detail, getter->name + " takes a text or an object");
  const auto getterId = static_cast<std::uint32_t>(getter->id);
  std::string_view raw = call.substr(open + 1);
  int gotten = 0;
  if (GetterHasInputs(*getter)) {
    PackGetterInputs(context, *getter, raw, nullptr, block);
    gotten = ExecuteDataCommand(*source, getterId, block);
    MoveValueToStart(*getter, block);
  } else {
    raw = raw.substr(0, std::min(raw.find_first_of(") "), kScriptBlockBytes - 1));
    std::memcpy(block, raw.data(), raw.size());
    gotten = ExecuteDataCommand(*source, getterId, block);
  }
  // The command gets the block as the getter left it, whatever it answered.
  if (ExecuteDataCommand(target, static_cast<std::uint32_t>(outer.id), block) == 0) {
    return StatementFault::kCommandFailed;
  }
  if (gotten == 0) return GetterFailed(detail, getter->name + " failed; the command got what it left");
  if (ClassTakesCommand(source->GetClassId(), getter->id)) return StatementFault::kNone;
  detail = OtherTypesDetail(source->GetClassId(), *getter);
  return StatementFault::kOtherTypesGetter;
}

// What the text of a getter in the first argument holds that the language
// does not read: a getter inside the getter's own argument is not called.
ScriptMistake CheckNestedGetter(std::string_view arguments) {
  const std::size_t open = arguments.find('(');
  if (open == kNone) return {StatementFault::kNone, {}};
  const std::string_view inner = arguments.substr(open + 1, arguments.find(')', open) - open - 1);
  if (inner.find('(') == kNone) return {StatementFault::kNone, {}};
  return {StatementFault::kCutAtLimit,
          "a getter in a getter's argument is not called: the language reads one getter deep"};
}

// The block's bytes past those filled are no command's to read: under
// AddressSanitizer reading them is a fault while the scope lasts.
class UnfilledTail {
 public:
  UnfilledTail(std::uint8_t* block, std::size_t filled) : tail_(block + filled), bytes_(kScriptBlockBytes - filled) {
    ASAN_POISON_MEMORY_REGION(tail_, bytes_);
  }
  ~UnfilledTail() { ASAN_UNPOISON_MEMORY_REGION(tail_, bytes_); }
  UnfilledTail(const UnfilledTail&) = delete;
  UnfilledTail& operator=(const UnfilledTail&) = delete;

 private:
  std::uint8_t* tail_;
  std::size_t bytes_;
};

// A '(' after the arguments' first ')' is another call run into this one,
// mostly where a ';' was left out; the language skips it.
bool RunsOn(std::string_view arguments) {
  const std::size_t close = arguments.find(')');
  return close != kNone && arguments.find('(', close) != kNone;
}

}  // namespace

// Sends the block, or for a String command a text-string object of the
// text it holds, which ends within the filled bytes; the handler's answer.
inline int StatementPlan::Send(Object& target, std::uint8_t* block, std::size_t filledBytes) const {
  if (!record->components.hasString) return Deliver(target, block);
  const char* characters = reinterpret_cast<const char*>(block);
  std::string textArgument(characters, strnlen(characters, filledBytes));
  return Deliver(target, &textArgument);
}

inline int StatementPlan::Deliver(Object& target, void* block) const {
  return send.IsPlain() ? target.ExecuteCommand(static_cast<std::uint32_t>(record->id), block) : send(target, block);
}

// Packs arguments, which hold no TreePath: neither the context nor the
// sender is read.
void StatementPlan::Pack(Object& target, std::string_view arguments) {
  alignas(16) std::uint8_t block[kScriptBlockBytes];
  const std::size_t packed = PackArguments(target, record->components, arguments, nullptr, block);
  packedBytes = static_cast<std::uint16_t>(packed);
  if (packed <= shortBlock.size()) {
    std::memcpy(shortBlock.data(), block, packed);
  } else {
    longBlock = std::make_unique_for_overwrite<std::uint8_t[]>(packed);
    std::memcpy(longBlock.get(), block, packed);
  }
}

CompiledStatement::CompiledStatement(std::string_view text) {
  const std::size_t open = text.find('(');
  if (open == kNone) return;
  readable_ = true;
  text_ = text.data();
  nameChars_ = static_cast<std::uint32_t>(open);
  argumentsAt_ = static_cast<std::uint32_t>(std::min(SkipBlanks(text, open + 1), text.size()));
  argumentsChars_ = static_cast<std::uint32_t>(text.size() - argumentsAt_);
  runsOn_ = RunsOn(Arguments());
}

const std::string& CompiledStatement::FaultDetail() const {
  static const std::string none;
  return detail_ ? *detail_ : none;
}

std::string& CompiledStatement::Detail() {
  if (!detail_) detail_ = std::make_unique<std::string>();
  return *detail_;
}

CompiledStatement::CompiledStatement(CompiledStatement&&) noexcept = default;
CompiledStatement& CompiledStatement::operator=(CompiledStatement&&) noexcept = default;
CompiledStatement::~CompiledStatement() = default;

inline const StatementPlan* CompiledStatement::PlanFor(Object& target) {
  const StatementPlan& plan = plan_;
  if (plan.classId == target.GetClassId() && plan.generation == CommandRegistryGeneration()) [[likely]] {
    return plan.record != nullptr ? &plan : nullptr;
  }
  return MakePlan(target);
}

const StatementPlan* CompiledStatement::MakePlan(Object& target) {
  StatementPlan& plan = plan_;
  plan.classId = target.GetClassId();
  plan.generation = CommandRegistryGeneration();
  plan.record = FindCommand(FindCommandId(&target, Name()));
  plan.packedBytes = 0;
  plan.shortBlock.fill(0);
  plan.longBlock.reset();
  detail_.reset();
  if (plan.record == nullptr) return nullptr;
  plan.send = DataSend(*plan.record);
  const ArgumentComponents& components = plan.record->components;
  const std::int32_t first = components.Count() > 0 ? components.types[0] : kValueNone;
  const std::string_view arguments = Arguments();
  plan.nested = components.Count() > 0 && !arguments.empty() && (arguments[0] > '9' || arguments[0] == '/') &&
                first != kValueString && first != kValueString128 && first != kValueTreePath;
  plan.constant = !components.hasTreePath;
  if (plan.constant && !plan.nested && components.Count() > 0 && !arguments.empty()) plan.Pack(target, arguments);
  const auto reads = static_cast<std::size_t>(std::max(plan.record->argumentBytes, plan.record->blockBytes));
  plan.filled = static_cast<std::uint16_t>(
      plan.nested ? kScriptBlockBytes : std::min(kScriptBlockBytes, std::max<std::size_t>(reads, plan.packedBytes)));
  plan.direct = plan.constant && !plan.nested && !components.hasPointer && !components.hasString &&
                plan.filled <= StatementPlan::kShortBlockBytes;
  ScriptMistake mistake = FindMistake(target, plan);
  plan.outcome = mistake.fault != StatementFault::kNone ? mistake.fault
                 : runsOn_                              ? StatementFault::kRunsOn
                                                        : StatementFault::kNone;
  if (!mistake.detail.empty()) Detail() = std::move(mistake.detail);
  return &plan;
}

ScriptMistake CompiledStatement::FindMistake(const Object& target, const StatementPlan& plan) const {
  if (!ClassTakesCommand(target.GetClassId(), plan.record->id)) {
    return {StatementFault::kOtherTypesCommand, OtherTypesDetail(target.GetClassId(), *plan.record)};
  }
  if (plan.nested) return CheckNestedGetter(Arguments());
  // A getter's last argument is what it gives, never written.
  const CommandRecord& record = *plan.record;
  if ((record.flags & kCommandGetter) != 0) {
    return CheckArguments(record, record.inputs, Arguments());
  }
  return CheckArguments(record, record.components, Arguments());
}

StatementFault CompiledStatement::Send(Object& context, Object& target, Object* sender) {
  if (!readable_) return StatementFault::kUnreadable;
  const StatementPlan* plan = PlanFor(target);
  if (plan == nullptr) return StatementFault::kUnknownCommand;
  alignas(16) std::uint8_t block[kScriptBlockBytes];
  if (plan->direct) [[likely]] {
    std::memcpy(block, plan->shortBlock.data(), StatementPlan::kShortBlockBytes);
    RefusalCatch refusals;
    const UnfilledTail tail(block, plan->filled);
    return Answered(*plan, plan->Deliver(target, block), refusals);
  }
  const ArgumentComponents& components = plan->record->components;
  if (components.hasPointer) return StatementFault::kPointerArgument;
  if (plan->filled <= StatementPlan::kShortBlockBytes) {
    std::memcpy(block, plan->shortBlock.data(), StatementPlan::kShortBlockBytes);
  } else {
    const std::size_t packed = plan->packedBytes;
    if (packed != 0) std::memcpy(block, plan->Packed(), packed);
    std::memset(block + packed, 0, plan->filled - packed);
  }
  // Arguments that are not constant are read afresh at every send: a long
  // text costs the run its length.
  if (!plan->constant) ChargeScriptWork(static_cast<long long>(Arguments().size() / kArgumentCharsPerUnit));
  RefusalCatch refusals;
  if (plan->nested) {
    const StatementFault fault = SendThroughGetter(context, target, *plan->record, Arguments(), block, Detail());
    if (fault == StatementFault::kCommandFailed) return Failed(refusals);
    if (fault != StatementFault::kNone) return fault;
    return plan->outcome;
  }
  std::size_t filled = plan->filled;
  std::string_view unnamed;
  if (!plan->constant && components.Count() > 0 && !Arguments().empty()) {
    filled = std::max(filled, PackArguments(context, components, Arguments(), sender, block, &unnamed));
  }
  const UnfilledTail tail(block, filled);
  return Answered(*plan, plan->Send(target, block, filled), refusals, unnamed);
}

// What a sent statement answers: a mistake the plan found in its text, an
// object path among its arguments that named nothing, or the command's
// failure.
StatementFault CompiledStatement::Answered(const StatementPlan& plan, int answer, RefusalCatch& refusals,
                                           std::string_view unnamed) {
  if (plan.outcome != StatementFault::kNone) return plan.outcome;
  if (!unnamed.empty()) {
    Detail() = Quoted(unnamed) + " names none";
    if (answer == 0) Detail() += "; " + FailedDetail(refusals);
    return StatementFault::kPathNamesNothing;
  }
  return answer == 0 ? Failed(refusals) : StatementFault::kNone;
}

// Why the command failed, as its handler said; a handler that answers 0
// without a word is named by the answer alone.
std::string CompiledStatement::FailedDetail(RefusalCatch& refusals) const {
  std::string why = refusals.Take();
  return why.empty() ? std::string(Name()) + " answered 0 and gave no reason" : why;
}

StatementFault CompiledStatement::Failed(RefusalCatch& refusals) {
  Detail() = FailedDetail(refusals);
  return StatementFault::kCommandFailed;
}

}  // namespace tge

// Conditions: "if ( A op B )". The text is skipped up to '(' and the blank
// after it; A runs up to the first of "!)<=>" (a '(' inside it reaches to the
// next ')'); the operator follows, then a blank, then B. A B that starts with
// a character not above '9' is a Float constant; anything else is a getter
// call like A.
//
// A getter call is "path.Getter(argument)". The getter gets a zeroed block at
// least as large as its arguments (a text-string object for a String getter)
// and its value is the first 4 bytes, typed by its first argument. A getter
// whose arguments start with inputs ("GetDataUInt(Gems)") has them written
// as a statement's arguments, and its value is its last argument's. Getters
// that take a Pointer or a TreePath cannot be called here: the text has no
// object to give them.
#include <algorithm>
#include <cstring>
#include <string>

#include "core/object/DataCommands.h"
#include "core/registry/CommandRegistry.h"
#include "core/object/Object.h"
#include "core/object/StackObjectRef.h"
#include "core/registry/TypeChain.h"
#include "core/script/ScriptArguments.h"
#include "core/script/ScriptCondition.h"
#include "core/script/ScriptFaults.h"
#include "core/script/ScriptInterpreter.h"
#include "core/script/ScriptText.h"

namespace tge {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

std::string_view ReadOperand(std::string_view text, std::size_t& pos) {
  const std::size_t start = pos;
  while (pos < text.size() && std::string_view("!)<=>").find(text[pos]) == kNone) {
    if (text[pos] != '(') {
      ++pos;
      continue;
    }
    const std::size_t close = text.find(')', pos);
    pos = close == kNone ? text.size() : close + 1;
  }
  return text.substr(start, pos - start);
}

// After the next blank or tab from pos; the end of the text without one.
std::size_t AfterBlank(std::string_view text, std::size_t pos) {
  const std::size_t blank = text.find_first_of(" \t", pos);
  return blank == kNone ? text.size() : blank + 1;
}

ScriptOperator ReadOperator(std::string_view text, std::size_t& pos) {
  const char c = text[pos];
  const bool orEqual = pos + 1 < text.size() && text[pos + 1] == '=';
  switch (c) {
    case '=':
      ++pos;
      return ScriptOperator::kEqual;
    case '>':
      pos += orEqual ? 2 : 1;
      return orEqual ? ScriptOperator::kGreaterEqual : ScriptOperator::kGreater;
    case '<':
      pos += orEqual ? 2 : 1;
      return orEqual ? ScriptOperator::kLessEqual : ScriptOperator::kLess;
    default:  // ')' or '!'
      return ScriptOperator::kNone;
  }
}

bool TakesObjects(const CommandRecord& record) {
  return std::any_of(record.argumentTypes.begin(), record.argumentTypes.end(),
                     [](std::int32_t type) { return type == kValuePointer || type == kValueTreePath; });
}

bool TakesText(const CommandRecord& record) {
  return std::find(record.argumentTypes.begin(), record.argumentTypes.end(), kValueString) !=
         record.argumentTypes.end();
}

class GetterCall {
 public:
  // False when the operand names no object or no getter this can call;
  // mistake says when the getter's name is unknown or another type's.
  bool Prepare(Object& context, std::string_view operand, Object* sender, ScriptMistake& mistake) {
    const std::size_t dot = operand.find('.');
    if (dot == kNone || dot >= kStatementPathChars) return false;
    Object* target = ResolveScriptPath(context, operand.substr(0, dot), sender);
    if (target == nullptr) return false;
    const std::string_view call = operand.substr(dot + 1);
    const std::size_t open = call.find('(');
    const std::string_view name = call.substr(0, open);
    if (name.size() >= kConditionNameChars) {
      mistake = {StatementFault::kCutAtLimit, "a getter's name is longer than " +
                                                  std::to_string(kConditionNameChars - 1) + " characters"};
      return false;
    }
    record_ = FindCommand(FindCommandId(target, name));
    if (record_ == nullptr) mistake.fault = StatementFault::kUnknownGetter;
    if (record_ == nullptr || TakesObjects(*record_)) return false;
    if (!ClassTakesCommand(target->GetClassId(), record_->id)) {
      mistake = {StatementFault::kOtherTypesGetter, OtherTypesDetail(target->GetClassId(), *record_)};
    }
    target_.Set(target->IsRetired() ? nullptr : target);
    if (open != kNone) {
      inputs_ = call.substr(open + 1);
      argument_ = ArgumentText(inputs_);
    }
    return true;
  }

  ScriptValue Send(bool withArgument) {
    if (GetterHasInputs(*record_)) return SendWithInputs();
    ScriptValue value;
    value.type = record_->argumentCount > 0 ? record_->argumentTypes[0] : kValueNone;
    const bool useArgument = withArgument && record_->argumentCount > 1;
    if (TakesText(*record_)) {
      std::string text(useArgument ? argument_ : std::string_view());
      Execute(&text);
      value.bits = text.empty() ? 0 : 1;
      return value;
    }
    alignas(16) std::uint8_t block[kScriptBlockBytes] = {};
    if (useArgument && value.type == kValueDword) {
      const std::int32_t number = ParseLong32(argument_);
      std::memcpy(block, &number, sizeof(number));
    } else if (useArgument && !argument_.empty()) {
      std::memcpy(block, argument_.data(), std::min(argument_.size(), kConditionArgumentChars - 1));
    }
    Execute(block);
    std::memcpy(&value.bits, block, sizeof(value.bits));
    return value;
  }

 private:
  // Blanks and quotes skipped, then up to a blank, ')' or a quote.
  static std::string_view ArgumentText(std::string_view text) {
    const std::size_t start = std::min(text.find_first_not_of(" \""), text.size());
    text.remove_prefix(start);
    return text.substr(0, text.find_first_of(" )\""));
  }

  ScriptValue SendWithInputs() {
    ScriptValue value{record_->argumentTypes.back(), 0};
    Object* target = target_.Get();
    if (target == nullptr) return value;
    alignas(16) std::uint8_t block[kScriptBlockBytes] = {};
    PackGetterInputs(*target, *record_, inputs_, nullptr, block);
    Execute(block);
    std::memcpy(&value.bits, block + GetterValueOffset(*record_), sizeof(value.bits));
    return value;
  }

  // A getter that fails leaves the value it was given: 0, as the language
  // reads a getter it cannot call.
  void Execute(void* block) {
    if (Object* target = target_.Get()) {
      static_cast<void>(ExecuteDataCommand(*target, static_cast<std::uint32_t>(record_->id), block));
    }
  }

  StackObjectRef target_{nullptr};
  const CommandRecord* record_ = nullptr;
  std::string_view argument_;
  std::string_view inputs_;  // the text after '('
};

struct Order {
  bool comparable = false;
  bool equal = false;
  bool greater = false;
  bool less = false;
};

template <class T>
Order OrderOf(T left, T right) {
  return {true, left == right, left > right, left < right};
}

float AsFloat(const ScriptValue& value) {
  float number = 0;
  switch (value.type) {
    case kValueInt:
      return static_cast<float>(static_cast<std::int32_t>(value.bits));
    case kValueDword:
      return static_cast<float>(value.bits);
    default:
      std::memcpy(&number, &value.bits, sizeof(number));
      return number;
  }
}

bool IsInteger(std::int32_t type) { return type == kValueInt || type == kValueDword; }

Order Compare(const ScriptValue& left, const ScriptValue& right) {
  if (left.type == kValueBool || right.type == kValueBool) {
    return {left.type == right.type, left.type == right.type && left.bits == right.bits, false, false};
  }
  if (left.type == kValueInt && right.type == kValueInt) {
    return OrderOf(static_cast<std::int32_t>(left.bits), static_cast<std::int32_t>(right.bits));
  }
  if (IsInteger(left.type) && IsInteger(right.type)) return OrderOf(left.bits, right.bits);
  const bool numeric = (IsInteger(left.type) || left.type == kValueFloat) &&
                       (IsInteger(right.type) || right.type == kValueFloat);
  if (!numeric) return {};
  return OrderOf(AsFloat(left), AsFloat(right));
}

}  // namespace

bool CompareScriptValues(const ScriptValue& left, ScriptOperator op, const ScriptValue& right) {
  const Order order = Compare(left, right);
  if (!order.comparable) return false;
  switch (op) {
    case ScriptOperator::kEqual:
      return order.equal;
    case ScriptOperator::kGreater:
      return order.greater;
    case ScriptOperator::kGreaterEqual:
      return order.equal || order.greater;
    case ScriptOperator::kLess:
      return order.less;
    case ScriptOperator::kLessEqual:
      return order.equal || order.less;
    case ScriptOperator::kNone:
      break;
  }
  return false;
}

namespace {

// The operands are there and end at a ')' with the block's '{' next after
// blanks.
StatementFault TextFault(std::string_view text, std::size_t end, const ConditionText& condition) {
  if (!condition.readable || end >= text.size() || condition.left.empty() ||
      (condition.op != ScriptOperator::kNone && condition.right.empty())) {
    return StatementFault::kMalformedCondition;
  }
  if (condition.op == ScriptOperator::kNone && text[end] == '!') return StatementFault::kNotAnOperator;
  if (text[end] != ')') return StatementFault::kMalformedCondition;
  const std::size_t next = text.find_first_not_of(" \t\r\n", end + 1);
  return next != kNone && text[next] == '{' ? StatementFault::kNone : StatementFault::kMalformedCondition;
}

ConditionText ReadOperands(std::string_view text, std::size_t& pos) {
  ConditionText condition;
  pos = text.find('(', pos);
  if (pos == kNone) {
    pos = text.size();
    return condition;
  }
  pos = AfterBlank(text, pos + 1);
  condition.left = ReadOperand(text, pos);
  if (pos >= text.size()) return condition;
  condition.readable = true;
  condition.op = ReadOperator(text, pos);
  if (condition.op != ScriptOperator::kNone) {
    pos = AfterBlank(text, pos);
    condition.right = ReadOperand(text, pos);
  }
  return condition;
}

}  // namespace

// The first blank after '(' is where the left operand starts: without one
// right after it, the start of the operand is skipped.
ConditionText ReadCondition(std::string_view text, std::size_t& pos) {
  const std::size_t open = text.find('(', pos);
  ConditionText condition = ReadOperands(text, pos);
  const bool blankAfterOpen = open != kNone && open + 1 < text.size() && (text[open + 1] == ' ' || text[open + 1] == '\t');
  condition.fault = blankAfterOpen ? TextFault(text, pos, condition) : StatementFault::kMalformedCondition;
  return condition;
}

bool EvaluateCondition(Object& context, const ConditionText& condition, Object* sender, ScriptMistake& mistake) {
  if (!condition.readable) return false;
  GetterCall left;
  if (!left.Prepare(context, condition.left, sender, mistake)) return false;
  const ScriptValue leftValue = left.Send(true);
  if (condition.op == ScriptOperator::kNone) return left.Send(false).bits != 0;
  const std::string_view rightText = condition.right;
  ScriptValue rightValue{kValueFloat, 0};
  if (rightText.empty() || rightText[0] <= '9') {
    const float number = ParseFloat(rightText);
    std::memcpy(&rightValue.bits, &number, sizeof(number));
  } else {
    GetterCall right;
    if (!right.Prepare(context, rightText, sender, mistake)) return false;
    rightValue = right.Send(true);
  }
  return CompareScriptValues(leftValue, condition.op, rightValue);
}

}  // namespace tge

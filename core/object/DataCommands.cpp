#include "core/object/DataCommands.h"

#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>

#include "core/object/Object.h"
#include "core/object/ObjectMistake.h"
#include "core/object/ObjectRef.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandDocRange.h"
#include "core/registry/CommandRegistry.h"

namespace tge {
namespace {

constexpr std::string_view kDoesNothing = "Does nothing";

// Each line's range, read once: the lines are static text.
const DocumentedRange& RangeOf(const char* text) {
  static std::unordered_map<const char*, DocumentedRange> ranges;
  auto it = ranges.find(text);
  if (it == ranges.end()) it = ranges.emplace(text, ReadDocumentedRange(text)).first;
  return it->second;
}

bool IsNumberType(std::int32_t type) { return type == kValueFloat || type == kValueInt || type == kValueDword; }

double ReadNumber(std::int32_t type, const void* block) {
  const CommandArgs args(const_cast<void*>(block));
  if (type == kValueFloat) return args.Get<float>();
  if (type == kValueInt) return args.Get<std::int32_t>();
  return args.Get<std::uint32_t>();
}

// What a one-number getter of the object gives; nothing when it has none.
std::optional<double> ReadGetter(Object& object, const CommandRecord* getter) {
  if (getter == nullptr || (getter->flags & kCommandGetter) == 0 || getter->argumentCount != 1 ||
      !IsNumberType(getter->argumentTypes[0])) {
    return std::nullopt;
  }
  alignas(8) std::uint8_t block[16] = {};
  if (object.ExecuteCommand(static_cast<std::uint32_t>(getter->id), block) == 0) return std::nullopt;
  return ReadNumber(getter->argumentTypes[0], block);
}

// A bound as the object holds it now: a number, or the property it names.
struct Bound {
  std::optional<double> value;
  std::string shown;
};

Bound ReadBound(Object& object, const std::optional<double>& number, const std::string& name) {
  if (number) return {number, MistakeNumber(*number)};
  if (name.empty()) return {};
  const std::optional<double> value = ReadGetter(object, FindCommand(FindCommandId(&object, "Get" + name)));
  return {value, value ? name + " " + MistakeNumber(*value) : name};
}

// The rule a value broke, as the line gives it; empty when it holds.
std::string BrokenRule(Object& object, const DocumentedRange& range, double value) {
  const Bound low = ReadBound(object, range.min, range.minName);
  const Bound high = ReadBound(object, range.max, range.maxName);
  const bool belowLow = low.value && (range.aboveMin ? !(value > *low.value) : !(value >= *low.value));
  const bool aboveHigh = high.value && !(value <= *high.value);
  if (!belowLow && !aboveHigh) return {};
  if (range.aboveMin) return "above " + low.shown;
  if (high.shown.empty()) return low.shown + " and up";
  return low.shown + " to " + high.shown;
}

// What the object holds after the send, read back by the property's getter.
std::string Outcome(Object& object, const CommandRecord& setter, const DocumentedRange& range, double value) {
  const CommandRecord* getter = FindCommand(setter.id + 1);
  const bool pair = getter != nullptr && getter->name.size() == setter.name.size() &&
                    getter->name.compare(3, std::string::npos, setter.name, 3) == 0;
  const std::optional<double> held = pair ? ReadGetter(object, getter) : std::nullopt;
  if (held) return *held == value ? "it is kept as it is" : "it is kept as " + MistakeNumber(*held);
  return range.kept ? "it is brought within" : "it is kept as it is";
}

void SayOutside(Object& object, const CommandRecord& setter, const DocumentedRange& range, double value) {
  const std::string rule = BrokenRule(object, range, value);
  if (rule.empty()) return;
  SayObjectMistake(object, setter.name,
                   setter.name + " " + MistakeNumber(value) + " is outside " + rule + "; " +
                       Outcome(object, setter, range, value));
}

// The range a one-number setter is checked against; null when its line
// gives none.
const DocumentedRange* CheckedRange(const CommandRecord& record, const CommandDoc* doc) {
  if (doc == nullptr || doc->range == nullptr || (record.flags & kCommandSetter) == 0 || record.argumentCount != 1 ||
      !IsNumberType(record.argumentTypes[0])) {
    return nullptr;
  }
  const DocumentedRange& range = RangeOf(doc->range);
  return range.HasBounds() || range.HasNamedBounds() ? &range : nullptr;
}

void SayIfDoesNothing(const Object& object, const CommandRecord& record, const CommandDoc* doc) {
  // Asked at every statement: the first letter turns nearly every line
  // away before the words are compared, in place.
  if (doc == nullptr || doc->meaning == nullptr || doc->meaning[0] != kDoesNothing[0] ||
      std::strncmp(doc->meaning, kDoesNothing.data(), kDoesNothing.size()) != 0) {
    return;
  }
  SayObjectMistake(object, record.name, record.name + ": " + doc->meaning);
}

}  // namespace

int ExecuteDataCommand(Object& target, std::uint32_t id, void* block) {
  const CommandRecord* record = FindCommand(static_cast<int>(id));
  return record != nullptr ? ExecuteDataCommand(target, *record, block) : target.ExecuteCommand(id, block);
}

int ExecuteDataCommand(Object& target, const CommandRecord& record, void* block) {
  if ((record.flags & kCommandObjectBlock) != 0) return 1;
  const CommandDoc* doc = BuildCommandRegistry().FindDoc(record.id);
  SayIfDoesNothing(target, record, doc);
  const DocumentedRange* range = block != nullptr ? CheckedRange(record, doc) : nullptr;
  const double value = range != nullptr ? ReadNumber(record.argumentTypes[0], block) : 0;
  ObjectRef<> still;
  if (range != nullptr) still.Set(&target);
  const int answer = target.ExecuteCommand(static_cast<std::uint32_t>(record.id), block);
  if (still) SayOutside(target, record, *range, value);
  return answer;
}

void SayIfOutsideDocumentedRange(Object& object, int setterId, double value) {
  const CommandRecord* setter = FindCommand(setterId);
  if (setter == nullptr) return;
  if (const DocumentedRange* range = CheckedRange(*setter, BuildCommandRegistry().FindDoc(setterId))) {
    SayOutside(object, *setter, *range, value);
  }
}

}  // namespace tge

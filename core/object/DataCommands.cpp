#include "core/object/DataCommands.h"

#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/object/Object.h"
#include "core/object/ObjectMistake.h"
#include "core/object/ObjectRef.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandDocRange.h"
#include "core/registry/CommandRegistry.h"

namespace tge {
namespace {

constexpr std::string_view kDoesNothing = "Does nothing";

bool IsNumberType(std::int32_t type) { return type == kValueFloat || type == kValueInt || type == kValueDword; }

double ReadNumber(std::int32_t type, const void* block) {
  const CommandArgs args(const_cast<void*>(block));
  if (type == kValueFloat) return args.Get<float>();
  if (type == kValueInt) return args.Get<std::int32_t>();
  return args.Get<std::uint32_t>();
}

bool IsOneNumber(const CommandRecord* record, std::int32_t kind) {
  return record != nullptr && (record->flags & kind) != 0 && record->argumentCount == 1 &&
         IsNumberType(record->argumentTypes[0]);
}

// What a one-number getter gives; nothing when it fails.
std::optional<double> ReadGetter(Object& object, const CommandRecord& getter) {
  alignas(8) std::uint8_t block[16] = {};
  if (object.ExecuteCommand(static_cast<std::uint32_t>(getter.id), block) == 0) return std::nullopt;
  return ReadNumber(getter.argumentTypes[0], block);
}

// A one-number setter's range, and the getters of the bounds it names as
// the class last checked finds them.
struct RangeCheck {
  explicit RangeCheck(DocumentedRange documented)
      : range(std::move(documented)),
        low(range.min.value_or(-std::numeric_limits<double>::infinity())),
        high(range.max.value_or(std::numeric_limits<double>::infinity())) {}

  DocumentedRange range;
  // The line's numeric bounds, without and beyond them where it gives none.
  double low;
  double high;
  int getterClass = -1;
  const CommandRecord* minGetter = nullptr;
  const CommandRecord* maxGetter = nullptr;
};

// The bounds as the object holds them at a send: absent where the line
// gives none or its named getter cannot be read.
struct Limits {
  std::optional<double> low;
  std::optional<double> high;
};

// What each command sent from data is checked against, read once from its
// record and reference line when it is first sent, and again after the
// registry changes; a send that breaks no rule compares numbers alone.
class SendChecks {
 public:
  static constexpr std::int32_t kResolved = 1;
  static constexpr std::int32_t kDoesNothingBit = 2;
  static constexpr std::int32_t kObjectBlockBit = 4;
  static constexpr std::int32_t kRangeShift = 3;

  // kResolved, with kDoesNothingBit for a line that begins "Does nothing",
  // kObjectBlockBit for a command whose block holds an object, and above
  // kRangeShift's bits the range's index + 1. kResolved alone is a plain
  // send.
  std::int32_t CodeOf(const CommandRecord& record) {
    const std::int32_t code = KnownCode(static_cast<std::uint32_t>(record.id));
    return code != 0 ? code : Resolve(record);
  }

  // The code of an id resolved under the registry as it stands, or 0: a
  // posted call's id is answered without its record being looked up.
  std::int32_t KnownCode(std::uint32_t id) const {
    return generation_ == CommandRegistryGeneration() && id < codes_.size() ? codes_[id] : 0;
  }

  RangeCheck* RangeOf(std::int32_t code) {
    const std::int32_t index = code >> kRangeShift;
    return index > 0 ? &ranges_[static_cast<std::size_t>(index - 1)] : nullptr;
  }

 private:
  [[gnu::noinline]] std::int32_t Resolve(const CommandRecord& record) {
    if (generation_ != CommandRegistryGeneration()) {
      generation_ = CommandRegistryGeneration();
      codes_.assign(static_cast<std::size_t>(kCommandIdCount), 0);
      ranges_.clear();
      rangeLines_.clear();
    }
    const CommandDoc* doc = BuildCommandRegistry().FindDoc(record.id);
    std::int32_t code = kResolved;
    if ((record.flags & kCommandObjectBlock) != 0) code |= kObjectBlockBit;
    if (doc != nullptr && doc->meaning != nullptr &&
        std::strncmp(doc->meaning, kDoesNothing.data(), kDoesNothing.size()) == 0) {
      code |= kDoesNothingBit;
    }
    if (doc != nullptr && doc->range != nullptr && IsOneNumber(&record, kCommandSetter)) {
      code |= RangeIndex(doc->range) << kRangeShift;
    }
    return codes_[static_cast<std::size_t>(record.id)] = code;
  }

  // Index + 1 of a line's range, read once for each line (setters that
  // share a line share it); 0 when it gives no bounds.
  std::int32_t RangeIndex(const char* text) {
    for (std::size_t i = 0; i < rangeLines_.size(); ++i) {
      if (rangeLines_[i] == text) return static_cast<std::int32_t>(i + 1);
    }
    DocumentedRange range = ReadDocumentedRange(text);
    if (!range.HasBounds() && !range.HasNamedBounds()) return 0;
    ranges_.emplace_back(std::move(range));
    rangeLines_.push_back(text);
    return static_cast<std::int32_t>(ranges_.size());
  }

  std::uint64_t generation_ = ~std::uint64_t{0};
  std::vector<std::int32_t> codes_;
  std::vector<RangeCheck> ranges_;
  std::vector<const char*> rangeLines_;  // the line of each range
};

constinit SendChecks checks;

const CommandRecord* NamedGetter(const Object& object, const std::string& name) {
  if (name.empty()) return nullptr;
  const CommandRecord* getter = FindCommand(FindCommandId(&object, "Get" + name));
  return IsOneNumber(getter, kCommandGetter) ? getter : nullptr;
}

std::optional<double> ReadBound(Object& object, const std::optional<double>& number, const CommandRecord* getter) {
  if (number || getter == nullptr) return number;
  return ReadGetter(object, *getter);
}

void FindNamedGetters(const Object& object, RangeCheck& check) {
  if (!check.range.HasNamedBounds() || check.getterClass == object.GetClassId()) return;
  check.getterClass = object.GetClassId();
  check.minGetter = NamedGetter(object, check.range.minName);
  check.maxGetter = NamedGetter(object, check.range.maxName);
}

Limits ReadLimits(Object& object, RangeCheck& check) {
  FindNamedGetters(object, check);
  const DocumentedRange& range = check.range;
  return {ReadBound(object, range.min, check.minGetter), ReadBound(object, range.max, check.maxGetter)};
}

// A bound named by a getter, read into bound when the line gives no number
// there; false when the getter fails.
bool ReadNamedBound(Object& object, const std::optional<double>& number, const CommandRecord* getter, double& bound) {
  if (number || getter == nullptr) return true;
  alignas(8) std::uint8_t block[16] = {};
  if (object.ExecuteCommand(static_cast<std::uint32_t>(getter->id), block) == 0) return false;
  bound = ReadNumber(getter->argumentTypes[0], block);
  return true;
}

// Whether the value is surely within the range, compared as numbers with
// nothing built; false sends it through the whole reading (ReadLimits,
// Holds), which also tells what to say.
bool SurelyHolds(Object& object, RangeCheck& check, double value) {
  double low = check.low;
  double high = check.high;
  FindNamedGetters(object, check);
  if (!ReadNamedBound(object, check.range.min, check.minGetter, low) ||
      !ReadNamedBound(object, check.range.max, check.maxGetter, high)) {
    return false;
  }
  return (check.range.aboveMin ? value > low : value >= low) && value <= high;
}

bool Holds(const DocumentedRange& range, const Limits& limits, double value) {
  const bool belowLow = limits.low && (range.aboveMin ? !(value > *limits.low) : !(value >= *limits.low));
  const bool aboveHigh = limits.high && !(value <= *limits.high);
  return !belowLow && !aboveHigh;
}

// A bound as the line and the object give it: "0", "SliderMax 10", or the
// name alone when its getter could not be read.
std::string Shown(const std::optional<double>& number, const std::string& name, const std::optional<double>& held) {
  if (number) return MistakeNumber(*number);
  if (name.empty()) return {};
  return held ? name + " " + MistakeNumber(*held) : name;
}

// The rule a value broke, as the line gives it: "0 to 1", "0 and up",
// "above 0" or "at most LookAtLimitX 1.5708".
std::string BrokenRule(const DocumentedRange& range, const Limits& limits) {
  const std::string low = Shown(range.min, range.minName, limits.low);
  if (range.aboveMin) return "above " + low;
  const std::string high = Shown(range.max, range.maxName, limits.high);
  if (high.empty()) return low + " and up";
  if (low.empty()) return "at most " + high;
  return low + " to " + high;
}

// The value as the script wrote it: a Dword's bits past the largest whole
// number a script writes came from a negative one ("-1", not 4294967295).
double WrittenValue(const CommandRecord& setter, double value) {
  if (setter.argumentTypes[0] != kValueDword) return value;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// What the object holds after the send, read back by the property's getter.
std::string Outcome(Object& object, const CommandRecord& setter, const DocumentedRange& range, double value) {
  const CommandRecord* getter = FindCommand(setter.id + 1);
  const bool pair = IsOneNumber(getter, kCommandGetter) && getter->name.size() == setter.name.size() &&
                    getter->name.compare(3, std::string::npos, setter.name, 3) == 0;
  const std::optional<double> held = pair ? ReadGetter(object, *getter) : std::nullopt;
  if (held) return *held == value ? "it is kept as it is" : "it is kept as " + MistakeNumber(*held);
  return range.kept ? "it is brought within" : "it is kept as it is";
}

void SayOutside(Object& object, const CommandRecord& setter, const DocumentedRange& range, const Limits& limits,
                double value) {
  SayObjectMistake(object, setter.name,
                   setter.name + " " + MistakeNumber(WrittenValue(setter, value)) + " is outside " +
                       BrokenRule(range, limits) + "; " + Outcome(object, setter, range, value));
}

void SayDoesNothing(const Object& object, const CommandRecord& record) {
  SayObjectMistake(object, record.name, record.name + ": " + BuildCommandRegistry().FindDoc(record.id)->meaning);
}

// A send with a rule to check: the bounds are read before it, and a value
// outside them is said once the object has taken it, in one line: a setter
// that refuses such a value has its own words dropped, and the line is its
// answer (so a script's statement says no second one).
[[gnu::noinline]] int CheckedSend(Object& target, const CommandRecord& record, void* block, std::int32_t code) {
  if ((code & SendChecks::kDoesNothingBit) != 0) SayDoesNothing(target, record);
  const auto id = static_cast<std::uint32_t>(record.id);
  RangeCheck* check = block != nullptr ? checks.RangeOf(code) : nullptr;
  if (check == nullptr) return target.ExecuteCommand(id, block);
  const double value = ReadNumber(record.argumentTypes[0], block);
  if (SurelyHolds(target, *check, value)) return target.ExecuteCommand(id, block);
  const Limits limits = ReadLimits(target, *check);
  if (Holds(check->range, limits, value)) return target.ExecuteCommand(id, block);
  const ObjectRef<> still(&target);
  RefusalCatch ownWords;
  const int answer = target.ExecuteCommand(id, block);
  ownWords.Take();
  if (!still) return answer;
  SayOutside(target, record, check->range, limits, value);
  return 1;
}

}  // namespace

int ExecuteDataCommand(Object& target, std::uint32_t id, void* block) {
  if (checks.KnownCode(id) == SendChecks::kResolved) return target.ExecuteCommand(id, block);
  const CommandRecord* record = FindCommand(static_cast<int>(id));
  return record != nullptr ? ExecuteDataCommand(target, *record, block) : target.ExecuteCommand(id, block);
}

int ExecuteDataCommand(Object& target, const CommandRecord& record, void* block) {
  return DataSend(record)(target, block);
}

DataSend::DataSend(const CommandRecord& record)
    : record_(&record), code_(checks.CodeOf(record)), plain_(code_ == SendChecks::kResolved) {}

int DataSend::operator()(Object& target, void* block) const {
  if (plain_) return target.ExecuteCommand(static_cast<std::uint32_t>(record_->id), block);
  if ((code_ & SendChecks::kObjectBlockBit) != 0) return 1;
  return CheckedSend(target, *record_, block, code_);
}

void SayIfOutsideDocumentedRange(Object& object, int setterId, double value) {
  const CommandRecord* setter = FindCommand(setterId);
  if (setter == nullptr) return;
  RangeCheck* check = checks.RangeOf(checks.CodeOf(*setter));
  if (check == nullptr) return;
  const Limits limits = ReadLimits(object, *check);
  if (!Holds(check->range, limits, value)) SayOutside(object, *setter, check->range, limits, value);
}

}  // namespace tge

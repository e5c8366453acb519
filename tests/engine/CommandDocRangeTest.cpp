// Every property's documented default and range against the engine: each
// property whose reference text gives numbers is read on a fresh object of
// its type, and set past its range's ends; the reference must say "not
// enforced" exactly where the setter keeps a value outside (the reference
// writer marks it from the same reading of the text), and must name a range
// wherever the setter keeps one.
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "core/object/DataCommands.h"
#include "core/object/ObjectMistake.h"
#include "core/registry/BaseCommandIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandDocRange.h"
#include "core/registry/CommandRegistry.h"
#include "core/registry/ObjectFactory.h"
#include "tests/engine/EngineTestFixture.h"

namespace tge::test {
namespace {

constexpr double kTolerance = 1e-4;

bool IsProperty(const CommandRecord& setter) {
  const CommandRecord* getter = FindCommand(setter.id + 1);
  return (setter.flags & kCommandSetter) != 0 && getter != nullptr && (getter->flags & kCommandGetter) != 0 &&
         setter.name.size() > 3 && getter->name.substr(3) == setter.name.substr(3) && setter.argumentCount == 1;
}

// The numbers a value of the type holds, and whether they are floats.
struct Shape {
  std::size_t count = 0;
  bool floats = false;
};

Shape ShapeOf(std::int32_t type) {
  switch (type) {
    case kValueInt:
    case kValueDword:
    case kValueBool:
      return {1, false};
    case kValueFloat:
      return {1, true};
    case kValueVector2:
      return {2, true};
    case kValueVector3:
      return {3, true};
    case kValueVector4:
    case kValueQuaternion:
    case kValueColor:
      return {4, true};
    default:
      return {};
  }
}

class PropertyProbe {
 public:
  PropertyProbe(Object& object, const CommandRecord& setter)
      : object_(object), setter_(setter), shape_(ShapeOf(setter.argumentTypes[0])) {}

  bool Numeric() const { return shape_.count > 0; }

  std::vector<double> Read() {
    alignas(16) std::uint8_t block[1024] = {};
    object_.ExecuteCommand(static_cast<std::uint32_t>(setter_.id + 1), block);
    std::vector<double> values;
    for (std::size_t i = 0; i < shape_.count; ++i) values.push_back(Component(block, i));
    return values;
  }

  std::string ReadText() {
    std::string text;
    object_.ExecuteCommand(static_cast<std::uint32_t>(setter_.id + 1), &text);
    return text;
  }

  // Sets every component to value; whether it reads back so.
  bool Keeps(double value) {
    alignas(16) std::uint8_t block[1024] = {};
    for (std::size_t i = 0; i < shape_.count; ++i) {
      if (shape_.floats) {
        const auto number = static_cast<float>(value);
        std::memcpy(block + 4 * i, &number, 4);
      } else {
        const auto number = static_cast<std::int32_t>(value);
        std::memcpy(block + 4 * i, &number, 4);
      }
    }
    object_.ExecuteCommand(static_cast<std::uint32_t>(setter_.id), block);
    // Whole numbers compare exactly: a count cut by one is not kept.
    const double tolerance = shape_.floats ? kTolerance * std::max(1.0, std::fabs(value)) : 0.0;
    for (double read : Read()) {
      if (std::fabs(read - value) > tolerance) return false;
    }
    return true;
  }

 private:
  double Component(const std::uint8_t* block, std::size_t i) const {
    if (shape_.floats) {
      float number = 0;
      std::memcpy(&number, block + 4 * i, 4);
      return number;
    }
    std::int32_t number = 0;
    std::memcpy(&number, block + 4 * i, 4);
    return number;
  }

  Object& object_;
  const CommandRecord& setter_;
  Shape shape_;
};

class CommandDocRangeTest : public EngineTest {
 protected:
  // A fresh object of the type that owns the id; the engine for its own.
  Object* ObjectFor(int id) {
    const int classId = id / kCommandsPerClass;
    if (classId == kClassEngine) return engine;
    if (GetObjectFactory().GetClassStatus(classId) != ClassStatus::kBuilt) return nullptr;
    made.push_back(CreateObject(classId, nullptr, nullptr));
    return made.back().get();
  }

  std::string Name(const CommandRecord& setter) const {
    return setter.name.substr(3) + " (" + std::to_string(setter.id) + ")";
  }

  // What is wrong with the default the text gives; empty when it is true
  // or the text gives none that numbers can check.
  std::string CheckDefault(PropertyProbe& probe, const CommandRecord& setter, const char* text) {
    if (!probe.Numeric()) {
      const bool wrong = DocumentsEmptyDefault(text) && setter.argumentTypes[0] == kValueString &&
                         !probe.ReadText().empty();
      return wrong ? Name(setter) + ": default is not empty" : "";
    }
    const std::vector<double> documented = ReadDocumentedDefault(text);
    if (documented.empty()) return {};
    const std::vector<double> read = probe.Read();
    if (documented.size() != 1 && documented.size() != read.size()) return {};
    for (std::size_t i = 0; i < read.size(); ++i) {
      const double expected = documented[documented.size() == 1 ? 0 : i];
      if (std::fabs(read[i] - expected) <= kTolerance * std::max(1.0, std::fabs(expected))) continue;
      // A value of a list's selected entry, or of a part the object has
      // not made yet, is no fresh object's: it cannot be set either.
      if (!probe.Keeps(expected)) return {};
      return Name(setter) + ": documented default " + text + ", the engine gives " + std::to_string(read[i]);
    }
    return {};
  }

  // What is wrong with what the text says of keeping the range.
  std::string CheckRange(PropertyProbe& probe, const CommandRecord& setter, const char* text) {
    const DocumentedRange range = ReadDocumentedRange(text);
    if (!probe.Numeric() || !range.HasBounds()) return {};
    const double inside = range.max ? *range.max : *range.min + (range.aboveMin ? 1 : 0);
    if (!probe.Keeps(inside)) return {};  // needs more than a fresh object (a selected entry, a body)
    const bool unsignedOnly = setter.argumentTypes[0] == kValueDword || setter.argumentTypes[0] == kValueBool;
    std::vector<double> outside;
    if (range.max) outside.push_back(*range.max + 1);
    if (range.min && !(unsignedOnly && *range.min <= 0)) outside.push_back(*range.min - (range.aboveMin ? 0 : 1));
    bool keepsOutside = false;
    for (double value : outside) keepsOutside = probe.Keeps(value) || keepsOutside;
    if (keepsOutside == !range.kept) return {};
    return Name(setter) + ": \"" + text + "\" but the setter " +
           (keepsOutside ? "keeps a value outside" : "brings a value into the range");
  }

  // What is wrong with a row that names no range: a setter that keeps two
  // values within (a half and one, or one and two) but brings -1 or 1000 to
  // another keeps a range the row must name. A row that names its values
  // ("0 or 1") names them all. The object is a fresh one, or one with the
  // editor's defaults where only that keeps a value (a sensor's radius needs
  // the sensor InitializeNewObject makes).
  std::string CheckUnstatedRange(const CommandRecord& setter, const char* text) {
    static const std::regex namedValues(R"((^|; )-?[0-9.]+ or -?[0-9.]+)");
    const DocumentedRange range = ReadDocumentedRange(text);
    const Shape shape = ShapeOf(setter.argumentTypes[0]);
    if (range.HasBounds() || range.HasNamedBounds() || shape.count == 0 || setter.argumentTypes[0] == kValueBool ||
        std::regex_search(text, namedValues)) {
      return {};
    }
    const double inside[] = {shape.floats ? 0.5 : 1.0, shape.floats ? 1.0 : 2.0};
    for (const bool initialized : {false, true}) {
      Object* object = ObjectFor(setter.id);
      if (object == nullptr || object == engine) return {};
      if (initialized) object->ExecuteCommand(kCommandInitializeNewObject, nullptr);
      PropertyProbe probe(*object, setter);
      if (!probe.Keeps(inside[0]) || !probe.Keeps(inside[1])) continue;
      for (const double outside : {-1.0, 1000.0}) {
        if (!probe.Keeps(outside)) {
          return Name(setter) + ": \"" + text + "\" names no range but the setter changes " +
                 std::to_string(outside);
        }
      }
      return {};
    }
    return {};
  }

  std::vector<std::unique_ptr<Object>> made;
};

TEST_F(CommandDocRangeTest, EveryDefaultAndRangeIsTheEngines) {
  std::vector<std::string> wrong;
  int checked = 0;
  for (std::span<const CommandDoc> table : BuildCommandRegistry().CommandDocs()) {
    for (const CommandDoc& doc : table) {
      const CommandRecord* setter = FindCommand(doc.id);
      if (setter == nullptr || !IsProperty(*setter)) continue;
      Object* object = ObjectFor(doc.id);
      if (object == nullptr) continue;
      PropertyProbe probe(*object, *setter);
      const char* text = doc.range != nullptr ? doc.range : "";
      for (const std::string& problem : {CheckDefault(probe, *setter, text), CheckRange(probe, *setter, text),
                                         CheckUnstatedRange(*setter, text)}) {
        if (!problem.empty()) wrong.push_back(problem);
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 500);
  std::string list;
  for (const std::string& problem : wrong) list += problem + "\n";
  EXPECT_TRUE(wrong.empty()) << list;
}

// A value of the setter's own type past the range's far end, as the object
// holds its bounds; nothing where no such value exists.
std::optional<double> OutsideValue(Object& object, const CommandRecord& setter, const DocumentedRange& range) {
  const auto named = [&object](const std::string& name) -> std::optional<double> {
    const CommandRecord* getter = FindCommand(FindCommandId(&object, "Get" + name));
    if (name.empty() || getter == nullptr || getter->argumentCount != 1) return std::nullopt;
    alignas(16) std::uint8_t block[64] = {};
    if (object.ExecuteCommand(static_cast<std::uint32_t>(getter->id), block) == 0) return std::nullopt;
    if (getter->argumentTypes[0] == kValueFloat) return CommandArgs(block).Get<float>();
    return CommandArgs(block).Get<std::int32_t>();
  };
  const std::optional<double> high = range.max ? range.max : named(range.maxName);
  const std::optional<double> low = range.min ? range.min : named(range.minName);
  const bool floats = setter.argumentTypes[0] == kValueFloat;
  const auto step = [floats](double bound) { return floats ? std::max(1.0, std::fabs(bound)) : 1.0; };
  std::optional<double> value;
  if (high) value = *high + step(*high);
  else if (low) value = range.aboveMin ? *low : *low - step(*low);
  const bool unsignedOnly = setter.argumentTypes[0] == kValueDword;
  if (value && !floats && (*value > std::numeric_limits<std::int32_t>::max() || (unsignedOnly && *value < 0))) {
    return std::nullopt;
  }
  return value;
}

// Every ranged property sent a value past its range as a script sends it:
// one line says it, built as every such line is built.
TEST_F(CommandDocRangeTest, EveryValueOutsideARangeIsSaidOnceAsTheFamilySaysIt) {
  const std::string number = R"(-?[0-9]+(?:\.[0-9]+)?)";
  const std::string bound = "(?:" + number + "|[A-Z][A-Za-z0-9]+(?: " + number + ")?)";
  const std::regex line("^[A-Za-z0-9]+ (?:\"[^\"]*\"|/[^:]*): Set[A-Za-z0-9]+ " + number + " is outside (?:" + bound +
                        " to " + bound + "|" + number + " and up|above " + number + "|at most " + bound +
                        "); it is (?:kept as it is|kept as " + number + "|brought within)\n$");
  std::vector<std::string> wrong;
  int checked = 0;
  for (std::span<const CommandDoc> table : BuildCommandRegistry().CommandDocs()) {
    for (const CommandDoc& doc : table) {
      const CommandRecord* setter = FindCommand(doc.id);
      if (setter == nullptr || !IsProperty(*setter) || doc.range == nullptr) continue;
      const std::int32_t type = setter->argumentTypes[0];
      const DocumentedRange range = ReadDocumentedRange(doc.range);
      Object* object = type == kValueFloat || type == kValueInt || type == kValueDword ? ObjectFor(doc.id) : nullptr;
      const std::optional<double> value = object != nullptr ? OutsideValue(*object, *setter, range) : std::nullopt;
      if (!value) continue;
      alignas(16) std::uint8_t block[64] = {};
      if (type == kValueFloat) CommandArgs(block).Set(static_cast<float>(*value));
      else CommandArgs(block).Set(static_cast<std::int32_t>(*value));
      ::testing::internal::CaptureStderr();
      ExecuteDataCommand(*object, *setter, block);
      const std::string said = ::testing::internal::GetCapturedStderr();
      ++checked;
      const std::string sent = " " + setter->name + " " + MistakeNumber(*value) + " is outside ";
      if (!std::regex_match(said, line) || said.find(sent) == std::string::npos) {
        wrong.push_back(Name(*setter) + " sent " + MistakeNumber(*value) + ": " + (said.empty() ? "nothing\n" : said));
      }
    }
  }
  EXPECT_GT(checked, 100);
  std::string list;
  for (const std::string& problem : wrong) list += problem;
  EXPECT_TRUE(wrong.empty()) << list;
}

TEST(CommandDocRange, ReadsTheReferencesWording) {
  const DocumentedRange speed = ReadDocumentedRange("0 to 250; default 0");
  EXPECT_EQ(speed.min, 0);
  EXPECT_EQ(speed.max, 250);
  EXPECT_EQ(ReadDocumentedRange("0 (silent) to 1; default 1").max, 1);
  EXPECT_EQ(ReadDocumentedRange("seconds; 0 to TimerLength; default 0").max, std::nullopt);
  EXPECT_EQ(ReadDocumentedRange("seconds; 0 to TimerLength; default 0").maxName, "TimerLength");
  EXPECT_EQ(ReadDocumentedRange("SliderMin to SliderMax, kept within; default 0").minName, "SliderMin");
  EXPECT_TRUE(ReadDocumentedRange("kilograms; above 0; default 1").aboveMin);
  EXPECT_EQ(ReadDocumentedRange("radians; at most LookAtLimitX, kept within; default 0").maxName, "LookAtLimitX");
  EXPECT_EQ(ReadDocumentedRange("at most 3; default 0").max, 3);
  EXPECT_FALSE(ReadDocumentedRange("metres; default 0, 0, 0").HasBounds());
  EXPECT_EQ(ReadDocumentedDefault("metres; default 0.4 each"), std::vector<double>{0.4});
  EXPECT_EQ(ReadDocumentedDefault("colour; default 1, 0.5, 0, 1"), (std::vector<double>{1, 0.5, 0, 1}));
  EXPECT_EQ(ReadDocumentedDefault("on or off; default on"), std::vector<double>{1});
  EXPECT_EQ(ReadDocumentedDefault("0 to 3; default -1 (none)"), std::vector<double>{-1});
  EXPECT_TRUE(ReadDocumentedDefault("metres; default 0 after InitializeNewObject").empty());
  EXPECT_EQ(ShownRange("0 to 250; default 0"), "0 to 250 (not enforced: a value outside is kept, and said); default 0");
  EXPECT_EQ(ShownRange("0 to 1, kept within; default 0"), "0 to 1, kept within; default 0");
}

}  // namespace
}  // namespace tge::test

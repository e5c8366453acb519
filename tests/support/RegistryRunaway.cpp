/*
 * Builds the runaway table and the objects it runs against. RegistryRunawayRows walks every built
 * class and keeps each non-event, non-getter command (its own block, plus the base block where
 * asked) whose arguments all have a costliest text, paired with the statement CostliestStatement
 * builds. MakeFilledObject makes a target with plain children, then runs the matching kFillers
 * entries on it through Fill. AddRunaway then gives the target the self-calling script "Go", and
 * FireRunaway starts it, so a row is used in the order make, add, fire.
 */
#include "tests/support/RegistryRunaway.h"

#include <algorithm>
#include <string>

#include "core/object/Object.h"
#include "core/object/ObjectRecords.h"
#include "core/registry/ClassIds.h"
#include "core/registry/CommandRegistry.h"
#include "core/registry/ObjectFactory.h"
#include "core/registry/ValueType.h"

namespace tge {
namespace {

// A type's Add command and the size it grows to; kClassObject's grow on
// every type. unit > 1 sends a text of unit characters size / unit times,
// else each call gets a name of its own.
struct Filler {
  int classId;
  const char* command;
  int FillSizes::*size;
  int unit;
};

constexpr Filler kFillers[] = {
    {kClassObject, "AddGeometry", &FillSizes::items, 1},
    {kClassTimer, "AddTimerKey", &FillSizes::timerKeys, 1},
    {kClassData, "AddData", &FillSizes::dataValues, 1},
    {kClassText, "AddTextText", &FillSizes::textBytes, 1024},
    {kClassListBox, "AddListBoxItem", &FillSizes::listItems, 1},
    {kClassSpline, "AddSplinePoint", &FillSizes::splinePoints, 1},
    {kClassMotionLayers, "AddLayer", &FillSizes::items, 1},
    {kClassInput, "AddInputEvent", &FillSizes::items, 1},
    {kClassInput, "AddInputAxis", &FillSizes::items, 1},
    {kClassSound, "AddSound", &FillSizes::items, 1},
    {kClassMesh, "AddMesh", &FillSizes::items, 1},
    {kClassAnimation, "AddAnimation", &FillSizes::items, 1},
    {kClassSkinMesh, "AddSkinMeshAnimation", &FillSizes::items, 1},
    {kClassFilmGrain, "AddFilmGrainLineMaterial", &FillSizes::items, 1},
    {kClassFilmGrain, "AddFilmGrainDetailMaterial", &FillSizes::items, 1},
    {kClassSpace, "AddSpaceSubBox", &FillSizes::items, 1},
    {kClassSpace, "AddSpaceCollision", &FillSizes::items, 1},
    {kClassSpace, "AddSpaceMesh", &FillSizes::items, 1},
    {kClassSpawnPoint, "AddSpawnPointObject", &FillSizes::items, 1},
    {kClassPlayerRadar, "AddPlayerRadarObject", &FillSizes::items, 1},
    {kClassVisionGraph, "Vision Create", &FillSizes::items, 1},
};

// Looks the command up by name on the target itself, so a type without it is skipped. It only
// calls commands taking nothing or a single string, which travels as a pointer to a std::string. A
// size below unit still gives one call. For example, textBytes 1<<20 with unit 1024 makes 1024
// calls of 1024 'x' each.
void Fill(Object& target, const Filler& filler, const FillSizes& sizes) {
  const CommandRecord* record = FindCommand(FindCommandId(&target, filler.command));
  if (record == nullptr) return;
  const bool named = record->argumentTypes.size() == 1 && record->argumentTypes[0] == kValueString;
  if (!named && !record->argumentTypes.empty()) return;
  const int calls = std::max(1, sizes.*filler.size / filler.unit);
  std::string argument(static_cast<std::size_t>(filler.unit), 'x');
  for (int call = 0; call < calls; ++call) {
    // With unit 1 each call gets a distinct name, "Item0", "Item1" and so on, so no call collides
    // with an earlier one.
    if (filler.unit == 1) argument = "Item" + std::to_string(call);
    target.ExecuteCommand(static_cast<std::uint32_t>(record->id), named ? &argument : nullptr);
  }
}

}  // namespace

// Numbers use the 32-bit signed maximum for integers and 1e9 for floats. Composite types repeat
// the float, comma-joined, once per component: a Vector3 gives "1000000000,1000000000,1000000000".
std::string CostliestValue(std::int32_t type) {
  const std::string big = "2147483647";
  const std::string far = "1000000000";
  const auto repeat = [&far](int count) {
    std::string values = far;
    for (int i = 1; i < count; ++i) values += "," + far;
    return values;
  };
  switch (type) {
    case kValueInt:
    case kValueDword:
      return big;
    case kValueFloat:
      return far;
    case kValueBool:
      return "1";
    case kValueString:
    case kValueString128:
      return std::string(127, 'x');
    case kValueTreePath:
      return "/";
    case kValueVector2:
      return repeat(2);
    case kValueVector3:
      return repeat(3);
    case kValueVector4:
    case kValueQuaternion:
    case kValueColor:
    case kValuePlane:
    case kValueSphere:
      return repeat(4);
    case kValueAABox:
      return repeat(6);
    // An empty result makes CostliestStatement give up on the whole command.
    default:
      return {};
  }
}

// A command with no arguments gives "this.Name();". One argument type without a costliest value
// empties the whole statement, and RegistryRunawayRows then drops the row.
std::string CostliestStatement(const CommandRecord& record) {
  std::string arguments;
  for (const std::int32_t type : record.argumentTypes) {
    const std::string value = CostliestValue(type);
    if (value.empty()) return {};
    arguments += (arguments.empty() ? "" : ",") + value;
  }
  return "this." + record.name + "(" + arguments + ");";
}

std::string RunawayRow::Name() const { return std::string(GetClassName(classId)) + "." + command->name; }

// Command ids are grouped in blocks of kCommandsPerClass per class id. Rows come out by class id,
// with the base block before the type's own, then by command id within each block.
std::vector<RunawayRow> RegistryRunawayRows(bool baseOnEveryType) {
  std::vector<RunawayRow> rows;
  for (int classId = 0; classId < kClassIdCount; ++classId) {
    if (GetObjectFactory().GetClassStatus(classId) != ClassStatus::kBuilt) continue;
    const auto addBlock = [&rows, classId](int block) {
      for (int id = block * kCommandsPerClass; id < (block + 1) * kCommandsPerClass; ++id) {
        const CommandRecord* record = FindCommand(id);
        if (record == nullptr || (record->flags & (kCommandEvent | kCommandGetter)) != 0) continue;
        std::string statement = CostliestStatement(*record);
        if (!statement.empty()) rows.push_back({classId, record, std::move(statement)});
      }
    };
    // The plain object scans only its own block, which is the base block, so it never appears
    // twice.
    if (classId == kClassObject || baseOnEveryType) addBlock(kClassObject);
    if (classId != kClassObject) addBlock(classId);
  }
  return rows;
}

// Truncates after scaling: timerKeys 65536 at scale 0.001 gives 65, and any product below one is
// raised to one.
FillSizes FillSizes::Scaled(double scale) const {
  FillSizes scaled = *this;
  for (int FillSizes::*size : {&FillSizes::children, &FillSizes::timerKeys, &FillSizes::dataValues,
                               &FillSizes::textBytes, &FillSizes::listItems, &FillSizes::splinePoints,
                               &FillSizes::items}) {
    scaled.*size = std::max(1, static_cast<int>(this->*size * scale));
  }
  return scaled;
}

// Children are plain objects named C0 to C(n-1). Fillers listed under kClassObject run on every
// type; the others run only on their own class.
Object& MakeFilledObject(int classId, Object& parent, const FillSizes& sizes) {
  Object& target = *CreateObject(classId, nullptr, parent, "Target");
  for (int child = 0; child < sizes.children; ++child) {
    CreateObject(kClassObject, nullptr, target, ("C" + std::to_string(child)).c_str());
  }
  for (const Filler& filler : kFillers) {
    if (filler.classId == kClassObject || filler.classId == classId) Fill(target, filler, sizes);
  }
  return target;
}

// The script body runs Go twice before the statement, so each run starts two more and the work
// keeps doubling.
void AddRunaway(Object& target, const std::string& statement) {
  target.SetUseScript(true);
  target.GetScripts()->push_back(
      {"Go", "this.RunScript(Go); this.RunScript(Go); " + statement, FindCommandId(&target, "Go"), 0});
}

// Runs the script added by AddRunaway; calling it before then finds no "Go".
void FireRunaway(Object& target) { target.RunScript("Go", nullptr); }

}  // namespace tge

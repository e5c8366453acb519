// Never part of a build that must succeed: suite.command_table_mistakes
// compiles it and passes only when the compiler refuses the three planted
// tables below, the first two by the names of their mistakes, the third as
// one it cannot read while it compiles.
#include "core/registry/CommandTable.h"
#include "core/object/Object.h"

namespace tge {
namespace {

class Planted : public Object {
 public:
  static constexpr int kClassId = 70;
  enum CommandId {
    kSetPlantedStep = 17500,
    kGetPlantedStep = 17501,
    kPlantedReset = 17502,
    kPlantedInNextBlock = 17750,
  };

  Planted() : Object(kClassId) {}

  int Step(CommandArgs) { return 1; }
};

constexpr CommandEntry<Planted> kWellFormed[] = {
    {Planted::kSetPlantedStep, "PlantedStep", P, 0, {kValueFloat}, Member<&Planted::Step>, Member<&Planted::Step>},
    {Planted::kPlantedReset, "PlantedReset", C, 0, {}, Member<&Planted::Step>},
};
constexpr CommandEntry<Planted> kOutsideBlock[] = {
    {Planted::kPlantedInNextBlock, "PlantedInNextBlock", C, 0, {}, Member<&Planted::Step>},
};
// The property's getter claims kGetPlantedStep already.
constexpr CommandEntry<Planted> kListedTwice[] = {
    {Planted::kGetPlantedStep, "GetPlantedStep", C, 0, {kValueFloat}, Member<&Planted::Step>},
};

[[maybe_unused]] constexpr CommandHandlers<Planted> kWellFormedHandlers(Planted::kClassId, {kWellFormed});
[[maybe_unused]] constexpr CommandHandlers<Planted> kOutsideHandlers(Planted::kClassId, {kWellFormed, kOutsideBlock});
[[maybe_unused]] constexpr CommandHandlers<Planted> kTwiceHandlers(Planted::kClassId, {kWellFormed, kListedTwice});

// Well formed, but made as the program runs, where no compiler checks it.
const CommandEntry<Planted> kMadeAtRunTime[] = {
    {Planted::kPlantedReset, "PlantedReset", C, 0, {}, Member<&Planted::Step>},
};
[[maybe_unused]] bool AnswersFromRunTimeTable(std::uint32_t id) {
  static const CommandHandlers<Planted> handlers(Planted::kClassId, {kMadeAtRunTime});
  return handlers.Answers(id);
}

}  // namespace
}  // namespace tge

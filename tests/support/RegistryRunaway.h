// Every command a script can send to every object type, sent as a runaway
// (a script that runs itself twice, then the command, so it fires until the
// work bound ends it) with the costliest arguments a statement gives,
// against an object of that type filled to the largest sizes of all it
// holds. bench/RegistryRunawayBench times the table at full size;
// tests/allocation/RegistryRunawayAllocationTest checks it at a small size
// against what the budget and the work count were charged.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tge {

class Object;
struct CommandRecord;

// The costliest text a statement gives for one value of the type (the
// largest numbers, texts as long as the language takes, the root as a
// path); empty for a type no statement can give.
std::string CostliestValue(std::int32_t type);
// "this.Name(arguments);" with the costliest arguments; empty when a
// statement cannot send the command.
std::string CostliestStatement(const CommandRecord& record);

struct RunawayRow {
  int classId = 0;
  const CommandRecord* command = nullptr;
  std::string statement;
  // "Class.Command", what a filter selects by.
  std::string Name() const;
};

// Every built type with every command and property setter a statement can
// send it: its own block's, and the base block's (on every type when
// baseOnEveryType, else on the plain object alone), by class id then
// command id.
std::vector<RunawayRow> RegistryRunawayRows(bool baseOnEveryType);

// The sizes an object is filled to; items counts what the other Add
// commands grow (layers, geometries, input events and axes, names kept).
struct FillSizes {
  int children = 100'000;
  int timerKeys = 65'536;
  int dataValues = 1'000'000;
  int textBytes = 1 << 20;
  int listItems = 300'000;
  int splinePoints = 100'000;
  int items = 100'000;

  // Each size times scale, at least one.
  FillSizes Scaled(double scale) const;
};

// An object of classId under parent, named "Target", holding sizes.children
// plain children and grown by its type's own Add commands to the sizes
// (where the budget or a type's documented most stops a fill earlier, that
// is its size).
Object& MakeFilledObject(int classId, Object& parent, const FillSizes& sizes);

// Gives target the runaway script "Go" sending statement, and fires it.
void AddRunaway(Object& target, const std::string& statement);
void FireRunaway(Object& target);

}  // namespace tge

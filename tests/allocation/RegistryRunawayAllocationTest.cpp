// Every command and property setter of every type sent as a runaway against
// an object of the type filled at a small size (tests/support/
// RegistryRunaway.h), checked by what does not depend on the machine:
// - what the runaway and the frame after it keep of the heap stays within
//   what the memory budget was charged, and a statement's room;
// - what the runaway makes and asks for stays within the units of work it
//   was charged: each element it makes, copies or keeps is an allocation,
//   and each unit pays for a few of them and a KiB.
// bench/RegistryRunawayBench times the same table at full size.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "core/MemoryBudget.h"
#include "core/object/Object.h"
#include "core/object/ObjectRef.h"
#include "core/registry/ClassIds.h"
#include "core/registry/CommandRegistry.h"
#include "core/script/ScriptInterpreter.h"
#include "engine/Engine.h"
#include "objects/gameplay/world/Space.h"
#include "tests/support/AllocationCount.h"
#include "tests/support/NullScene.h"
#include "tests/support/RegistryRunaway.h"

namespace tge::test {
namespace {

constexpr double kFillScale = 0.0005;
constexpr long long kWorkBound = 5'000;
constexpr long kRoomBytes = 64 * 1024;
constexpr long kRoomBytesPerUnit = 1024;
constexpr long kRoomAllocations = 256;
constexpr long kAllocationsPerUnit = 2;

// Rows that fail today while their charge is being built elsewhere, with
// what they miss.
const std::map<std::string, std::string>& KnownGaps() {
  static const std::map<std::string, std::string> gaps = {};
  return gaps;
}

struct RunawaySent {
  long long units = 0;
  long made = 0;
  long asked = 0;
  long kept = 0;
  long charged = 0;
};

long Budget() { return static_cast<long>(GetMemoryBudget().Used()); }

RunawaySent SendRunaway(NullScene& scene, Object& target) {
  RunawaySent sent;
  const long live = LiveBytes();
  const long asked = AllocatedBytes();
  const long made = AllocationCount();
  const long budget = Budget();
  {
    const ScriptWorkScope scope;
    const long long before = ScriptWorkLeft();
    FireRunaway(target);
    sent.units = before - ScriptWorkLeft();
  }
  sent.made = AllocationCount() - made;
  sent.asked = AllocatedBytes() - asked;
  long charged = Budget() - budget;
  scene.engine->RunFrame();
  sent.kept = LiveBytes() - live;
  sent.charged = std::max(charged, Budget() - budget);
  return sent;
}

// What passed its room, or empty.
std::string RunawayPast(const RunawaySent& sent) {
  std::string past;
  if (sent.kept > kRoomBytes + std::max(sent.charged, 0L)) {
    past += " kept " + std::to_string(sent.kept) + " bytes, charged " + std::to_string(sent.charged) + ";";
  }
  if (sent.made > kRoomAllocations + kAllocationsPerUnit * sent.units) {
    past += " made " + std::to_string(sent.made) + " allocations;";
  }
  if (sent.asked > kRoomBytes + kRoomBytesPerUnit * sent.units) {
    past += " asked for " + std::to_string(sent.asked) + " bytes;";
  }
  return past.empty() ? past : past + " charged " + std::to_string(sent.units) + " units";
}

// What a thread keeps once for all its runs (the compiler's spare tables,
// the stacks grown to the depth a runaway nests to: about 100 KiB) is made
// by a first runaway, unmeasured, rather than counted against the first
// row.
void WarmThread(NullScene& scene, const FillSizes& sizes) {
  Object& warm = MakeFilledObject(kClassObject, *scene.space, sizes);
  AddRunaway(warm, "this.SetActive(1);");
  SendRunaway(scene, warm);
  scene.engine->GetServices().DeleteObject(warm, false);
}

TEST(RegistryRunawayAllocationTest, NoRunawayKeepsOrMakesMoreThanItsCharge) {
  NullScene scene;
  ASSERT_TRUE(StartNullScene(scene, 1.0f));
  PrepareNullSceneFrames(scene);
  scene.engine->RunFrame();
  const long long bound = SetScriptWorkBound(kWorkBound);
  const FillSizes sizes = FillSizes{}.Scaled(kFillScale);
  std::string past;
  std::string closed;
  int rows = 0;
  ::testing::internal::CaptureStderr();
  WarmThread(scene, sizes);
  for (const RunawayRow& row : RegistryRunawayRows(false)) {
    Object& target = MakeFilledObject(row.classId, *scene.space, sizes);
    AddRunaway(target, row.statement);
    const ObjectRef<Object> alive(&target);
    const std::string found = RunawayPast(SendRunaway(scene, target));
    const bool known = KnownGaps().count(row.Name()) != 0;
    if (!found.empty() && !known) past += row.Name() + ":" + found + "\n";
    if (found.empty() && known) closed += row.Name() + "\n";
    if (alive) scene.engine->GetServices().DeleteObject(target, false);
    ++rows;
  }
  ::testing::internal::GetCapturedStderr();
  SetScriptWorkBound(bound);
  ShutdownNullScene();
  EXPECT_GT(rows, 1000);
  EXPECT_EQ(past, "");
  EXPECT_EQ(closed, "") << "known gaps now closed: take them off the list";
}

}  // namespace
}  // namespace tge::test

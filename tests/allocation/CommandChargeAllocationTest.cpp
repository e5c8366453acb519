// Every command a script can send, of every type the engine makes, sent by
// a statement with the costliest arguments a statement gives (the largest
// numbers, texts as long as the language takes, the root as a path), does
// no more than it is charged: the memory it asks for, a count of the work
// it does, stays within a statement's own room and a fixed number of bytes
// for each unit of work charged. A command that makes, copies, reads or
// lays out without charging what it does would pass its room here.
#include <gtest/gtest.h>

#include <string>

#include "core/object/ObjectRecords.h"
#include "core/object/ObjectRef.h"
#include "core/registry/CommandRegistry.h"
#include "core/registry/ObjectFactory.h"
#include "core/script/ScriptInterpreter.h"
#include "engine/Engine.h"
#include "objects/gameplay/world/Space.h"
#include "tests/support/AllocationCount.h"
#include "tests/support/NullScene.h"
#include "tests/support/RegistryRunaway.h"

namespace tge::test {
namespace {

// What any one statement may ask for (the line said of a value out of its
// range, a text kept), and what each unit charged pays for.
constexpr long kStatementBytes = 64 * 1024;
constexpr long kBytesPerUnit = 1024;
constexpr int kMostCommandId = 25'000;

struct Sent {
  long bytes = 0;
  long long units = 0;
};

Sent SendOnce(Object& target) {
  const ScriptWorkScope scope;
  const long long before = ScriptWorkLeft();
  const long bytes = AllocatedBytes();
  target.RunScript("Go", nullptr);
  return {AllocatedBytes() - bytes, before - ScriptWorkLeft()};
}

TEST(CommandChargeAllocationTest, NoCommandAsksForMoreThanItsCharge) {
  NullScene scene;
  ASSERT_TRUE(StartNullScene(scene, 1.0f));
  const long long bound = SetScriptWorkBound(kMaxScriptWork * 1000);
  std::string past;
  int commands = 0;
  ::testing::internal::CaptureStderr();
  for (int id = 0; id < kMostCommandId; ++id) {
    const CommandRecord* record = FindCommand(id);
    if (record == nullptr || (record->flags & (kCommandEvent | kCommandGetter)) != 0) continue;
    if (GetObjectFactory().GetClassStatus(record->owner) != ClassStatus::kBuilt) continue;
    const std::string statement = CostliestStatement(*record);
    if (statement.empty()) continue;
    Object* target = CreateObject(record->owner, nullptr, *scene.space, "Target");
    ASSERT_NE(target, nullptr) << record->name;
    target->SetUseScript(true);
    target->GetScripts()->push_back({"Go", statement, FindCommandId(target, "Go"), 0});
    // A command that deletes its object is sent once.
    const ObjectRef<Object> alive(target);
    Sent sent = SendOnce(*target);
    if (alive) sent = SendOnce(*target);
    if (sent.bytes > kStatementBytes + kBytesPerUnit * sent.units) {
      past += statement + " asked for " + std::to_string(sent.bytes) + " bytes, charged " +
              std::to_string(sent.units) + " units\n";
    }
    if (alive) scene.engine->GetServices().DeleteObject(*target, false);
    ++commands;
  }
  ::testing::internal::GetCapturedStderr();
  SetScriptWorkBound(bound);
  ShutdownNullScene();
  EXPECT_GT(commands, 500);
  EXPECT_EQ(past, "");
}

}  // namespace
}  // namespace tge::test

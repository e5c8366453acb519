// Every list a script grows through an object's Add command is charged to
// the memory budget as it grows, and a growth past the budget, or past the
// most its type holds, is refused whole and said once, naming the object
// and the command.
#include <gtest/gtest.h>

#include <string>

#include "core/MemoryBudget.h"
#include "core/registry/ClassIds.h"
#include "core/script/ScriptInterpreter.h"
#include "tests/engine/EngineTestFixture.h"

namespace tge::test {
namespace {

// One row of the table: the type of object the statement runs on, a script run once before the
// budget is tightened, the statement repeated to grow one list, and the text whose single
// appearance proves the refusal.
struct Growth {
  int classId;
  // Runs before the limit is set, so what it adds (such as the Walk animation that
  // AnimationQueuePushBack needs) is outside the 256 KiB of room the growth gets.
  const char* setUp;
  // '#' stands for the number of the statement, where a list keeps each
  // name once.
  const char* statement;
  const char* refused;
};

// Several rows share a class (kClassInput, kClassSpace, kClassAnimation, kClassVisionGraph), but
// each row builds its own Grower, so no list carries over between rows.
constexpr Growth kGrowths[] = {
    {kClassObject, "", "this.AddGeometry();", "AddGeometry refused"},
    {kClassListBox, "", "this.AddListBoxItem();", "AddListBoxItem refused"},
    {kClassMotionLayers, "", "this.AddLayer();", "AddLayer refused"},
    {kClassInput, "", "this.AddInputEvent(x);", "AddInputEvent refused"},
    {kClassInput, "", "this.AddInputAxis(x);", "AddInputAxis refused"},
    {kClassSpace, "", "this.AddSpaceSubBox();", "AddSpaceSubBox refused"},
    {kClassSpawnPoint, "", "this.AddSpawnPointObject();", "AddSpawnPointObject refused"},
    {kClassFilmGrain, "", "this.AddFilmGrainLineMaterial(x);", "AddFilmGrainLineMaterial refused"},
    {kClassMesh, "", "this.AddMesh(Mesh#);", "AddMesh refused"},
    {kClassSpace, "", "this.AddSpaceMesh(Mesh#);", "AddSpaceMesh refused"},
    {kClassSkinMesh, "", "this.AddSkinMeshAnimation(Walk#);", "AddSkinMeshAnimation refused"},
    {kClassAnimation, "", "this.AddAnimation(Walk#);", "AddAnimation refused"},
    {kClassSound, "", "this.AddSound(Step#);", "AddSound refused"},
    {kClassAnimation, "this.AddAnimation(Walk);", "this.AnimationQueuePushBack(Walk);", "AnimationQueuePushBack refused"},
    {kClassPlayerRadar, "", "this.AddPlayerRadarObject(/Grower);", "AddPlayerRadarObject refused"},
    {kClassAIPlayer, "", "this.AIPlayerBeginTaskIdle(); this.AIPlayerInsertTaskLast();", "AIPlayerInsertTaskLast refused"},
    {kClassVisionGraph, "", "this.Vision Create();", "Vision Create refused"},
    {kClassVisionGraph, "this.Vision Create();", "this.Vision Connect();", "Vision Connect refused"},
};

// More statements than any list takes within the test's budget.
constexpr int kStatements = 5000;

// Replaces only the first '#': with 7, "this.AddMesh(Mesh#);" becomes "this.AddMesh(Mesh7);". A
// statement without '#' comes back unchanged, so the same text is repeated every time.
std::string Numbered(std::string statement, int number) {
  const std::size_t mark = statement.find('#');
  if (mark != std::string::npos) statement.replace(mark, 1, std::to_string(number));
  return statement;
}

// The search resumes one character past the start of each match, so overlapping matches all count;
// "aa" in "aaa" counts 2.
std::size_t Count(const std::string& said, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = said.find(what); at != std::string::npos; at = said.find(what, at + 1)) ++count;
  return count;
}

class CommandGrowthTest : public EngineTest {
 protected:
  // Puts the limit back even when a failed assertion ends the test before the loop restores it,
  // and does so before the base fixture tears the engine down.
  void TearDown() override {
    GetMemoryBudget().SetLimit(limitBefore_);
    EngineTest::TearDown();
  }

  // Read when the fixture is built, before any row touches the limit.
  std::size_t limitBefore_ = GetMemoryBudget().Limit();
};

TEST_F(CommandGrowthTest, EveryAddIsChargedAndRefusedWholePastTheBudgetOrTheMost) {
  for (const Growth& growth : kGrowths) {
    SCOPED_TRACE(growth.statement);
    Object& grower = Add(*engine, "Grower", growth.classId);
    RunScriptText(grower, growth.setUp, nullptr);
    MemoryBudget& budget = GetMemoryBudget();
    // 256 << 10 is 262144 bytes of room above what is in use now.
    budget.SetLimit(budget.Used() + (256 << 10));
    const std::size_t before = budget.Used();
    ::testing::internal::CaptureStderr();
    RunScriptText(grower, Numbered(growth.statement, 0), nullptr);
    EXPECT_GT(budget.Used(), before) << "the first element is charged";
    for (int i = 1; i < kStatements; ++i) RunScriptText(grower, Numbered(growth.statement, i), nullptr);
    // Every statement after the list fills is refused as well, so this total must already be the
    // ceiling.
    const std::size_t full = budget.Used();
    RunScriptText(grower, Numbered(growth.statement, kStatements), nullptr);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(budget.Used(), full) << "a refused growth charges nothing";
    EXPECT_LE(budget.Used(), budget.Limit());
    // The statements past the limit are all refused, yet the message must appear once across all
    // of them, so the object reports only its first refusal.
    EXPECT_EQ(Count(said, growth.refused), 1u) << said.substr(0, 500);
    EXPECT_NE(said.find("Grower"), std::string::npos);
    budget.SetLimit(limitBefore_);
    // Detaches and destroys Grower, so the next row's Add makes a new object under the same name.
    DestroyObjectTree(engine->DetachChild(grower));
  }
}

}  // namespace
}  // namespace tge::test

// A pool's copies are started without physics: a copy reaches a Trigger
// only once its start script has built its physics, with or without a body.
#include <set>
#include <string>

#include "core/script/ScriptInterpreter.h"
#include "objects/gameplay/props/Trigger.h"
#include "objects/gameplay/world/ObjectPool.h"
#include "tests/engine/props/PropsFixture.h"

namespace tge::test {
namespace {

using PooledCopyPhysicsTest = PropsTest;

struct Template {
  const char* name;
  bool body;
  bool startsPhysics;
};

constexpr Template kTemplates[] = {
    {"Plain", false, false},
    {"Started", false, true},
    {"Body", true, false},
    {"StartedBody", true, true},
};

// Template i is pool GHE_0i+1, handed out at a Spot inside a Gate of its own.
TEST_F(PooledCopyPhysicsTest, ACopyReachesATriggerOnlyWhenItsStartScriptStartsItsPhysics) {
  for (std::size_t i = 0; i < std::size(kTemplates); ++i) {
    const Template& t = kTemplates[i];
    const Vector3 at{-12.0f + 8.0f * static_cast<float>(i), 1.2f, 0};
    auto& gate = Place<Trigger>(*room, std::string("Gate") + t.name, at);
    RunScriptText(gate, "this.SetGeometryCollisionBits(3);", nullptr);
    Add(*room, std::string("Spot") + t.name).SetPosition(at, false);
    Object* pool = CreateObject(kClassObjectPool, nullptr, *engine, ("GHE_0" + std::to_string(i + 1)).c_str());
    RunScriptText(*pool, "this.SetObjectPoolMaxSize(1);", nullptr);
    Object& copied = AddBlock(*pool, t.name, {0, 0, 0}, 1);
    copied.SetInheritOrientation(false);
    if (t.body) RunScriptText(copied, "this.SetEnableRigidBody(1);", nullptr);
    if (t.startsPhysics) copied.ScriptRecord("ActionStart").text = "this.StartPhysics();";
  }
  Start();
  RunScriptText(*room, "/.InitializeGlobalHitEffects();", nullptr);
  for (std::size_t i = 0; i < std::size(kTemplates); ++i) {
    RunScriptText(*room, "/.CreateGlobalHitEffect(this/Spot" + std::string(kTemplates[i].name) + ", " +
                             std::to_string(i + 1) + ");", nullptr);
  }
  RunFrames(5);
  std::set<std::string> seen;
  for (const RaisedEvent& e : events) {
    if (e.id == Trigger::kOnTriggerEnter && e.sender != nullptr) seen.insert(e.sender->GetName());
  }
  for (const Template& t : kTemplates) {
    SCOPED_TRACE(t.name);
    ASSERT_NE(room->FindChildByName(t.name), nullptr) << "handed out into the Spot's Space";
    EXPECT_EQ(seen.count(t.name) == 1, t.startsPhysics);
  }
}

}  // namespace
}  // namespace tge::test

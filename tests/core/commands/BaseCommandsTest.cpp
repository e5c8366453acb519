/*
 * Sends base commands to probes in a World with a fake clock and checks what each does. The cases
 * cover the registry's names, kinds and unlisted internal ids, null blocks, single-component
 * setters, child alignment, creating and finding objects by name, timed and recursive sends, game
 * events, the transform block, geometry editing, save-game collection, script deletion and
 * in-place spawning. Arguments travel as raw pointers or as ArgumentBlock buffers built field by
 * field.
 */
#include <gtest/gtest.h>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/world/World.h"
#include "core/script/ScriptInterpreter.h"
#include "tests/core/WorldTestUtil.h"
#include "tests/support/Send.h"

namespace tge::test {
namespace {

using BaseCommandsTest = WorldTest;

// Two 128-byte text fields, as used by create, find and the recursive send; the second defaults to
// empty.
ArgumentBlock Text(const std::string& first, const std::string& second = {}) {
  ArgumentBlock block;
  block.PushText128(first).PushText128(second);
  return block;
}

TEST_F(BaseCommandsTest, TheTableRegistersNamesKindsAndInternalIdsStayUnnamed) {
  struct Case {
    int id;
    const char* name;
    int flags;
  };
  const Case cases[] = {
      {kCommandSetActive, "SetActive", kCommandSetter},
      {kCommandGetActive, "GetActive", kCommandGetter},
      {kCommandSetNameSZ, "SetNameSZ", kCommandSetter | 16},
      {kCommandSetActionStartDelay, "SetActionStartDelay", kCommandSetter},
      {kCommandActionStartStep, "ActionStart", kCommandEvent},
      {kCommandGetActionStarted, "GetActionStarted", kCommandGetter},
      {kCommandDelete, "Delete", kCommandPlain},
      {kEventOnSpawnObject, "OnSpawnObject", kCommandEvent},
      {World::kStopWorld, "StopWorld", kCommandPlain},
      {World::kGetWorldTimeMul, "GetWorldTimeMul", kCommandGetter},
      {File::kSetDeleteObjectsNextFrame, "SetDeleteObjectsNextFrame", kCommandSetter},
  };
  for (const Case& c : cases) {
    const CommandRecord* record = FindCommand(c.id);
    ASSERT_NE(record, nullptr) << c.id;
    EXPECT_EQ(record->name, c.name);
    EXPECT_EQ(record->flags, c.flags) << c.name;
  }
  // These internal ids are absent from the table altogether, not merely unnamed.
  for (std::uint32_t internal :
       {kCommandCollectResources, kCommandCollectSaveGameObjects, kCommandSetActionKillPreOnStartPost,
        kCommandCreatePhysics, kCommandSetSpace, kCommandBroadcast, kCommandRaiseEvent, kCommandChildDeleted,
        kCommandSetTransform, kCommandGetTransform}) {
    EXPECT_EQ(FindCommand(internal), nullptr);
  }
  // The size follows the pointer width; with 8-byte pointers it is 4 + 8 + 12 + 16 + 12 + 4 = 56.
  EXPECT_EQ(FindCommand(kCommandLerpOrientationByObject)->blockBytes, 4 + static_cast<int>(sizeof(void*)) + 12 + 16 + 12 + 4);
}

TEST_F(BaseCommandsTest, CommandsThatReadABlockIgnoreAMissingOne) {
  Probe& probe = AddProbe();
  // Every id in the class block gets a null block and must still answer 1. Delete and the action
  // start, stop and kill are left out.
  for (std::uint32_t id = 1; id < kCommandsPerClass; ++id) {
    const bool startsOrEnds =
        id == kCommandDelete || id == kCommandActionStart || id == kCommandActionStop || id == kCommandActionKill;
    if (startsOrEnds) continue;
    EXPECT_EQ(probe.ExecuteCommand(id, nullptr), 1) << id;
  }
}

TEST_F(BaseCommandsTest, SingleComponentSettersKeepTheOtherComponents) {
  Probe& probe = AddProbe();
  probe.SetInheritOrientation(false);
  probe.SetPosition({1, 2, 3}, true);
  // Setting Y alone keeps x = 1 and z = 3; setting scale Z keeps scale x at 1.
  Send(probe, kCommandSetPositionY, 5.0f);
  Send(probe, kCommandSetScaleZ, 4.0f);
  EXPECT_EQ(probe.GetPosition().x, 1);
  EXPECT_EQ(probe.GetPosition().y, 5);
  EXPECT_EQ(probe.GetPosition().z, 3);
  EXPECT_EQ(probe.GetScale().z, 4);
  EXPECT_EQ(probe.GetScale().x, 1);
  // A rotation of 0.5 about Y gives the half-angle quaternion: y = sin(0.25) and w = cos(0.25).
  Send(probe, kCommandSetRotationY, 0.5f);
  Quaternion rotation;
  probe.ExecuteCommand(kCommandGetRotation, &rotation);
  EXPECT_NEAR(rotation.y, std::sin(0.25f), 1e-5f);
  EXPECT_NEAR(rotation.w, std::cos(0.25f), 1e-5f);
}

TEST_F(BaseCommandsTest, AlignChildTransformSpacesOnlyStartedChildren) {
  Probe& parent = AddProbe("parent");
  Probe* children[3] = {&AddProbe(parent, "a"), &AddProbe(parent, "b"), &AddProbe(parent, "c")};
  for (Probe* child : children) {
    child->SetInheritOrientation(false);
    child->SetPosition({1, 7, 1}, true);
  }
  // Child b is made unstarted, so alignment skips it and its y stays 7. The started children are
  // spaced 2 apart from 0, so a gets 0 and c gets 2, while x stays 1.
  children[1]->SetFlag(kFlagActionStarted, false);
  Send(parent, kCommandAlignChildTransformY, 2.0f);
  EXPECT_EQ(children[0]->GetPosition().y, 0);
  EXPECT_EQ(children[1]->GetPosition().y, 7);
  EXPECT_EQ(children[2]->GetPosition().y, 2);
  EXPECT_EQ(children[2]->GetPosition().x, 1);
}

TEST_F(BaseCommandsTest, CreateObjectMatchesWholeScriptClassNames) {
  Probe& parent = AddProbe();
  // A name with an extra letter creates nothing, because the class name must match whole.
  parent.ExecuteCommand(kCommandCreateObject, Text("FX_CLSID_SA_BASEX", "none").Data());
  EXPECT_EQ(parent.GetChildCount(), 0);
  parent.ExecuteCommand(kCommandCreateObject, Text("FX_CLSID_SA_BASE", "made").Data());
  ASSERT_EQ(parent.GetChildCount(), 1);
  EXPECT_EQ(parent.GetChild(0)->GetName(), "made");
  EXPECT_EQ(parent.GetChild(0)->GetWorld(), world.get());

  ArgumentBlock find = Text("made");
  parent.ExecuteCommand(kCommandFindObject, find.Data());
  // Find writes 1 into the block's first word when a child of that name exists.
  EXPECT_EQ(find.Args().Get<std::uint32_t>(), 1u);
  ArgumentBlock self = Text("probe");
  parent.ExecuteCommand(kCommandFindObject, self.Data());
  EXPECT_EQ(self.Args().Get<std::uint32_t>(), 0u) << "the object itself is not searched";
}

TEST_F(BaseCommandsTest, TimerAndRecursiveCommandsSendNamedCommands) {
  Probe& parent = AddProbe("parent");
  Probe& child = AddProbe(parent, "child");
  ArgumentBlock timer;
  timer.PushText128("ProbeNone").Push(0.15f);
  parent.ExecuteCommand(kCommandTimerCommand, timer.Data());
  parent.ExecuteCommand(kCommandSendRecursiveCommand, Text("ProbeNone").Data());
  parent.ExecuteCommand(kCommandSendRecursiveCommand, Text("NoSuchCommand").Data());
  // The recursive send reached the parent and the child once each. After 0.2 s of ticks, the 0.15
  // s timer adds one more call on the parent only.
  EXPECT_EQ(parent.CountCalls(kProbeNone), 1);
  EXPECT_EQ(child.CountCalls(kProbeNone), 1);
  Tick(0.1);
  Tick(0.1);
  EXPECT_EQ(parent.CountCalls(kProbeNone), 2);
}

TEST_F(BaseCommandsTest, GameCommandsRaiseTheirEventAndPassDownWhileActive) {
  Probe& parent = AddProbe("parent");
  Probe& child = AddProbe(parent, "child");
  Probe& inactive = AddProbe(parent, "inactive");
  inactive.SetActive(false);
  // The event reaches the parent and passes down to the active child; the inactive child logs
  // nothing.
  parent.ExecuteCommand(kCommandStartGame, nullptr);
  EXPECT_EQ(parent.events, (std::vector<int>{206}));
  EXPECT_EQ(child.events, (std::vector<int>{206}));
  EXPECT_TRUE(inactive.events.empty());
}

TEST_F(BaseCommandsTest, TheInternalTransformBlockRoundTrips) {
  Probe& probe = AddProbe();
  probe.SetInheritOrientation(false);
  ArgumentBlock set;
  // The fields sit at byte offsets 0, 4, 8, 20 and 32: two 4-byte words, two 12-byte vectors, then
  // the quaternion. The getter fills a block of the same shape.
  set.Push<std::uint32_t>(48).Push<std::uint32_t>(0).Push(Vector3{1, 2, 3}).Push(Vector3{2, 2, 2}).Push(
      Quaternion{0, 0, 0.6f, 0.8f});
  probe.ExecuteCommand(kCommandSetTransform, set.Data());
  ArgumentBlock get;
  get.Push<std::uint32_t>(0).Push<std::uint32_t>(0).Push(Vector3{}).Push(Vector3{}).Push(Quaternion{});
  probe.ExecuteCommand(kCommandGetTransform, get.Data());
  EXPECT_EQ(get.Args().Get<std::uint32_t>(), 48u);
  EXPECT_EQ(get.Args().Get<Vector3>(8).z, 3);
  EXPECT_EQ(get.Args().Get<Vector3>(20).y, 2);
  EXPECT_EQ(get.Args().Get<Quaternion>(32).w, 0.8f);
}

TEST_F(BaseCommandsTest, GeometryCommandsEditTheCurrentGeometry) {
  Probe& probe = AddProbe();
  std::uint32_t box = kGeometryBox;
  probe.ExecuteCommand(kCommandSetGeometryType, &box);
  EXPECT_EQ(probe.GetPhysics(), nullptr) << "without a physics record nothing happens";
  // After two AddGeometry calls, setting the type changes the current entry, the second, which
  // becomes Box.
  probe.ExecuteCommand(kCommandAddGeometry, nullptr);
  probe.ExecuteCommand(kCommandAddGeometry, nullptr);
  probe.ExecuteCommand(kCommandSetGeometryType, &box);
  Vector3 dimension{-1, 2, 3};
  probe.ExecuteCommand(kCommandSetGeometryDimension, &dimension);
  std::uint32_t material = 0x12345;
  // Only the low 16 bits of 0x12345 survive, kept in the top half of info: 0x2345.
  probe.ExecuteCommand(kCommandSetGeometryMaterial, &material);
  std::vector<std::string> names;
  probe.ExecuteCommand(kCommandGetGeometryList, &names);
  EXPECT_EQ(names, (std::vector<std::string>{"Sphere", "Box"}));
  const GeometryRecord* current = probe.GetCurrentGeometry();
  EXPECT_EQ(current->dimension.x, 0) << "negative dimensions are clamped";
  EXPECT_EQ(current->info >> 16, 0x2345u);
  std::int32_t index = 5;
  // Index 5 lies outside the two geometries, so the mass read is 1 and the delete removes nothing.
  probe.ExecuteCommand(kCommandSetGeometryList, &index);
  float mass = 0;
  probe.ExecuteCommand(kCommandGetGeometryMass, &mass);
  EXPECT_EQ(mass, 1.0f) << "an index out of range reads the neutral mass";
  probe.ExecuteCommand(kCommandDeleteGeometry, nullptr);
  EXPECT_EQ(probe.GetPhysics()->geometries.size(), 2u);
}

// A list to fill comes only from code: a script's number, a script's empty
// block and a posted call's copy leave the list getter undone.
TEST_F(BaseCommandsTest, ListGetterTakesNoBlockFromAScriptOrAPostedCall) {
  ASSERT_NE(FindCommand(kCommandGetGeometryList)->flags & kCommandObjectBlock, 0);
  Probe& probe = AddProbe();
  probe.ExecuteCommand(kCommandAddGeometry, nullptr);
  RunScriptText(probe, "this.GetGeometryList(1); this.GetGeometryList();", nullptr);
  std::int32_t number = 1;
  // Neither the delayed nor the interpolated post of the getter, both run by the two ticks, fills
  // a list.
  world->DelayCommand(probe, kCommandGetGeometryList, &number, 0, kScheduleGeneral);
  world->InterpolateCommand(probe, kCommandGetGeometryList, nullptr, 1, 0, 1, kScheduleGeneral);
  Tick(0.5);
  Tick(0.5);
  std::vector<std::string> names;
  // Only this direct call with a real vector fills the list, with the one geometry's name.
  probe.ExecuteCommand(kCommandGetGeometryList, &names);
  EXPECT_EQ(names, std::vector<std::string>{"Sphere"});
}

TEST_F(BaseCommandsTest, SaveGameCollectionStopsAtTheFirstEnabledObject) {
  Probe& parent = AddProbe("parent");
  Probe& saved = AddProbe(parent, "saved");
  AddProbe(saved, "below");
  Probe& skipped = AddProbe(parent, "skipped");
  AddProbe(skipped, "deep").SetFlag(kFlagSaveGameEnable, true);
  saved.SetFlag(kFlagSaveGameEnable, true);
  // saved is collected but its child is not, because collection stops at an enabled object.
  // skipped is not enabled, so the walk goes on to its child deep.
  saved.GetChild(0)->SetFlag(kFlagSaveGameEnable, true);
  std::vector<Object*> collected;
  parent.ExecuteCommand(kCommandCollectSaveGameObjects, &collected);
  ASSERT_EQ(collected.size(), 2u);
  EXPECT_EQ(collected[0], &saved);
  EXPECT_EQ(collected[1]->GetName(), "deep");
}

// The script's Delete takes the subtree out of the tree at once, also from
// inside a walk or a script: what runs on it keeps the memory until its
// hold ends, and nothing waits for the next frame step.
TEST_F(BaseCommandsTest, DeleteFromAScriptLeavesTheTreeAtOnce) {
  Probe& probe = AddProbe();
  AddProbe(probe, "child");
  Probe& sibling = AddProbe("sibling");
  const int live = Object::GetLiveObjectCount();
  {
    // Under the hold, the probe leaves the World at once and is retired, but the live count stays
    // the same until the scope ends.
    const DeletionHold walk;
    RunScriptText(probe, "this.Delete();", nullptr);
    EXPECT_EQ(world->GetChildCount(), 1);
    EXPECT_TRUE(probe.IsRetired());
    EXPECT_EQ(Object::GetLiveObjectCount(), live);
  }
  // Leaving the scope frees two objects, the probe and its child, and leaves nothing queued.
  EXPECT_EQ(Object::GetLiveObjectCount(), live - 2);
  EXPECT_EQ(services.GetPendingDeletionCount(), 0);
  RunScriptText(sibling, "this.Delete();", nullptr);
  EXPECT_EQ(world->GetChildCount(), 0);
}

TEST_F(BaseCommandsTest, SpawnObjectInPlaceClonesUnderTheSpaceOrItselfWithoutOne) {
  Probe& spawner = AddProbe("spawner");
  spawner.SetInheritOrientation(false);
  spawner.SetPosition({3, 0, 0}, true);
  Probe& prototype = AddProbe("prototype");
  ASSERT_EQ(prototype.GetParent(), spawner.GetParent());
  ArgumentBlock inPlace;
  inPlace.PushText128("parent/prototype").Push<std::int32_t>(1);
  spawner.ExecuteCommand(kCommandSpawnObjectInPlace, inPlace.Data());
  ASSERT_EQ(spawner.GetChildCount(), 1);
  Object* clone = spawner.GetChild(0);
  // The clone goes under the spawner, which has no space, and sits at the spawner's world
  // position, x = 3. The spawner's last event names the clone as its sender.
  EXPECT_EQ(clone->GetPositionWS().x, 3);
  EXPECT_EQ(spawner.events.back(), 223);
  EXPECT_EQ(spawner.senders.back(), clone);
  ArgumentBlock missing;
  missing.PushText128("parent/nothing").Push<std::int32_t>(0);
  // A path that finds nothing spawns no clone.
  spawner.ExecuteCommand(kCommandSpawnObjectInPlace, missing.Data());
  EXPECT_EQ(spawner.GetChildCount(), 1);
}

}  // namespace
}  // namespace tge::test

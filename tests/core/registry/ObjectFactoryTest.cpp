/*
 * Tests the object factory and the class tables around it. It checks the status the global factory
 * reports for each class id, and that ids without a built type create nothing, with or without a
 * parent. It checks that an object created under a parent is appended there and takes its world
 * and space. It also checks that copying through a factory keeps the source's type, that script
 * class names match only whole names, and that geometry records keep their addresses while erasure
 * checks its index.
 */
#include "core/registry/ObjectFactory.h"

#include <gtest/gtest.h>

#include "core/world/World.h"
#include "tests/core/ObjectTestTypes.h"

namespace tge {
namespace {

TEST(ObjectFactory, ClassIdsWithoutABuiltTypeMakeNothing) {
  struct Case {
    int classId;
    ClassStatus status;
  };
  // Plain ids with no class, -1 included, report kNoType. Known classes whose type is not built
  // report kNotBuilt. Only kClassObject is built here.
  const Case cases[] = {
      {kClassObject, ClassStatus::kBuilt},   {kClassEngine, ClassStatus::kNoType},
      {42, ClassStatus::kNoType},            {46, ClassStatus::kNoType},
      {65, ClassStatus::kNoType},            {67, ClassStatus::kNoType},
      {71, ClassStatus::kNoType},            {87, ClassStatus::kNoType},
      {89, ClassStatus::kNoType},            {-1, ClassStatus::kNoType},
      {kClassMesh, ClassStatus::kNotBuilt},  {kClassTerrainSector, ClassStatus::kNotBuilt},
      {kClassSplineObject, ClassStatus::kNotBuilt},
  };
  auto parent = test::Named("parent");
  for (const Case& c : cases) {
    EXPECT_EQ(GetObjectFactory().GetClassStatus(c.classId), c.status) << c.classId;
    // A built class would really be created, so only the others are tried.
    if (c.status == ClassStatus::kBuilt) continue;
    EXPECT_EQ(CreateObject(c.classId, nullptr, "x"), nullptr) << c.classId;
    // The overload with a parent fails the same way and must not leave a half-made child behind.
    EXPECT_EQ(CreateObject(c.classId, nullptr, *parent, "x"), nullptr) << c.classId;
  }
  // Both failed overloads together leave the parent without children.
  EXPECT_EQ(parent->GetChildCount(), 0);
  // Registration under kClassEngine is refused even though both factory functions are given.
  EXPECT_FALSE(GetObjectFactory().RegisterType(kClassEngine, [] { return std::unique_ptr<Object>(); },
                                               [](const Object&) { return std::unique_ptr<Object>(); }));
}

TEST(ObjectFactory, CreatedUnderAParentSharesItsWorldAndSpace) {
  int storage = 0;
  World world;
  auto parent = test::Named("parent");
  parent->AddChild(test::Named("first"));
  parent->SetWorld(&world);
  // The space pointer is only compared below, never followed.
  parent->SetSpace(reinterpret_cast<Space*>(&storage));
  Object* made = CreateObject(kClassObject, nullptr, *parent, "made");
  ASSERT_NE(made, nullptr);
  // The new object is appended after "first", so it is child 1.
  EXPECT_EQ(parent->GetChild(1), made);
  EXPECT_EQ(made->GetName(), "made");
  EXPECT_EQ(made->GetWorld(), parent->GetWorld());
  EXPECT_EQ(made->GetSpace(), parent->GetSpace());
  EXPECT_EQ(made->GetFlags(), kDefaultObjectFlags);

  // Without a parent the caller owns the result, it has no world, and its name is empty.
  std::unique_ptr<Object> detached = CreateObject(kClassObject, nullptr, nullptr);
  EXPECT_EQ(detached->GetWorld(), nullptr);
  EXPECT_EQ(detached->GetName(), "");
}

// A type of its own class id that the factory learns about at registration.
class Gadget : public Object {
 public:
  Gadget() : Object(kClassSaveGame) {}
  void CopyFrom(const Object& source) override {
    Object::CopyFrom(source);
    // Records the source, so the test can see that a copy went through CopyFrom.
    copiedFrom = &source;
  }
  int setting = 0;
  const Object* copiedFrom = nullptr;

 protected:
  // Named in full: in an unnamed namespace the bare name would declare a
  // class of its own there.
  friend class tge::ObjectFactory;
  // Protected, so outside code cannot copy a Gadget directly; the friend declaration above gives
  // ObjectFactory access.
  Gadget(const Gadget&) = default;
};

TEST(ObjectFactory, CopyKeepsTheSourceTypeWhateverIdIsPassed) {
  // A factory of its own, separate from GetObjectFactory(), so this registration is seen only
  // here.
  ObjectFactory factory;
  factory.RegisterType<Gadget>(kClassSaveGame);
  EXPECT_EQ(factory.GetClassStatus(kClassSaveGame), ClassStatus::kBuilt);
  std::unique_ptr<Object> made = factory.Make(kClassSaveGame, nullptr);
  ASSERT_NE(made, nullptr);
  static_cast<Gadget&>(*made).setting = 7;
  // The source's type wins over the kClassObject passed: the copy is a Gadget with the source's
  // setting and records its source.
  std::unique_ptr<Object> copy = factory.Make(kClassObject, made.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetClassId(), kClassSaveGame);
  EXPECT_EQ(static_cast<Gadget&>(*copy).setting, 7);
  EXPECT_EQ(static_cast<Gadget&>(*copy).copiedFrom, made.get());
}

TEST(ClassIds, ScriptClassNamesMatchWholeNamesOnly) {
  struct Case {
    const char* name;
    int classId;
  };
  // Names must match exactly and in case: a longer name, a shorter prefix and the lower-case form
  // all give -1.
  const Case cases[] = {
      {"FX_CLSID_SA_SKIN_MESH", kClassSkinMesh}, {"FX_CLSID_SA_MESH", kClassMesh},
      {"FX_CLSID_SA_PATH", kClassVisionGraph},   {"FX_CLSID_SA_BASE", kClassObject},
      {"FX_CLSID_SA_MESHX", -1},                 {"FX_CLSID_SA_MES", -1},
      {"fx_clsid_sa_mesh", -1},                  {"FX_CLSID_SA_TIMER", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(FindScriptClassId(c.name), c.classId) << c.name;
  EXPECT_STREQ(GetClassName(kClassTerrainSector), "TerrainSector");
  EXPECT_STREQ(GetClassName(kClassSplineObject), "SplineObject");
  // Ids with no class have no name.
  EXPECT_EQ(GetClassName(42), nullptr);
  EXPECT_EQ(GetClassName(89), nullptr);
}

TEST(ObjectPhysicsRecords, GeometriesKeepTheirAddressesAndIndexIsChecked) {
  auto object = test::Named("body");
  EXPECT_EQ(object->GetCurrentGeometry(), nullptr);
  GeometryRecord* first = &object->AddGeometry();
  // Twenty more geometries are added after the first; the test expects the first record's address
  // to be unchanged.
  for (int i = 0; i < 20; ++i) object->AddGeometry();
  EXPECT_EQ(object->GetPhysics()->geometries[0].get(), first);
  EXPECT_TRUE(object->HasFlag(kFlagUsePhysics));
  // With 21 geometries the valid indices are 0 to 20, so 21 is out of range and gives null.
  object->GetPhysics()->currentGeometry = 21;
  EXPECT_EQ(object->GetCurrentGeometry(), nullptr);
  ASSERT_TRUE(object->EraseGeometry(1));
  EXPECT_EQ(object->GetPhysics()->geometries[0].get(), first);
  // After one erase the test expects the current geometry to be the first record again.
  EXPECT_EQ(object->GetCurrentGeometry(), first);
  // Only 20 geometries remain (indices 0 to 19), so index 20 is refused.
  EXPECT_FALSE(object->EraseGeometry(20));
  // A live geometry stays until the physics wrapper can destroy it.
  int storage = 0;
  first->geometry = reinterpret_cast<PhysicsGeom*>(&storage);
  // A record whose geometry pointer is set cannot be erased.
  EXPECT_FALSE(object->EraseGeometry(0));
  first->geometry = nullptr;
  EXPECT_EQ(object->GetMass(), 0.0f);
  EXPECT_EQ(object->GetLinearVelocity().x, 0.0f);
}

}  // namespace
}  // namespace tge

/*
 * Tests ResourceDatabase with small Resource subclasses. Resources are registered into numbered
 * slots, found by name and type, and held through ResourceRef handles. Copying or resetting a
 * handle moves reference counts, including the counts of a material's textures and of sound
 * instances. Further tests cover table growth, resource sets, the script work that look-ups are
 * charged, creation by type, and the order of unloading at shutdown.
 */
#include "services/ResourceDatabase.h"

#include <gtest/gtest.h>

#include <string>

#include "core/script/ScriptInterpreter.h"
#include "services/ErrorMessage.h"
#include "services/resources/MaterialResource.h"

namespace tge {
namespace {

// Stand-ins for the types built elsewhere: a texture that counts its loads,
// and a sound that is shared while unused or streamed and otherwise
// instanced, as the sound system does.
class FakeTexture : public Resource {
 public:
  FakeTexture() : Resource(kTextureResource) {}
  // The comma operator counts the load, then returns 1 for success.
  int LoadData() override { return ++loads, 1; }
  int loads = 0;
};

class FakeSound : public Resource {
 public:
  explicit FakeSound(bool streamed = false) : Resource(kSoundResource), streamed_(streamed) {}
  // Once the shared sound is held and it is not streamed, each further acquire gets a duplicate
  // instead of the original.
  bool NeedsInstance() const override { return GetReferenceCount() > 0 && !streamed_; }
  // A duplicate is never streamed.
  std::unique_ptr<Resource> Duplicate() override { return std::make_unique<FakeSound>(); }
  void OnRelease() override { ++stops; }
  int stops = 0;

 private:
  bool streamed_;
};

template <class T>
T* Register(ResourceDatabase& db, const std::string& name, std::unique_ptr<T> resource = nullptr) {
  // Makes a default T when none is given; the returned pointer stays usable while the database
  // owns the resource.
  if (!resource) resource = std::make_unique<T>();
  resource->SetName(name);
  T* raw = resource.get();
  db.RegisterResource(std::move(resource));
  return raw;
}

MaterialResource* RegisterMaterial(ResourceDatabase& db, const std::string& name) {
  // Materials are made through the database's own factory, so the test gets its real
  // MaterialResource type.
  std::unique_ptr<Resource> created = db.CreateResource(kMaterialResource);
  auto* material = static_cast<MaterialResource*>(created.get());
  material->SetName(name);
  db.RegisterResource(std::move(created));
  return material;
}

TEST(ResourceDatabase, AcquireMatchesCaseAndTypeLookupIgnoresCase) {
  ResourceDatabase db;
  MaterialResource* material = RegisterMaterial(db, "Stone");
  FakeTexture* texture = Register<FakeTexture>(db, "Stone");
  // AcquireResource is case-sensitive, so "stone" fails; LookupResource ignores case, and the type
  // chooses between the material and the texture that are both named Stone.
  EXPECT_FALSE(db.AcquireResource("stone", kMaterialResource));
  EXPECT_EQ(db.LookupResource("STONE", kMaterialResource), material);
  EXPECT_EQ(db.LookupResource("stone", kTextureResource), texture);
  EXPECT_EQ(db.LookupResource("Stone", kFontResource), nullptr);
  // Look-ups do not count as references; only handles do.
  EXPECT_EQ(material->GetReferenceCount(), 0);
  ResourceRef ref = db.AcquireResource("Stone", kTextureResource);
  EXPECT_EQ(ref.Get(), texture);
}

// Objects look their resources up by name at each send: each look-up is
// charged the slots it passed, and a missing name its line besides.
TEST(ResourceDatabase, LookUpsChargeTheSlotsPassedAndAMissingNameItsLine) {
  ResourceDatabase db;
  // The 1000 textures fill slots 0 to 999, so "T999" is the last slot searched.
  for (int i = 0; i < 1000; ++i) Register<FakeTexture>(db, "T" + std::to_string(i));
  const ScriptWorkScope scope;
  // Returns how much script work one look-up used up.
  const auto charged = [](const auto& lookUp) {
    const long long before = ScriptWorkLeft();
    lookUp();
    return before - ScriptWorkLeft();
  };
  const long long first = charged([&db] { EXPECT_TRUE(db.AcquireOptionalResource("T0", kTextureResource)); });
  const long long last = charged([&db] { EXPECT_TRUE(db.AcquireOptionalResource("T999", kTextureResource)); });
  const long long folded = charged([&db] { EXPECT_NE(db.LookupResource("t999", kTextureResource), nullptr); });
  const long long missing = charged([&db] { EXPECT_FALSE(db.AcquireResource("Gone", kTextureResource)); });
  EXPECT_GE(first, 1);
  // At least 1 + 999 / 16 = 63 units, that is, one unit for each 16 slots passed on the way to
  // slot 999.
  EXPECT_GE(last, 1 + 999 / 16);
  // Ignoring case costs nothing extra: same slots, same charge.
  EXPECT_EQ(folded, last);
  // A missing name costs the full search plus at least 64 more for its error line.
  EXPECT_GE(missing, last + 64) << "a missing name's line is built at every look-up";
}

TEST(ResourceDatabase, MaterialCountsFollowItsTextures) {
  ResourceDatabase db;
  MaterialResource* material = RegisterMaterial(db, "Stone");
  FakeTexture* texture = Register<FakeTexture>(db, "StoneMap");
  // Two non-null entries point at the same texture, so each reference to the material adds 2 to
  // the texture.
  material->textures = {texture, nullptr, texture};
  {
    ResourceRef first = db.AcquireResource("Stone", kMaterialResource);
    ResourceRef copy = first;
    EXPECT_EQ(material->GetReferenceCount(), 2);
    // Two handles times two entries gives 4.
    EXPECT_EQ(texture->GetReferenceCount(), 4);
  }
  EXPECT_EQ(material->GetReferenceCount(), 0);
  EXPECT_EQ(texture->GetReferenceCount(), 0);
}

TEST(ResourceDatabase, StaticSoundsAreInstancedStreamedSoundsShared) {
  ResourceDatabase db;
  FakeSound* sound = Register<FakeSound>(db, "Shot");
  Register<FakeSound>(db, "Music", std::make_unique<FakeSound>(true));
  ResourceRef first = db.AcquireResource("Shot", kSoundResource);
  EXPECT_EQ(first.Get(), sound);
  ResourceRef second = db.AcquireResource("Shot", kSoundResource);
  ASSERT_TRUE(second);
  EXPECT_NE(second.Get(), sound);
  // The instance knows its source, has no references of its own, and is kept outside the slot
  // table until released.
  EXPECT_EQ(second->GetSource(), sound);
  EXPECT_EQ(second->GetReferenceCount(), 0);
  EXPECT_EQ(sound->GetReferenceCount(), 2);
  EXPECT_EQ(db.GetUnregisteredCount(), 1u);
  {
    ResourceRef copied = second;  // a copy gets an instance of its own
    EXPECT_NE(copied.Get(), second.Get());
    // The copy's instance is a third reference to the source.
    EXPECT_EQ(sound->GetReferenceCount(), 3);
  }
  second.Reset();
  // Dropping the instance removes its unregistered copy and its reference to the source.
  EXPECT_EQ(sound->GetReferenceCount(), 1);
  EXPECT_EQ(db.GetUnregisteredCount(), 0u);
  first.Reset();
  // Releasing the last handle to the original calls its OnRelease once.
  EXPECT_EQ(sound->stops, 1);

  ResourceRef a = db.AcquireResource("Music", kSoundResource);
  ResourceRef b = db.AcquireResource("Music", kSoundResource);
  // A streamed sound is never instanced, so both handles share one object with a count of 2.
  EXPECT_EQ(a.Get(), b.Get());
  EXPECT_EQ(a->GetReferenceCount(), 2);
}

TEST(ResourceDatabase, FullTableGrowsBy256AndOwnSlotsAreKeptWhenFree) {
  ResourceDatabase db;
  for (int i = 0; i < 256; ++i) Register<FakeTexture>(db, "t" + std::to_string(i));
  // 256 registrations exactly fill the starting table.
  EXPECT_EQ(db.GetSlotCount(), 256u);
  FakeTexture* extra = Register<FakeTexture>(db, "extra");
  // One more grows the table by 256, and the new resource takes the first new slot.
  EXPECT_EQ(db.GetSlotCount(), 512u);
  EXPECT_EQ(extra->GetSlot(), 256);
  EXPECT_EQ(db.GetResourceBySlot(256), extra);
  // Slot 512 lies past the end and -1 lies before it; both give null.
  EXPECT_EQ(db.GetResourceBySlot(512), nullptr);
  EXPECT_EQ(db.GetResourceBySlot(-1), nullptr);

  std::unique_ptr<Resource> moved = db.UnregisterResource(3);
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->GetSlot(), -1);
  // Registering again fills the freed slot 3 rather than a slot past the end.
  EXPECT_EQ(db.RegisterResource(std::move(moved)), 3);
}

TEST(ResourceDatabase, SetsKeepOneEntryPerResourceAndFollowDependencies) {
  ResourceDatabase db;
  std::unique_ptr<ResourceSet> set = db.CreateResourceSet(true);
  for (int i = 0; i < 300; ++i) Register<FakeTexture>(db, "t" + std::to_string(i));
  MaterialResource* material = RegisterMaterial(db, "late");  // slot beyond the set's first size
  auto* texture = static_cast<FakeTexture*>(db.LookupResource("t299", kTextureResource));
  material->textures = {texture, nullptr};
  EXPECT_TRUE(set->AddToResourceSet(material));
  // Adding the same material twice still succeeds but keeps one entry.
  EXPECT_TRUE(set->AddToResourceSet(material));
  EXPECT_TRUE(set->AddToResourceSet(texture));
  // A null resource is refused.
  EXPECT_FALSE(set->AddToResourceSet(nullptr));
  ASSERT_EQ(set->GetResourceSetSize(), 2u);
  EXPECT_EQ(set->GetResourceSetItem(0), material);
  EXPECT_EQ(set->GetResourceSetItem(1), texture);
  EXPECT_EQ(set->GetResourceSetItem(2), nullptr);

  for (std::size_t i = 0; i < set->GetResourceSetSize(); ++i) db.LoadResource(set->GetResourceSetItem(i));
  // LoadResource loads a material's textures as well, so being in the set does not stop the
  // texture loading a second time.
  EXPECT_EQ(texture->loads, 2);  // once itself, once through the material
  // Loading null reports failure.
  EXPECT_EQ(db.LoadResource(nullptr), 0);
}

TEST(ResourceDatabase, TypesOutsideTheBuildAreRefusedWithAReason) {
  ResourceDatabase db;
  EXPECT_EQ(db.CreateResource(12), nullptr);
  // The refused type is named in the error message.
  EXPECT_STREQ(GetErrorMessage(), "Unknown resource type 12");
  for (int type : {kMeshResource, kTextureResource, kMaterialResource, kAnimationResource, kVideoResource,
                   kSkinMeshResource, kMorphMeshResource, kTerrainResource, kCollisionGeometryResource,
                   kRawFileResource}) {
    std::unique_ptr<Resource> resource = db.CreateResource(type);
    ASSERT_TRUE(resource) << type;
    EXPECT_EQ(resource->GetType(), type);
    // A freshly created resource has no slot until it is registered.
    EXPECT_EQ(resource->GetSlot(), -1);
  }
}

TEST(ResourceDatabase, CreatedMaterialLivesWhileHandlesHoldIt) {
  ResourceDatabase db;
  // The material is not registered; only its handles keep it alive.
  ResourceRef first = db.CreateMaterial();
  ASSERT_TRUE(first);
  auto* material = ResourceCast<MaterialResource>(first.Get());
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->flags, 0xd9u);
  EXPECT_FLOAT_EQ(material->colors.diffuse.a, 1.0f);
  ResourceRef second = first;
  first.Reset();
  // The second handle still holds it, so it stays counted as unregistered until the last handle
  // goes.
  EXPECT_EQ(db.GetUnregisteredCount(), 1u);
  second.Reset();
  EXPECT_EQ(db.GetUnregisteredCount(), 0u);
}

// Shutdown may let one resource's Unload look at another.
class Watcher : public Resource {
 public:
  Watcher(ResourceDatabase& db, int* seen) : Resource(kRawFileResource), db_(db), seen_(seen) {}
  // Counts each unload during which the resource named "other" could still be found.
  int UnloadData() override {
    *seen_ += db_.LookupResource("other", kRawFileResource) != nullptr;
    return 1;
  }

 private:
  ResourceDatabase& db_;
  int* seen_;
};

TEST(ResourceDatabase, DeleteAllUnloadsEveryResourceBeforeDeletingAny) {
  int seen = 0;
  ResourceDatabase db;
  for (const char* name : {"first", "other"}) {
    auto watcher = std::make_unique<Watcher>(db, &seen);
    watcher->SetName(name);
    db.RegisterResource(std::move(watcher));
  }
  db.DeleteAll();
  // 2 means both unloads ran while "other" was still registered, including the unload of "other"
  // itself.
  EXPECT_EQ(seen, 2);
  // Every slot is empty afterwards.
  EXPECT_EQ(db.GetResourceBySlot(0), nullptr);
}

TEST(ResourceDatabase, UnloadUnusedSkipsHeldResources) {
  class Counting : public Resource {
   public:
    Counting() : Resource(kRawFileResource) {}
    int UnloadData() override { return ++unloads, 1; }
    int unloads = 0;
  };
  ResourceDatabase db;
  Counting* held = Register<Counting>(db, "held");
  Counting* idle = Register<Counting>(db, "idle");
  // Holding this handle keeps "held" from being unloaded; the idle one is unloaded.
  ResourceRef ref = db.AcquireResource("held", kRawFileResource);
  db.UnloadUnusedResources();
  EXPECT_EQ(held->unloads, 0);
  EXPECT_EQ(idle->unloads, 1);
}

}  // namespace
}  // namespace tge

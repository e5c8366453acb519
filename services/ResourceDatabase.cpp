/*
 * Keeps resources in a slot table plus a list of unregistered ones, which are either adopted or
 * made as per-acquire instances. Resources are made by type through a creator table and registered
 * into their own slot or the first free one. Look-ups by name charge their cost to the script work
 * under way. Acquiring a registered resource raises its count and, recursively, the counts of the
 * resources it holds; an instance keeps its counts on the resource it was duplicated from.
 * Releasing reverses this, deleting instances at once and unregistered resources at zero.
 * Unloading and deleting sweep both stores.
 */
#include "services/ResourceDatabase.h"

#include <strings.h>

#include <algorithm>
#include <array>

#include "core/object/Object.h"
#include "core/object/ObjectAtWork.h"
#include "core/object/ObjectMistake.h"
#include "core/SaidOnce.h"
#include "core/script/ScriptInterpreter.h"
#include "services/ErrorMessage.h"
#include "services/render/TerrainResource.h"
#include "services/resources/AnimationResource.h"
#include "services/resources/CollisionGeometryResource.h"
#include "services/resources/FontResource.h"
#include "services/resources/MaterialResource.h"
#include "services/resources/MeshResource.h"
#include "services/resources/MorphMeshResource.h"
#include "services/resources/RawFileResource.h"
#include "services/resources/SkinMeshResource.h"
#include "services/resources/TextureResource.h"
#include "services/sound/SoundResource.h"
#include "services/video/VideoResource.h"

namespace tge {
namespace {

using Creator = std::unique_ptr<Resource> (*)();

template <class T>
std::unique_ptr<Resource> Make() {
  return std::make_unique<T>();
}

// Types whose code has not been built yet have no creator.
constexpr std::array<Creator, kResourceTypeCount> kCreators = {
    Make<MeshResource>,               //
    Make<SoundResource>,              //
    Make<TextureResource>,            //
    Make<MaterialResource>,           //
    Make<AnimationResource>,          //
    Make<FontResource>,               //
    Make<VideoResource>,              //
    Make<SkinMeshResource>,           //
    Make<MorphMeshResource>,          //
    Make<TerrainResource>,            //
    Make<CollisionGeometryResource>,  //
    Make<RawFileResource>,            //
};

// A look-up by name walks the table to the first resource of the name:
// charged to the script work under way as a statement and the slots it
// passed, so that an object looking its resources up again at every send
// pays for each. A name missing builds its line (said or said before) at
// the cost of a mistake's line.
constexpr std::size_t kSlotsWalkedPerUnit = 16;
// Charged once for each missing-resource line built, whether or not the line is then said.
constexpr long long kWorkPerMissingLine = 64;

// One unit plus one for each 16 slots passed: a walk of 40 slots costs 1 + 40 / 16 = 3, and a hit
// in slot 0 costs 1. A miss walks the whole table.
void ChargeLookup(std::size_t walked) {
  ChargeScriptWork(1 + static_cast<long long>(walked / kSlotsWalkedPerUnit));
}

}  // namespace

// The table starts as kSlotGrowth empty slots.
ResourceDatabase::ResourceDatabase() : table_(kSlotGrowth) {}

ResourceDatabase::~ResourceDatabase() { DeleteAll(); }

// The new resource is neither registered nor counted; the caller registers or adopts it. A bad or
// unbuilt type reports an error and gives null.
std::unique_ptr<Resource> ResourceDatabase::CreateResource(int type) {
  if (!IsResourceType(type)) {
    FormatErrorMessage("Unknown resource type %d", type);
    return nullptr;
  }
  if (!kCreators[type]) {
    FormatErrorMessage("Resource type %s (%d) is not available", GetResourceTypeName(type), type);
    return nullptr;
  }
  std::unique_ptr<Resource> resource = kCreators[type]();
  resource->database_ = this;
  return resource;
}

// A wanted slot past the end grows the table to the next multiple of kSlotGrowth above it. A
// negative or taken slot falls back to the first empty one. With none empty, find returns the end,
// so the slot index is the old size, and growing by kSlotGrowth makes that index valid.
int ResourceDatabase::RegisterResource(std::unique_ptr<Resource> resource) {
  auto slot = static_cast<std::size_t>(std::max(resource->slot_, 0));
  if (resource->slot_ >= 0 && slot >= table_.size()) table_.resize((slot / kSlotGrowth + 1) * kSlotGrowth);
  if (resource->slot_ < 0 || table_[slot]) {
    const auto empty = std::find(table_.begin(), table_.end(), nullptr);
    slot = static_cast<std::size_t>(empty - table_.begin());
    if (empty == table_.end()) table_.resize(table_.size() + kSlotGrowth);
  }
  resource->slot_ = static_cast<int>(slot);
  resource->database_ = this;
  table_[slot] = std::move(resource);
  return static_cast<int>(slot);
}

// Hands ownership back and leaves the slot empty; reference counts are untouched.
std::unique_ptr<Resource> ResourceDatabase::UnregisterResource(int slot) {
  if (!GetResourceBySlot(slot)) return nullptr;
  std::unique_ptr<Resource> resource = std::move(table_[static_cast<std::size_t>(slot)]);
  resource->slot_ = -1;
  return resource;
}

// The count starts at 1, the reference returned here. A null resource gives an empty reference.
ResourceRef ResourceDatabase::AdoptResource(std::unique_ptr<Resource> resource) {
  if (!resource) return {};
  resource->slot_ = -1;
  resource->database_ = this;
  resource->referenceCount_ = 1;
  unregistered_.push_back(std::move(resource));
  return ResourceRef(this, unregistered_.back().get());
}

ResourceRef ResourceDatabase::CreateMaterial() { return AdoptResource(CreateResource(kMaterialResource)); }

ResourceRef ResourceDatabase::AcquireResource(const std::string& name, int type) {
  ResourceRef found = AcquireOptionalResource(name, type);
  if (!found) SayMissing(name, type);
  return found;
}

// Matches the name exactly and case-sensitively, unlike LookupResource, and takes the first
// matching slot. A failed instance duplication gives a reference to null.
ResourceRef ResourceDatabase::AcquireOptionalResource(const std::string& name, int type) {
  const auto found = std::find_if(table_.begin(), table_.end(), [&name, type](const auto& resource) {
    return resource && resource->type_ == type && resource->name_ == name;
  });
  ChargeLookup(static_cast<std::size_t>(found - table_.begin()));
  return found != table_.end() ? ResourceRef(this, AcquireFound(found->get())) : ResourceRef();
}

// Objects look again for what they lack, some at every frame: each name is
// said once, with the first object that asks.
void ResourceDatabase::SayMissing(const std::string& name, int type) {
  // An empty name is never reported.
  if (name.empty()) return;
  std::string line = std::string("Resource: the library has no ") + GetResourceTypeName(type) + " \"" + name + "\"";
  if (const Object* asker = ObjectAtWork::Get()) line += ", asked for by " + PathOrName(*asker);
  ChargeScriptWork(kWorkPerMissingLine);
  ChargeBytesMoved(line.size());
  // The key joins type and name, so each pair is said once, however many objects ask.
  SayOnce(line + "\n", "Resource missing " + std::to_string(type) + ":" + name);
}

// Matches the name case-insensitively, and changes no count and makes no instance.
Resource* ResourceDatabase::LookupResource(const std::string& name, int type) const {
  const auto found = std::find_if(table_.begin(), table_.end(), [&name, type](const auto& resource) {
    return resource && resource->type_ == type && strcasecmp(resource->name_.c_str(), name.c_str()) == 0;
  });
  ChargeLookup(static_cast<std::size_t>(found - table_.begin()));
  return found != table_.end() ? found->get() : nullptr;
}

// Counts never go below 0, so extra releases stop at zero.
void ResourceDatabase::ChangeCount(Resource& resource, int delta) {
  resource.referenceCount_ = std::max(0, resource.referenceCount_ + delta);
}

// Each held resource is counted, then what it holds in turn, so a resource reached by two paths is
// counted once for each path.
void ResourceDatabase::ChangeCountsOfReferences(Resource& resource, int delta) {
  resource.ForEachCountedReference([delta](Resource& held) {
    ChangeCount(held, delta);
    ChangeCountsOfReferences(held, delta);
  });
}

// A resource that needs an instance hands out a duplicate kept in unregistered_, with source_
// pointing back to it. The counts still go on the original. If duplication fails, null is returned
// and nothing is counted.
Resource* ResourceDatabase::AcquireFound(Resource* resource) {
  Resource* result = resource;
  if (resource->NeedsInstance()) {
    std::unique_ptr<Resource> instance = resource->Duplicate();
    if (!instance) return nullptr;
    instance->source_ = resource;
    instance->slot_ = -1;
    instance->database_ = this;
    unregistered_.push_back(std::move(instance));
    result = unregistered_.back().get();
  }
  ChangeCountsOfReferences(*resource, +1);
  ChangeCount(*resource, +1);
  return result;
}

// An instance yields a new instance of its source, a different pointer from the one passed in. An
// unregistered resource raises only its own count.
Resource* ResourceDatabase::AddReference(Resource* resource) {
  if (resource->source_) return AcquireFound(resource->source_);
  if (resource->IsRegistered()) return AcquireFound(resource);
  ChangeCount(*resource, +1);
  return resource;
}

// Returns 0 for null and 1 otherwise. OnRelease runs only when the pointer released is itself
// registered. A registered resource stays in its slot at count 0 until UnloadUnusedResources
// unloads it.
int ResourceDatabase::ReleaseResource(Resource* resource) {
  if (!resource) return 0;
  // An instance's counts live on the resource it was made from; an
  // unregistered resource counts only itself, as AddReference does.
  Resource& counted = resource->source_ ? *resource->source_ : *resource;
  if (counted.IsRegistered()) ChangeCountsOfReferences(counted, -1);
  if (resource->IsRegistered()) resource->OnRelease();
  ChangeCount(counted, -1);
  if (resource->source_ || (!resource->IsRegistered() && resource->referenceCount_ == 0)) {
    DeleteUnregistered(resource);
  }
  return 1;
}

// A resource not found in the list is only unloaded, not destroyed.
void ResourceDatabase::DeleteUnregistered(Resource* resource) {
  resource->Unload();
  const auto it = std::find_if(unregistered_.begin(), unregistered_.end(),
                               [resource](const auto& owned) { return owned.get() == resource; });
  if (it != unregistered_.end()) unregistered_.erase(it);
}

int ResourceDatabase::LoadResource(Resource* resource) { return resource ? resource->Load() : 0; }

int ResourceDatabase::UnloadResource(Resource* resource) { return resource ? resource->Unload() : 0; }

// Unloads but keeps each resource in its slot, so a later acquire finds it again.
void ResourceDatabase::UnloadUnusedResources() {
  for (const auto& resource : table_) {
    if (resource && resource->referenceCount_ == 0) resource->Unload();
  }
}

void ResourceDatabase::UnloadAll() {
  for (const auto& resource : unregistered_) resource->Unload();
  for (const auto& resource : table_) {
    if (resource) resource->Unload();
  }
}

// The table keeps its size; only its slots are emptied.
void ResourceDatabase::DeleteAll() {
  UnloadAll();
  unregistered_.clear();
  for (auto& resource : table_) resource.reset();
}

// Sized for the table as it is now; slots added later lie beyond it.
std::unique_ptr<ResourceSet> ResourceDatabase::CreateResourceSet(bool includeDependencies) const {
  return std::make_unique<ResourceSet>(includeDependencies, table_.size());
}

// Out-of-range and empty slots both give null.
Resource* ResourceDatabase::GetResourceBySlot(int slot) const {
  return slot >= 0 && static_cast<std::size_t>(slot) < table_.size() ? table_[static_cast<std::size_t>(slot)].get()
                                                                      : nullptr;
}

}  // namespace tge

/*
 * Implements ResourceRef, a handle that owns one counted reference on a resource. Copying asks the
 * database for another reference, which may be a private instance or null. Moving transfers the
 * pair and leaves the source empty. Assignment takes its argument by value and swaps, and the
 * destructor and Reset release through the database.
 */
#include "services/resources/ResourceRef.h"

#include <utility>

#include "services/ResourceDatabase.h"

namespace tge {

ResourceRef::ResourceRef(ResourceDatabase* database, Resource* resource)
    : database_(resource ? database : nullptr), resource_(resource) {}

ResourceRef ResourceRef::Share(Resource* resource) {
  ResourceDatabase* database = resource ? resource->GetDatabase() : nullptr;
  // A resource with no database gets an empty handle, since there is nothing to count it.
  return database ? ResourceRef(database, database->AddReference(resource)) : ResourceRef{};
}

ResourceRef::ResourceRef(const ResourceRef& other)
    : database_(other.database_),
      resource_(other.resource_ ? other.database_->AddReference(other.resource_) : nullptr) {
  // AddReference can give null; the database is cleared as well, so Reset has nothing to release.
  if (!resource_) database_ = nullptr;
}

ResourceRef::ResourceRef(ResourceRef&& other) noexcept
    : database_(std::exchange(other.database_, nullptr)), resource_(std::exchange(other.resource_, nullptr)) {}

ResourceRef& ResourceRef::operator=(ResourceRef other) noexcept {
  // Copy-and-swap: the previously held reference ends up in other and is released when other is
  // destroyed.
  std::swap(database_, other.database_);
  std::swap(resource_, other.resource_);
  return *this;
}

ResourceRef::~ResourceRef() { Reset(); }

void ResourceRef::Reset() {
  if (resource_) database_->ReleaseResource(resource_);
  database_ = nullptr;
  resource_ = nullptr;
}

}  // namespace tge

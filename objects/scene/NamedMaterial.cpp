/*
 * Keeps a material's name together with a handle to it. SetName drops the old handle and calls
 * Acquire at once, and Collect adds Acquire's result to a resource set. Loading from a file sets
 * only the name and clears the handle.
 */
#include "objects/scene/NamedMaterial.h"

#include "core/files/SerializeStream.h"
#include "services/EngineServices.h"
#include "services/resources/ResourceSet.h"
#include "services/resources/ResourceType.h"

namespace tge {

void NamedMaterial::SetName(const std::string& name) {
  name_ = name;
  material_.Reset();
  Acquire();
}

Resource* NamedMaterial::Acquire() { return AcquiredServiceResource(material_, name_, kMaterialResource); }

void NamedMaterial::Collect(ResourceSet& set) { set.AddToResourceSet(Acquire()); }

void NamedMaterial::Serialize(SerializeStream& stream) {
  if (stream.IsWriting()) {
    stream.SerializeString(name_);
    return;
  }
  std::string name;
  stream.SerializeString(name);
  name_ = name;
  material_.Reset();
}

}  // namespace tge

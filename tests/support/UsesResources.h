// An object that uses the resources it is given: it adds them to the set
// that collecting resources (internal command 11) passes down its subtree.
// Tests and benchmarks of the engine's resource passes build worlds of them.
#pragma once
#include <cstdint>
#include <vector>

#include "core/object/Object.h"
#include "core/registry/BaseCommandIds.h"
#include "services/resources/ResourceSet.h"

namespace tge::testing {

class UsesResources : public Object {
 public:
  int ExecuteCommand(std::uint32_t id, void* args) override {
    if (id == kCommandCollectResources && args != nullptr) {
      for (Resource* resource : resources) static_cast<ResourceSet*>(args)->AddToResourceSet(resource);
    }
    return Object::ExecuteCommand(id, args);
  }
  std::vector<Resource*> resources;
};

}  // namespace tge::testing

// A pool in a World under the engine, for tests of what pools hand out.
#pragma once
#include <cstdint>

#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/world/World.h"
#include "engine/Engine.h"
#include "objects/gameplay/world/ObjectPool.h"

namespace tge::test {

// Room for one clone of each template.
inline ObjectPool& MakeWorldPool(Engine& engine, World* world, const char* name) {
  auto& pool = static_cast<ObjectPool&>(*CreateObject(kClassObjectPool, nullptr, engine, name));
  pool.SetWorld(world);
  std::uint32_t one = 1;
  pool.ExecuteCommand(ObjectPool::kSetObjectPoolMaxSize, &one);
  return pool;
}

}  // namespace tge::test

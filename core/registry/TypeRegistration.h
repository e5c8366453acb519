// How an object type joins the engine, once, from the engine constructor:
// its command table goes to the registry, its reference text after it, and
// its maker to the factory. A type whose registration adds more (events
// numbered by group, a pool's hook) calls the same and then adds its own.
#pragma once
#include <span>

#include "core/registry/CommandRegistry.h"
#include "core/registry/CommandTable.h"
#include "core/registry/ObjectFactory.h"

namespace tge {

template <class T>
void RegisterTableType(int classId, std::span<const CommandEntry<T>> commands, void (*describe)()) {
  RegisterCommandTable<T>(BuildCommandRegistry(), classId, commands);
  describe();
  GetObjectFactory().RegisterType<T>(classId);
}

// The form the list of built types names (engine/BuiltTypes.cpp): the type
// gives its table through T::Commands().
template <class T, int ClassId, void (*Describe)()>
void RegisterTableType() {
  RegisterTableType<T>(ClassId, T::Commands(), Describe);
}

}  // namespace tge

// A large parent's children by name (Object::FindDirectChild): the first
// of a name in child order is the one a path reaches. The constructors and
// the destructor of Object and the tree's code see it, no one else.
#pragma once
#include <cstdint>

#include "core/NamedInOrder.h"
#include "core/object/Object.h"

namespace tge {

struct Object::ChildIndex {
  static std::uint64_t OrderOf(Object* const& child) { return child->GetSiblingOrder(); }
  NamedInOrder<Object*, &ChildIndex::OrderOf> names;
};

}  // namespace tge

// A large parent's children by name (Object::FindDirectChild): the first
// of a name in child order is the one a path reaches. The constructors and
// the destructor of Object and the tree's code see it, no one else; what
// weighs a copy or pays for a load reads its charge.
#pragma once
#include <cstdint>

#include "core/NamedInOrder.h"
#include "core/object/Object.h"

namespace tge {

// A child's entry in its parent's index, in units of script work: a node
// and a list made in memory fresh to a growing index, about two thirds of
// what making the child costs (kWorkPerObjectMade), which it comes on top
// of. A copy weighs it before it is made, and a load is given it.
inline constexpr long long kWorkPerChildIndexed = 32;

struct Object::ChildIndex {
  static std::uint64_t OrderOf(Object* const& child) { return child->GetSiblingOrder(); }
  NamedInOrder<Object*, &ChildIndex::OrderOf> names;
};

}  // namespace tge

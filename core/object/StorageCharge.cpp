#include "core/object/StorageCharge.h"

#include <string>

#include "core/object/Object.h"
#include "core/object/ObjectMistake.h"
#include "core/registry/ClassIds.h"

namespace tge {

bool ChargeStorageGrowth(const Object& object, MemoryCharge& charge, std::size_t items, std::size_t bytes,
                         StorageLimit limit, std::string_view operation) {
  std::string why;
  if (items > limit.most) {
    const char* type = GetClassName(object.GetClassId());
    why = std::string("a ") + (type != nullptr ? type : "Object") + " holds at most " + std::to_string(limit.most) +
          " " + limit.items;
  } else if (!charge.TrySet(bytes)) {
    why = BudgetPassed();
  } else {
    return true;
  }
  SayObjectMistake(object, operation, std::string(operation) + " refused: " + why);
  return false;
}

}  // namespace tge

/*
 * Checks and charges the growth of an object's storage. The item-limit overload refuses a count
 * past limit.most and otherwise passes to the budget-only overload, which charges one item's
 * script work and then the byte change. ChargeStorageChange charges the bytes moved above the
 * current charge and then sets the charge. Each refusal is reported through SayObjectMistake and
 * returns false.
 */
#include "core/object/StorageCharge.h"

#include <string>

#include "core/object/Object.h"
#include "core/object/ObjectMistake.h"
#include "core/registry/ClassIds.h"
#include "core/script/ScriptInterpreter.h"

namespace tge {

namespace {

bool Refuse(const Object& object, std::string_view operation, const std::string& why) {
  SayObjectMistake(object, operation, std::string(operation) + " refused: " + why);
  return false;
}

}  // namespace

bool ChargeStorageGrowth(const Object& object, MemoryCharge& charge, std::size_t items, std::size_t bytes,
                         StorageLimit limit, std::string_view operation) {
  // A count equal to the limit is still accepted: with most 1048576, 1048576 items go on to the
  // budget and 1048577 are refused.
  if (items <= limit.most) return ChargeStorageGrowth(object, charge, bytes, operation);
  // An id with no class name falls back to "Object" in the message.
  const char* type = GetClassName(object.GetClassId());
  return Refuse(object, operation,
                std::string("a ") + (type != nullptr ? type : "Object") + " holds at most " +
                    std::to_string(limit.most) + " " + limit.items);
}

// A growth is charged to the script work under way as an item made and the
// bytes it adds.
bool ChargeStorageGrowth(const Object& object, MemoryCharge& charge, std::size_t bytes, std::string_view operation) {
  ChargeScriptWork(kWorkPerItemAdded);
  return ChargeStorageChange(object, charge, bytes, operation);
}

bool ChargeStorageChange(const Object& object, MemoryCharge& charge, std::size_t bytes, std::string_view operation) {
  // Only the part above the current charge counts as moved: a charge of 100 set to 160 moves 60,
  // and a shrink moves nothing.
  if (bytes > charge.Bytes()) ChargeBytesMoved(bytes - charge.Bytes());
  // Refuse runs only when TrySet fails, so the result stays false.
  return charge.TrySet(bytes) || Refuse(object, operation, BudgetPassed());
}

}  // namespace tge

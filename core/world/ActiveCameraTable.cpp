/*
 * Gives range-checked access to the viewport camera slots, and holds the one table the whole
 * program shares.
 */
#include "core/world/ActiveCameraTable.h"

namespace tge {

ViewCamera* ActiveCameraTable::Get(int slot) const {
  if (slot < 0 || slot >= kViewportCount) return nullptr;
  return slots_[static_cast<std::size_t>(slot)].Get();
}

void ActiveCameraTable::Set(int slot, ViewCamera* camera) {
  if (slot >= 0 && slot < kViewportCount) slots_[static_cast<std::size_t>(slot)].Set(camera);
}

void ActiveCameraTable::Clear() {
  // Resetting each slot empties the table without touching any camera itself.
  for (auto& slot : slots_) slot.Reset();
}

ActiveCameraTable& GetActiveCameraTable() {
  // A function-local static, built on the first call and shared by every later caller.
  static ActiveCameraTable table;
  return table;
}

}  // namespace tge

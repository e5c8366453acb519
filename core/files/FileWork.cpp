/*
 * Turns file events into charges on the script work count: opens at a fixed rate, and bytes in
 * whole units with the remainder carried over.
 */
#include "core/files/FileWork.h"

#include "core/script/ScriptInterpreter.h"

namespace tge {

void FileWorkCharge::Opened() const { ChargeScriptWork(kWorkPerFileOpened); }

void FileWorkCharge::Bytes(std::size_t bytes) {
  pending_ += bytes;
  if (pending_ < kFileBytesPerWorkUnit) return;
  // For example, 20 bytes pending plus 50 new gives 70: two units are charged and 6 bytes are
  // kept.
  ChargeScriptWork(static_cast<long long>(pending_ / kFileBytesPerWorkUnit));
  pending_ %= kFileBytesPerWorkUnit;
}

void ChargeSafeWrite(std::size_t bytes) {
  ChargeScriptWork(kWorkPerSafeWrite + static_cast<long long>(bytes / kSyncedBytesPerWorkUnit));
}

}  // namespace tge

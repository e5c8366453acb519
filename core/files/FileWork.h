// What the file layer charges the script whose command reaches it, in the
// units of the work count (ChargeScriptWork: free outside scripts), each
// about a statement's time at its worst (bench/WorkChargeBench has the
// figures, docs/SCRIPTS.md the table): a file opened or looked for, a
// folder listed, the bytes read from or written to one, and a safe write's
// own steps (its temporary file, the sync of what it holds, the rename). Every stream and
// safe write charges through here, so a command charges no bytes of its own.
#pragma once
#include <cstddef>

namespace tge {

inline constexpr long long kWorkPerFileOpened = 768;
// An entry of a folder listed to match a name without regard to letter case
// (ResolveDiskPath); the listing is charged as a file opened besides.
inline constexpr long long kWorkPerFolderEntry = 24;
inline constexpr std::size_t kFileBytesPerWorkUnit = 32;
inline constexpr long long kWorkPerSafeWrite = 32768;
inline constexpr std::size_t kSyncedBytesPerWorkUnit = 4;

// Charges the bytes of one file as they pass; what falls short of a unit
// waits for the next bytes.
class FileWorkCharge {
 public:
  void Opened() const;
  void Bytes(std::size_t bytes);

 private:
  std::size_t pending_ = 0;
};

// A safe write's steps once its file holds bytes bytes.
void ChargeSafeWrite(std::size_t bytes);

}  // namespace tge

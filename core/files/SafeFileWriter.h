// Writing a disk file so that no failure, crash, power cut or second writer
// costs the old one. Every file the engine writes (settings, scene files,
// saves, screenshots, frame reports) goes this way:
// - the new content goes into a temporary file beside the target, created
//   exclusively under a random name, so no other writer shares it, no
//   existing file is touched, and no save name can be it (its name holds
//   "..", which save names may not);
// - the temporary file is synced to the disk, takes the target's mode (and
//   owner, where this process may set it), and replaces the target in one
//   rename, after which the folder is synced too;
// - a target that exists and may not be written is refused and left as it
//   was: a folder or other non-regular file, a file nobody may write (a
//   read-only file, for the superuser too), or one this process may not.
// A new file gets the mode a plain create gives (0666 less the umask).
// A failed write keeps its reason (a missing folder, a full disk, ...) for
// the caller to say.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "core/files/FileWork.h"

namespace tge {

class SerializeStream;

enum class SafeWrite {
  kWritten,
  // Nothing written: the target may not be written, or no file can be
  // made beside it.
  kOpenFailed,
  // Writing, syncing or the rename failed; the target is as it was.
  kWriteFailed,
};

// One write of one file. A temporary file left uncommitted is removed when
// the writer goes. The script at work is charged the temporary file made,
// the bytes written, and the sync and rename (FileWork.h).
class SafeFileWriter {
 public:
  // path is a host path (as it stands on this machine's disk).
  explicit SafeFileWriter(std::string path);
  ~SafeFileWriter();
  SafeFileWriter(const SafeFileWriter&) = delete;
  SafeFileWriter& operator=(const SafeFileWriter&) = delete;

  // Checks the target and makes the empty temporary file; false when the
  // target may not be written or no file can be made beside it.
  bool Open();
  // The temporary file, for a writer that opens it by name (it is empty,
  // and only this writer uses it).
  const std::string& TemporaryPath() const { return temporary_; }
  // Appends to the temporary file; false once any write failed.
  bool Write(std::span<const std::uint8_t> bytes);
  // Syncs the temporary file and renames it over the target; false, with
  // the target as it was, when a write or any of these steps failed.
  bool Commit();
  // Why the first failing step failed; empty while none has.
  const std::string& GetError() const { return error_; }
  // Records a failure of the caller's own writing (through the temporary
  // path); the commit then fails. The first reason given stands. False.
  bool Fail(const std::string& reason);

 private:
  bool FailWith(const char* step, int error);
  bool TakeTargetAttributes();
  void Discard();

  std::string path_;
  std::string temporary_;
  std::string error_;
  int descriptor_ = -1;
  FileWorkCharge work_;
  bool failed_ = false;
  bool targetExists_ = false;
  unsigned targetMode_ = 0;
  unsigned targetOwner_ = 0;
  unsigned targetGroup_ = 0;
};

// The bytes as the whole of the file at the host path. A failure's reason
// goes to reason when one is given.
SafeWrite WriteFileSafely(const std::string& path, std::span<const std::uint8_t> bytes,
                          std::string* reason = nullptr);

// The path in the data's own form ('\' separators, any letter case) on the
// disk file system. write fills the stream, opened for writing, and says
// whether it succeeded; a failure's reason goes to reason when one is given.
SafeWrite WriteDiskFileSafely(const std::string& path, const std::function<bool(SerializeStream&)>& write,
                              std::string* reason = nullptr);

}  // namespace tge

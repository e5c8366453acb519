#include "core/files/SafeFileWriter.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

#include "core/files/FileSystem.h"
#include "core/files/SerializeStream.h"
#include "core/files/StdioFileSystem.h"

namespace tge {
namespace {

constexpr int kNameAttempts = 16;
// Keeps a temporary name within the longest file name a folder takes.
constexpr std::size_t kMaxNameStemBytes = 64;
constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::uint64_t RandomWord() {
  std::uint64_t word = 0;
  if (getrandom(&word, sizeof word, 0) != sizeof word) {
    static std::atomic<std::uint64_t> counter{0};
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    word = (std::uint64_t(getpid()) << 40) ^ std::uint64_t(now) ^ (++counter << 20);
  }
  return word;
}

// ".<name>..<16 hex digits>.tmp" in the target's folder.
std::string TemporaryNameFor(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1).substr(0, kMaxNameStemBytes);
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, "..%016llx.tmp", static_cast<unsigned long long>(RandomWord()));
  return path.substr(0, slash == std::string::npos ? 0 : slash + 1) + "." + name + suffix;
}

// A symbolic link is written through, as opening it would: the file it
// names is replaced and the link stays.
std::string FollowLink(const std::string& path) {
  struct stat status {};
  char resolved[PATH_MAX];
  if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
  return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

std::string SystemReason(int error) { return std::system_category().message(error); }

// Why a target that exists may not be replaced; empty when it may.
std::string WhyNotReplaceable(const std::string& path, const struct stat& status) {
  if (S_ISDIR(status.st_mode)) return "it is a folder";
  if (!S_ISREG(status.st_mode)) return "it is not a regular file";
  if ((status.st_mode & kAnyWrite) == 0) return "the file is read-only";
  if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
    return "the file may not be written: " + SystemReason(errno);
  }
  return {};
}

std::string WhyNoFileIn(const std::string& folder, int error) {
  if (error == ENOENT) return "the folder " + folder + " does not exist";
  if (error == ENOTDIR) return "the path to " + folder + " passes through a file";
  return "no file can be made in " + folder + ": " + SystemReason(error);
}

// Once the rename is done the new file is whole; the folder's sync only
// makes the rename itself outlast a power cut, so its failure costs nothing
// a caller could act on.
void SyncFolder(const std::string& folder) {
  const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  fsync(descriptor);
  close(descriptor);
}

}  // namespace

SafeFileWriter::SafeFileWriter(std::string path) : path_(FollowLink(path)) {}

SafeFileWriter::~SafeFileWriter() { Discard(); }

bool SafeFileWriter::Open() {
  struct stat status {};
  if (stat(path_.c_str(), &status) == 0) {
    if (std::string why = WhyNotReplaceable(path_, status); !why.empty()) return Fail(why);
    targetExists_ = true;
    targetMode_ = status.st_mode & 07777;
    targetOwner_ = status.st_uid;
    targetGroup_ = status.st_gid;
  } else if (errno != ENOENT) {
    return Fail(WhyNoFileIn(FolderOf(path_), errno));
  }
  work_.Opened();
  int error = 0;
  for (int attempt = 0; attempt < kNameAttempts && descriptor_ < 0; ++attempt) {
    temporary_ = TemporaryNameFor(path_);
    descriptor_ = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    error = errno;
    if (descriptor_ < 0 && error != EEXIST) break;
  }
  if (descriptor_ >= 0) return true;
  temporary_.clear();
  return Fail(WhyNoFileIn(FolderOf(path_), error));
}

bool SafeFileWriter::Write(std::span<const std::uint8_t> bytes) {
  while (!failed_ && !bytes.empty()) {
    const ssize_t done = write(descriptor_, bytes.data(), bytes.size());
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return FailWith("writing failed", done < 0 ? errno : ENOSPC);
    work_.Bytes(static_cast<std::size_t>(done));
    bytes = bytes.subspan(static_cast<std::size_t>(done));
  }
  return !failed_;
}

bool SafeFileWriter::Commit() {
  if (descriptor_ < 0 || failed_) return false;
  struct stat written {};
  ChargeSafeWrite(fstat(descriptor_, &written) == 0 ? static_cast<std::size_t>(written.st_size) : 0);
  if (!TakeTargetAttributes()) FailWith("the old file's mode cannot be kept", errno);
  if (!failed_ && fsync(descriptor_) != 0) FailWith("writing failed", errno);
  if (close(descriptor_) != 0) FailWith("writing failed", errno);
  descriptor_ = -1;
  if (failed_) return false;
  if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
    return FailWith("the new file cannot take the old one's place", errno);
  }
  temporary_.clear();
  SyncFolder(FolderOf(path_));
  return true;
}

// The first reason stands: later steps fail because of it.
bool SafeFileWriter::Fail(const std::string& reason) {
  failed_ = true;
  if (error_.empty()) error_ = reason;
  return false;
}

bool SafeFileWriter::FailWith(const char* step, int error) {
  return Fail(std::string(step) + ": " + SystemReason(error));
}

// The mode always; the owner where this process may give the file away
// (otherwise the new file stays its own, as any file it makes).
bool SafeFileWriter::TakeTargetAttributes() {
  if (!targetExists_) return true;
  if (fchown(descriptor_, targetOwner_, targetGroup_) != 0 && errno != EPERM) return false;
  return fchmod(descriptor_, targetMode_) == 0;
}

void SafeFileWriter::Discard() {
  if (descriptor_ >= 0) close(descriptor_);
  descriptor_ = -1;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
}

namespace {

SafeWrite Outcome(const SafeFileWriter& writer, SafeWrite outcome, std::string* reason) {
  if (reason != nullptr) *reason = outcome == SafeWrite::kWritten ? std::string() : writer.GetError();
  return outcome;
}

}  // namespace

SafeWrite WriteFileSafely(const std::string& path, std::span<const std::uint8_t> bytes, std::string* reason) {
  SafeFileWriter writer(path);
  if (!writer.Open()) return Outcome(writer, SafeWrite::kOpenFailed, reason);
  const bool written = writer.Write(bytes) && writer.Commit();
  return Outcome(writer, written ? SafeWrite::kWritten : SafeWrite::kWriteFailed, reason);
}

// The stream writes through the C library, which may keep a failure back
// until the close: errno is read at each step that can fail.
SafeWrite WriteDiskFileSafely(const std::string& path, const std::function<bool(SerializeStream&)>& write,
                              std::string* reason) {
  SafeFileWriter writer(ResolveDiskPath(path, true));
  SerializeStream stream;
  stream.SetFileSystem(GetDiskFileSystem());
  if (!writer.Open()) return Outcome(writer, SafeWrite::kOpenFailed, reason);
  if (!stream.Open(writer.TemporaryPath(), "wb")) {
    writer.Fail("writing failed: " + SystemReason(errno));
    return Outcome(writer, SafeWrite::kOpenFailed, reason);
  }
  errno = 0;
  const bool filled = write(stream);
  if (stream.Failed()) writer.Fail("writing failed: " + SystemReason(errno != 0 ? errno : EIO));
  if (stream.Close() != 0) writer.Fail("writing failed: " + SystemReason(errno));
  if (!filled) writer.Fail("the data could not be written");
  const bool written = filled && writer.Commit();
  return Outcome(writer, written ? SafeWrite::kWritten : SafeWrite::kWriteFailed, reason);
}

}  // namespace tge

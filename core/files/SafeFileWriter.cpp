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

bool MayReplace(const std::string& path, const struct stat& status) {
  return S_ISREG(status.st_mode) && (status.st_mode & kAnyWrite) != 0 &&
         faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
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
    if (!MayReplace(path_, status)) return false;
    targetExists_ = true;
    targetMode_ = status.st_mode & 07777;
    targetOwner_ = status.st_uid;
    targetGroup_ = status.st_gid;
  } else if (errno != ENOENT) {
    return false;
  }
  for (int attempt = 0; attempt < kNameAttempts && descriptor_ < 0; ++attempt) {
    temporary_ = TemporaryNameFor(path_);
    descriptor_ = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor_ < 0 && errno != EEXIST) break;
  }
  if (descriptor_ < 0) temporary_.clear();
  return descriptor_ >= 0;
}

bool SafeFileWriter::Write(std::span<const std::uint8_t> bytes) {
  while (!failed_ && !bytes.empty()) {
    const ssize_t done = write(descriptor_, bytes.data(), bytes.size());
    if (done < 0 && errno == EINTR) continue;
    failed_ = done <= 0;
    if (done > 0) bytes = bytes.subspan(static_cast<std::size_t>(done));
  }
  return !failed_;
}

bool SafeFileWriter::Commit() {
  if (descriptor_ < 0 || failed_) return false;
  failed_ = !TakeTargetAttributes() || fsync(descriptor_) != 0;
  failed_ = close(descriptor_) != 0 || failed_;
  descriptor_ = -1;
  if (failed_ || std::rename(temporary_.c_str(), path_.c_str()) != 0) return false;
  temporary_.clear();
  SyncFolder(FolderOf(path_));
  return true;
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

SafeWrite WriteFileSafely(const std::string& path, std::span<const std::uint8_t> bytes) {
  SafeFileWriter writer(path);
  if (!writer.Open()) return SafeWrite::kOpenFailed;
  return writer.Write(bytes) && writer.Commit() ? SafeWrite::kWritten : SafeWrite::kWriteFailed;
}

SafeWrite WriteDiskFileSafely(const std::string& path, const std::function<bool(SerializeStream&)>& write) {
  SafeFileWriter writer(ResolveDiskPath(path, true));
  SerializeStream stream;
  stream.SetFileSystem(GetDiskFileSystem());
  if (!writer.Open() || !stream.Open(writer.TemporaryPath(), "wb")) return SafeWrite::kOpenFailed;
  const bool written = write(stream) && !stream.Failed();
  const bool closed = stream.Close() == 0;
  return written && closed && writer.Commit() ? SafeWrite::kWritten : SafeWrite::kWriteFailed;
}

}  // namespace tge

#include "platform/window/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace tge::platform {
namespace {

constexpr std::size_t kReadablePart = 40;

std::uint64_t Fnv1a(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  return hash;
}

std::string ReadablePart(std::string_view title) {
  std::string part;
  for (const char c : title.substr(0, kReadablePart))
    part += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return part;
}

// The per-user run-time folder when there is one; in the shared /tmp the
// user id keeps different users' games from locking each other out.
std::filesystem::path LockFolder(std::string& userTag) {
  std::error_code error;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && *runtime != '\0' &&
      std::filesystem::is_directory(runtime, error))
    return runtime;
  userTag = std::to_string(getuid()) + "-";
  return "/tmp";
}

// ":0.1" and "unix:0" are the desktop ":0": the screen number and the
// local transport's name are left out.
std::string DesktopOfX(std::string display) {
  const std::size_t colon = display.rfind(':');
  if (colon == std::string::npos) return display;
  const std::size_t dot = display.find('.', colon);
  if (dot != std::string::npos) display.erase(dot);
  if (display.compare(0, colon, "unix") == 0) display.erase(0, colon);
  return display;
}

}  // namespace

std::string InstanceLock::Desktop() {
  std::string desktop;
  if (const char* x = std::getenv("DISPLAY"); x != nullptr && *x != '\0') desktop = DesktopOfX(x);
  if (const char* wayland = std::getenv("WAYLAND_DISPLAY"); wayland != nullptr && *wayland != '\0') {
    if (!desktop.empty()) desktop += ' ';
    desktop += wayland;
  }
  return desktop;
}

std::filesystem::path InstanceLock::PathFor(std::string_view title) {
  std::string userTag;
  const std::filesystem::path folder = LockFolder(userTag);
  // The desktop and the title are told apart by a byte neither holds.
  const std::string key = Desktop() + '\0' + std::string(title);
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx",
                static_cast<unsigned long long>(Fnv1a(key)));
  return folder /
         ("tge-" + userTag + ReadablePart(title) + "-" + hash + ".lock");
}

InstanceLock::InstanceLock(std::string_view title) : path_(PathFor(title)) {
  // No symbolic link is followed: in a shared folder another user could
  // otherwise point the lock at a file of ours.
  fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) {
    error_ = "InstanceLock: cannot open " + path_.string() + ": " +
             std::strerror(errno);
    return;
  }
  // In a shared folder, a file another user made and holds would keep us
  // from ever starting.
  struct stat status {};
  if (fstat(fd_, &status) != 0 || status.st_uid != geteuid()) {
    error_ = "InstanceLock: " + path_.string() + " belongs to another user";
    return;
  }
  if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    state_ = Result::kAcquired;
  } else if (errno == EWOULDBLOCK) {
    state_ = Result::kHeldElsewhere;
  } else {
    error_ = "InstanceLock: cannot lock " + path_.string() + ": " +
             std::strerror(errno);
  }
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace tge::platform

/*
 * Maps names in the data's form onto this machine's disk and serves them through the C library's
 * FILE streams, a handle being the FILE pointer cast to FileHandle. ResolveDiskPath turns '\' into
 * '/' and, when the path does not exist as given, walks it component by component, listing folders
 * to match a differently cased name. Open, ResolveFileToOpen and WhyNotReadable all resolve
 * through it, and each folder listing is charged to the script at work.
 */
#include "core/files/StdioFileSystem.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "core/files/FileWork.h"
#include "core/script/ScriptInterpreter.h"

namespace tge {
namespace {

namespace fs = std::filesystem;

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

// A folder listed costs the script at work what a file opened does, and
// each entry passed its share.
std::optional<std::string> FindNoCase(const fs::path& folder, std::string_view component) {
  // For example, a match at the third entry costs 768 + 3 × 24 = 840; a listing that fails charges
  // the open and the entries passed.
  ChargeScriptWork(kWorkPerFileOpened);
  std::error_code error;
  long long passed = 0;
  std::optional<std::string> found;
  // Stops at the first match, so among names differing only in case the listing's order picks one.
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, error), end;
       !error && it != end && !found; it.increment(error)) {
    std::string entry = it->path().filename().string();
    if (EqualNoCase(entry, component)) found = std::move(entry);
    ++passed;
  }
  ChargeScriptWork(passed * kWorkPerFolderEntry);
  return found;
}

FILE* AsFile(FileHandle handle) { return reinterpret_cast<FILE*>(handle); }

// Windows mode letters such as 's' (sequential) or 't' (text) mean nothing
// here; only what the C library defines is passed on.
std::string HostMode(const std::string& mode) {
  std::string host;
  std::copy_if(mode.begin(), mode.end(), std::back_inserter(host),
               [](char c) { return std::string_view("rwab+").find(c) != std::string_view::npos; });
  return host;
}

}  // namespace

std::string ResolveDiskPath(const std::string& name, bool creating) {
  std::string path = name;
  std::replace(path.begin(), path.end(), '\\', '/');
  std::error_code error;
  // A path that exists as given is returned without any listing, so the usual case costs no
  // charge.
  if (path.empty() || fs::exists(path, error)) return path;

  std::vector<std::string> components;
  // Runs of '/' yield no empty components: "a//b/" gives a and b.
  for (std::size_t begin = 0; begin <= path.size();) {
    std::size_t end = std::min(path.find('/', begin), path.size());
    if (end > begin) components.push_back(path.substr(begin, end - begin));
    begin = end + 1;
  }
  // Past a component that matches nothing no folder is looked into: none
  // lies there.
  fs::path resolved = path.front() == '/' ? fs::path("/") : fs::path();
  bool missing = false;
  for (std::size_t i = 0; i < components.size(); ++i) {
    const std::string& component = components[i];
    fs::path candidate = resolved / component;
    // When creating, the last component is kept as given, so a new file takes the name asked for
    // even if one differing in case exists.
    const bool keep = missing || (creating && i + 1 == components.size()) || component == "." ||
                      component == ".." || fs::exists(candidate, error);
    std::optional<std::string> match = keep ? std::nullopt : FindNoCase(resolved, component);
    if (!keep && !match) missing = true;
    // For example, Data/maps/A.mis with folder Maps and file a.mis: Data is kept, then Data is
    // listed to take Maps, and Data/Maps is listed to take a.mis.
    resolved = match ? resolved / *match : candidate;
  }
  return resolved.string();
}

std::string ResolveFileToOpen(const std::string& name) {
  // A temporary charge for the open itself; listings made while resolving are charged besides.
  FileWorkCharge().Opened();
  return ResolveDiskPath(name, false);
}

std::string WhyNotReadable(const std::string& name) {
  const std::string path = ResolveDiskPath(name, false);
  std::error_code error;
  if (!fs::exists(path, error)) return "no such file";
  if (fs::is_directory(path, error)) return "it is a folder";
  // Cleared so a failure that sets no errno is not reported with an older reason.
  errno = 0;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return errno != 0 ? std::strerror(errno) : "it cannot be opened";
  std::fclose(file);
  // The file exists, is no folder and opens, so only reading its contents is left as the reason.
  return "it cannot be read whole";
}

// The C library opens a folder for reading, and its "size" is then
// meaningless: a folder is refused like a missing file.
FileHandle StdioFileSystem::Open(const std::string& name, const std::string& mode) {
  // Only a mode starting with 'w' creates, so "a" and "r+" still resolve the last name by case.
  const bool creating = !mode.empty() && mode.front() == 'w';
  FILE* file = std::fopen(ResolveDiskPath(name, creating).c_str(), HostMode(mode).c_str());
  struct stat status {};
  if (file != nullptr && (fstat(fileno(file), &status) != 0 || S_ISDIR(status.st_mode))) {
    std::fclose(file);
    file = nullptr;
  }
  return reinterpret_cast<FileHandle>(file);
}

int StdioFileSystem::Close(FileHandle handle) {
  return handle == kNoFile ? EOF : std::fclose(AsFile(handle));
}

std::size_t StdioFileSystem::Read(void* destination, std::size_t elementSize, std::size_t count,
                                  FileHandle handle) {
  if (handle == kNoFile || elementSize == 0) return 0;
  return std::fread(destination, elementSize, count, AsFile(handle));
}

std::size_t StdioFileSystem::Write(const void* source, std::size_t elementSize,
                                   std::size_t count, FileHandle handle) {
  if (handle == kNoFile || elementSize == 0) return 0;
  return std::fwrite(source, elementSize, count, AsFile(handle));
}

std::int64_t StdioFileSystem::Tell(FileHandle handle) {
  return handle == kNoFile ? -1 : ftello(AsFile(handle));
}

int StdioFileSystem::Seek(FileHandle handle, std::int64_t offset, int origin) {
  static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  // origin indexes kWhence in the order start, current, end; anything outside kSeekStart to
  // kSeekEnd gets -1.
  if (handle == kNoFile || origin < kSeekStart || origin > kSeekEnd) return -1;
  return fseeko(AsFile(handle), static_cast<off_t>(offset), kWhence[origin]);
}

int StdioFileSystem::Eof(FileHandle handle) {
  return handle == kNoFile ? 1 : (std::feof(AsFile(handle)) ? 1 : 0);
}

std::int64_t StdioFileSystem::GetEntrySize(const std::string&) { return 0; }

std::int64_t StdioFileSystem::GetEntryOffset(const std::string&) { return 0; }

}  // namespace tge

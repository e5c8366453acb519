/*
 * Turns a save name into a file under the configured save folder and writes an 8-byte header of
 * tag and size, then the data. WriteSaveData checks its input and gets the path from GetSavePath,
 * which uses ResolveSaveDirectory. WriteFile then writes the file. The outcome stays in
 * lastResult_ until GetSaveStatus reports it.
 */
#include "services/SaveStorage.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <system_error>

#include "core/files/SafeFileWriter.h"
#include "services/ErrorMessage.h"

namespace tge {
namespace {

constexpr const char* kApplicationFolder = "tarnwick";
constexpr std::uint32_t kSaveFileTag = 1;

// Only an absolute value counts: a relative XDG_DATA_HOME falls through to HOME, and with neither
// the result is empty.
std::string UserDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/" + kApplicationFolder;
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.local/share/" + kApplicationFolder;
  return {};
}

bool HasDriveLetter(const std::string& path) {
  return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

bool IsPlainFileName(const std::string& name) {
  return !name.empty() && name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
}

}  // namespace

int SaveStorage::InitSaveStorage() {
  lastResult_ = 1;
  return 1;
}

std::string SaveStorage::ResolveSaveDirectory() const {
  // For example, "C:\SaveGame\" loses "C:", becomes "/SaveGame/", is not kept as absolute because
  // it had a drive letter, loses its leading slash and ends as the user data folder plus
  // "/SaveGame/". The default "C:\" ends as that folder plus "/".
  std::string folder = HasDriveLetter(directory_) ? directory_.substr(2) : directory_;
  std::replace(folder.begin(), folder.end(), '\\', '/');
  if (!HasDriveLetter(directory_) && !folder.empty() && folder[0] == '/') return folder;
  folder.erase(0, folder.find_first_not_of('/'));
  const std::string base = UserDataFolder();
  if (base.empty()) return {};
  return folder.empty() ? base + "/" : base + "/" + folder;
}

std::string SaveStorage::GetSavePath(const std::string& name) const {
  if (!IsPlainFileName(name)) return {};
  std::string folder = ResolveSaveDirectory();
  if (folder.empty()) return {};
  if (folder.back() != '/') folder += '/';
  return folder + name;
}

int SaveStorage::WriteSaveData(const std::string& name, const void* data, std::uint32_t size) {
  if (!data || size == 0) {
    lastResult_ = 1;
    return 0;
  }
  const std::string path = GetSavePath(name);
  if (path.empty()) {
    FormatErrorMessage("File Open Error: bad save name or folder \"%s\"", name.c_str());
    lastResult_ = -1;
    return 0;
  }
  lastResult_ = WriteFile(path, data, size) ? 1 : -1;
  return 0;
}

bool SaveStorage::WriteFile(const std::string& path, const void* data, std::uint32_t size) {
  std::error_code error;
  // An error here is dropped; a folder that could not be made shows up as the open failing below.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  SafeFileWriter writer(path);
  if (!writer.Open()) return FormatErrorMessage("File Open Error: %s: %s", path.c_str(), writer.GetError().c_str());
  const std::uint32_t header[2] = {kSaveFileTag, size};
  // The header is written in the machine's byte order. Commit runs only when both writes
  // succeeded, so 100 bytes of data give a 108-byte file.
  const bool written = writer.Write(std::span(reinterpret_cast<const std::uint8_t*>(header), sizeof header)) &&
                       writer.Write(std::span(static_cast<const std::uint8_t*>(data), size)) && writer.Commit();
  return written || FormatErrorMessage("File Write Error: %s: %s", path.c_str(), writer.GetError().c_str());
}

// Both operation arguments are ignored: a write has finished before this is asked, so the status
// is 0 and the result is the last write's.
int SaveStorage::GetSaveStatus(int, int, std::int32_t* result) const {
  if (result) *result = lastResult_;
  return 0;
}

}  // namespace tge

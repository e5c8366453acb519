// Ways the fuzz targets hand their input to loaders that read files: a file
// system that serves the input under any name, and a scratch file on the
// disk for loaders that open a path themselves.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/files/FileSystem.h"
#include "core/files/MemoryFileSystem.h"

namespace tge::fuzz {

// Serves one in-memory file under any name, read-only.
class BytesFileSystem : public FileSystem {
 public:
  explicit BytesFileSystem(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

  FileHandle Open(const std::string&, const std::string& mode) override {
    if (mode.empty() || mode.front() != 'r') return kNoFile;
    return memory_.CreateMemoryHandle(bytes_.size(), bytes_.data());
  }
  int Close(FileHandle h) override { return memory_.Close(h); }
  std::size_t Read(void* d, std::size_t s, std::size_t n, FileHandle h) override { return memory_.Read(d, s, n, h); }
  std::size_t Write(const void*, std::size_t, std::size_t, FileHandle) override { return 0; }
  std::int64_t Tell(FileHandle h) override { return memory_.Tell(h); }
  int Seek(FileHandle h, std::int64_t o, int origin) override { return memory_.Seek(h, o, origin); }
  int Eof(FileHandle h) override { return memory_.Eof(h); }
  std::int64_t GetEntrySize(const std::string&) override { return 0; }
  std::int64_t GetEntryOffset(const std::string&) override { return 0; }

 private:
  std::vector<std::uint8_t> bytes_;
  MemoryFileSystem& memory_ = GetMemoryFileSystem();
};

// A folder of this process's own, removed at exit: in shared memory where
// the system has it (a file written per input costs ten times more on a
// disk), else under the temporary folder.
inline const std::filesystem::path& ScratchFolder() {
  struct Folder {
    static std::filesystem::path Base() {
      std::error_code ignored;
      return std::filesystem::is_directory("/dev/shm", ignored) ? "/dev/shm" : std::filesystem::temp_directory_path();
    }
    Folder() : path(Base() / ("tge_fuzz_" + std::to_string(::getpid()))) {
      std::filesystem::create_directories(path);
    }
    ~Folder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
  };
  static const Folder folder;
  return folder.path;
}

// Writes the bytes to name in the scratch folder and returns its path.
inline std::filesystem::path WriteScratchFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path path = ScratchFolder() / name;
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                 static_cast<std::streamsize>(size));
  return path;
}

}  // namespace tge::fuzz

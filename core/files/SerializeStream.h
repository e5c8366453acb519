// The one stream every type's Serialize routine, the resource types and the
// data files use. Every operation writes when the stream was opened for
// writing and reads otherwise, so one routine both saves and loads. Works on
// a file of the current file system or on a memory buffer.
//
// A short read sets a failure flag that stays set until the stream is opened
// again; the part of the destination that was not read is left unchanged.
// Loaders test Failed() and refuse a truncated file.
//
// Every open of a named file, and every byte read from or written to one,
// is charged to the script at work (FileWork.h); a memory buffer's bytes
// are not.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "core/files/FileSystem.h"
#include "core/files/FileWork.h"

namespace tge {

class SerializeStream {
 public:
  // The file version object files are written at; type serialisers gate the
  // fields added later on GetVersion().
  static constexpr int kLatestVersion = 81;

  SerializeStream();
  ~SerializeStream();
  SerializeStream(const SerializeStream&) = delete;
  SerializeStream& operator=(const SerializeStream&) = delete;

  bool Open(const std::string& name, const std::string& mode);
  // Loads the whole file into a memory buffer and reads from there;
  // sized hears the file's size before it is read.
  bool OpenAndLoad(const std::string& name, const std::function<void(std::size_t)>& sized = nullptr);
  // Over the caller's data, or a new buffer of size bytes (plus one zero
  // byte after it) when data is null.
  bool OpenMemoryBuffer(std::size_t size, const std::string& mode, void* data = nullptr);
  // Also gives the stream back the file system it had before a memory
  // buffer was opened, so it can open named files again.
  int Close();

  std::size_t SerializeDwords(void* values, std::size_t count);
  std::size_t SerializeWords(void* values, std::size_t count);
  std::size_t SerializeBytes(void* values, std::size_t count);
  std::size_t SerializeDword(void* value) { return SerializeDwords(value, 1); }
  // int32 length, then the bytes without a terminator. Reading a length
  // below 1 leaves the string as it was; a length beyond the bytes left is
  // refused and sets the failure flag.
  std::size_t SerializeString(std::string& text);
  // The same for a text that many records of a file may hold alike (a
  // level of like objects' scripts): read, every record of the same
  // characters shares one copy until the stream is closed or opened again,
  // and a text left as it was is handed back unchanged. The characters are
  // never changed through it.
  std::size_t SerializeSharedString(std::shared_ptr<std::string>& text);

  // Any record of whole 4-byte fields (int32, float, Vector3, Matrix4 ...).
  template <class T>
  std::size_t Serialize(T& value) {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % 4 == 0);
    return SerializeDwords(&value, sizeof(T) / 4);
  }

  // A flag word whose runningBits the running object sets: the file never
  // holds them (they are written clear, and read clear from an older file
  // that has them), and neither a save nor a load changes them in word.
  std::size_t SerializeFlags(std::uint32_t& word, std::uint32_t runningBits) {
    std::uint32_t saved = word & ~runningBits;
    const std::size_t done = Serialize(saved);
    if (!writing_) word = (saved & ~runningBits) | (word & runningBits);
    return done;
  }

  // One element of size bytes in the given direction, whatever the mode.
  // Operations on a closed stream do nothing and set the failure flag.
  std::size_t Read(void* destination, std::size_t size);
  std::size_t Write(const void* source, std::size_t size);

  std::int64_t Tell();
  int Seek(std::int64_t offset, int origin);
  std::int64_t GetSize();
  // Start of the memory buffer behind the handle; null for disk and archive.
  std::uint8_t* GetBuffer();

  bool IsOpen() const { return handle_ != kNoFile; }
  bool IsWriting() const { return writing_; }
  bool IsMemoryBacked() const { return memoryBacked_; }
  bool Failed() const { return failed_; }
  // For a loader that finds the data wrong: the stream fails as on a short read.
  void MarkFailed() { failed_ = true; }
  int GetVersion() const { return version_; }
  void SetVersion(int version) { version_ = version; }
  FileSystem* GetFileSystem() const { return fileSystem_; }
  void SetFileSystem(FileSystem* fileSystem) { fileSystem_ = fileSystem; }

 private:
  std::size_t Transfer(void* values, std::size_t elementSize, std::size_t count);
  // Sets the failure flag when the stream is closed.
  bool Usable();
  std::size_t Checked(std::size_t done, std::size_t wanted);
  // Charges the elements done when they came from or went to a file.
  std::size_t Charged(std::size_t done, std::size_t elementSize);
  std::int64_t BytesLeft();
  void SwitchToMemory(FileHandle handle);

  bool memoryBacked_ = false;
  bool writing_ = false;
  bool failed_ = false;
  FileHandle handle_ = kNoFile;
  FileSystem* fileSystem_ = nullptr;
  FileSystem* fileSystemBeforeMemory_ = nullptr;
  int version_ = 0;
  FileWorkCharge work_;
  // The texts read by SerializeSharedString, by their characters, and the
  // one being read.
  std::unordered_map<std::string_view, std::shared_ptr<std::string>> sharedTexts_;
  std::string reading_;
};

}  // namespace tge

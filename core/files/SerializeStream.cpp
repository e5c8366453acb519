/*
 * Runs every stream operation through whichever FileSystem the stream holds, swapping in the
 * memory file system for buffers and loaded files and restoring the earlier one on Close.
 * Transfer, Read and Write fail on a closed stream, charge the script only for bytes of a named
 * file, and set the lasting failure flag on a short count. OpenAndLoad reads a file whole in one
 * charged call, after which loading runs from memory free of charge.
 */
#include "core/files/SerializeStream.h"

#include <cstring>
#include <limits>

#include "core/files/MemoryFileSystem.h"

namespace tge {

SerializeStream::SerializeStream() : fileSystem_(tge::GetFileSystem()) {}

SerializeStream::~SerializeStream() { Close(); }

bool SerializeStream::Open(const std::string& name, const std::string& mode) {
  // Closing first undoes any memory switch, so the name is opened on the file system held before a
  // buffer was opened.
  Close();
  // Any 'w' in the mode makes every operation write; every other mode reads.
  writing_ = mode.find('w') != std::string::npos;
  failed_ = false;
  // Charged before the open, so a name that fails to open costs the same.
  work_.Opened();
  handle_ = fileSystem_->Open(name, mode);
  return IsOpen();
}

bool SerializeStream::OpenAndLoad(const std::string& name, const std::function<void(std::size_t)>& sized) {
  if (!Open(name, "rb")) return false;
  const std::int64_t size = fileSystem_->GetSize(handle_);
  if (size < 0) {
    Close();
    return false;
  }
  MemoryFileSystem& memory = GetMemoryFileSystem();
  const FileHandle loaded = memory.CreateMemoryHandle(static_cast<std::size_t>(size), nullptr);
  const auto bytes = static_cast<std::size_t>(size);
  if (sized) sized(bytes);
  // One read of single bytes through the file's own system, charged by the bytes read; later reads
  // come from memory and cost nothing.
  const std::size_t read = fileSystem_->Read(memory.GetData(loaded), 1, bytes, handle_);
  work_.Bytes(read);
  const bool complete = read == bytes;
  // Closing here leaves no saved file system, so SwitchToMemory records the file's own one and a
  // later Close goes back to it.
  Close();
  // A file that reads shorter than its size is refused, not handed on with
  // a tail of zeros.
  if (!complete) {
    memory.Close(loaded);
    return false;
  }
  SwitchToMemory(loaded);
  return true;
}

bool SerializeStream::OpenMemoryBuffer(std::size_t size, const std::string& mode, void* data) {
  Close();
  writing_ = mode.find('w') != std::string::npos;
  failed_ = false;
  SwitchToMemory(GetMemoryFileSystem().CreateMemoryHandle(size, data));
  return true;
}

void SerializeStream::SwitchToMemory(FileHandle handle) {
  fileSystemBeforeMemory_ = fileSystem_;
  fileSystem_ = &GetMemoryFileSystem();
  memoryBacked_ = true;
  handle_ = handle;
}

int SerializeStream::Close() {
  const int result = IsOpen() ? fileSystem_->Close(handle_) : 0;
  handle_ = kNoFile;
  // The failure flag is not cleared here; it lasts until the next open.
  if (fileSystemBeforeMemory_) fileSystem_ = fileSystemBeforeMemory_;
  fileSystemBeforeMemory_ = nullptr;
  memoryBacked_ = false;
  sharedTexts_.clear();
  return result;
}

bool SerializeStream::Usable() {
  if (!IsOpen()) failed_ = true;
  return IsOpen();
}

std::size_t SerializeStream::Checked(std::size_t done, std::size_t wanted) {
  // For example, 3 of 4 dwords read gives 3 and sets the flag.
  if (done < wanted) failed_ = true;
  return done;
}

std::size_t SerializeStream::Charged(std::size_t done, std::size_t elementSize) {
  if (!memoryBacked_) work_.Bytes(done * elementSize);
  return done;
}

std::size_t SerializeStream::Transfer(void* values, std::size_t elementSize, std::size_t count) {
  // Usable runs first, so even a zero count on a closed stream fails.
  if (!Usable() || count == 0) return 0;
  const std::size_t done = writing_ ? fileSystem_->Write(values, elementSize, count, handle_)
                                    : fileSystem_->Read(values, elementSize, count, handle_);
  return Checked(Charged(done, elementSize), count);
}

std::size_t SerializeStream::SerializeDwords(void* values, std::size_t count) {
  return Transfer(values, 4, count);
}

std::size_t SerializeStream::SerializeWords(void* values, std::size_t count) {
  return Transfer(values, 2, count);
}

std::size_t SerializeStream::SerializeBytes(void* values, std::size_t count) {
  return Transfer(values, 1, count);
}

std::int64_t SerializeStream::BytesLeft() {
  const std::int64_t size = GetSize();
  const std::int64_t position = Tell();
  // An unknown size or position counts as nothing left, so any positive length then reads as
  // beyond the data.
  return size < 0 || position < 0 ? 0 : size - position;
}

// Returns the bytes serialised: the length word and the characters.
std::size_t SerializeStream::SerializeString(std::string& text) {
  if (writing_ && text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    failed_ = true;
    return 0;
  }
  auto length = static_cast<std::int32_t>(writing_ ? text.size() : 0);
  if (SerializeDword(&length) != 1) return 0;
  // A length of 0 or below consumes only the word and leaves text as it was.
  if (length < 1) return 4;
  const auto count = static_cast<std::size_t>(length);
  if (writing_) return 4 + SerializeBytes(text.data(), count);
  // A length beyond what is left is corrupt data, not a reason to allocate.
  if (length > BytesLeft()) {
    failed_ = true;
    return 4;
  }
  // Read into a fresh string, so a short read leaves text untouched.
  std::string stored(count, '\0');
  const std::size_t done = SerializeBytes(stored.data(), count);
  if (done < count) return 4 + done;
  // Cuts at the first zero byte: the 5 bytes a, b, zero, c, d keep "ab" yet report 9 bytes
  // consumed.
  stored.resize(std::strlen(stored.c_str()));
  text = std::move(stored);
  return 4 + count;
}

// The characters are read into a string kept for the purpose, so a text
// already held costs no allocation.
std::size_t SerializeStream::SerializeSharedString(std::shared_ptr<std::string>& text) {
  if (writing_) {
    if (text) return SerializeString(*text);
    // A null text is written as an empty string, a length word of 0.
    reading_.clear();
    return SerializeString(reading_);
  }
  reading_.clear();
  const std::size_t done = SerializeString(reading_);
  if (failed_ || done <= 4) return done;
  auto found = sharedTexts_.find(reading_);
  if (found == sharedTexts_.end()) {
    auto held = std::make_shared<std::string>(reading_);
    // The key views the held copy's characters and stays valid as long as the pool keeps that
    // copy; reading_ is reused by the next call.
    found = sharedTexts_.emplace(*held, std::move(held)).first;
  }
  text = found->second;
  return done;
}

std::size_t SerializeStream::Read(void* destination, std::size_t size) {
  if (!Usable() || size == 0) return 0;
  // One element of size bytes: when it is not done whole, 0 comes back, the flag is set and
  // nothing is charged.
  return Checked(Charged(fileSystem_->Read(destination, size, 1, handle_), size), 1);
}

std::size_t SerializeStream::Write(const void* source, std::size_t size) {
  if (!Usable() || size == 0) return 0;
  return Checked(Charged(fileSystem_->Write(source, size, 1, handle_), size), 1);
}

std::int64_t SerializeStream::Tell() { return Usable() ? fileSystem_->Tell(handle_) : -1; }

int SerializeStream::Seek(std::int64_t offset, int origin) {
  return Usable() ? fileSystem_->Seek(handle_, offset, origin) : -1;
}

std::int64_t SerializeStream::GetSize() { return Usable() ? fileSystem_->GetSize(handle_) : 0; }

std::uint8_t* SerializeStream::GetBuffer() {
  return Usable() ? fileSystem_->GetData(handle_) : nullptr;
}

}  // namespace tge

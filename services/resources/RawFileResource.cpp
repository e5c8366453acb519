/*
 * Loads a resource's data file whole into memory, with no decoding, and frees it again on unload.
 * LoadData only replaces the kept bytes after a complete read. Unload empties them, and the two
 * library words are its only serialized fields.
 */
#include "services/resources/RawFileResource.h"

#include "core/files/SerializeStream.h"

namespace tge {

int RawFileResource::LoadData() {
  if (loaded_) return 1;
  SerializeStream stream;
  if (!stream.Open(GetDataPath(), "rb")) {
    SayMissingFile(GetDataPath());
    return KeepQuietFileFailure();
  }
  const std::int64_t size = stream.GetSize();
  // A negative size is treated as an unreadable file and kept as a failure like an open error.
  if (size < 0) return KeepQuietFileFailure();
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  // An empty file skips the read and loads as zero bytes; a short read keeps a failure and leaves
  // bytes_ untouched.
  if (size > 0 && stream.SerializeBytes(bytes.data(), bytes.size()) != bytes.size()) return KeepQuietFileFailure();
  bytes_ = std::move(bytes);
  loaded_ = true;
  return 1;
}

int RawFileResource::UnloadData() {
  bytes_.clear();
  // clear keeps the capacity, so shrink_to_fit is asked to give the memory back as well.
  bytes_.shrink_to_fit();
  loaded_ = false;
  return 1;
}

bool RawFileResource::SerializeFields(SerializeStream& stream, const ResourceDatabase&) {
  stream.SerializeDwords(values, 2);
  return true;
}

}  // namespace tge

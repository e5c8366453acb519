/*
 * Reads and writes the resource library. The library is a header followed by one record per
 * resource: a type id, a slot, then the resource's own Serialize data. Reading checks the header,
 * bounds the record count by the file size, then creates, deserializes and registers each record.
 * If any record fails, every resource registered in that pass is unregistered again. Writing goes
 * type by type in dependency order, so name references resolve on the next read. The record count
 * is patched into the header once all records are written.
 */
#include "services/resources/ResourceLibrary.h"

#include <array>
#include <vector>

#include "core/files/SafeFileWriter.h"
#include "core/files/SerializeStream.h"
#include "services/ErrorMessage.h"
#include "services/ResourceDatabase.h"

namespace tge {
namespace {

// Referenced types first: textures before materials, materials before the
// fonts, videos, meshes and terrains that name them, meshes before skinned
// and morph meshes.
constexpr std::array<int, kResourceTypeCount> kWriteOrder = {
    kSoundResource, kAnimationResource, kTextureResource,  kMaterialResource,
    kVideoResource, kFontResource,      kMeshResource,     kSkinMeshResource,
    kMorphMeshResource, kTerrainResource, kCollisionGeometryResource, kRawFileResource};

// Type id, slot, reserved word and three empty strings.
constexpr std::int64_t kMinRecordBytes = 24;
// Files of version 4 and older store a value that no longer applies.
constexpr float kOldLibraryValue = 100.0f;

// On disk this is 20 bytes: version, count, value and two reserved words, in that order.
struct LibraryHeader {
  std::uint32_t version = kLibraryVersion;
  std::uint32_t count = 0;
  float value = 1.0f;
  std::uint32_t reserved[2] = {0, 0};
};

void SerializeHeader(SerializeStream& stream, LibraryHeader& header) {
  stream.SerializeDword(&header.version);
  // A version 0 header is the version word alone, so count stays as it was.
  if (header.version < 1) return;
  stream.SerializeDword(&header.count);
  stream.SerializeDword(&header.value);
  stream.SerializeDwords(header.reserved, 2);
}

int ReadRecord(SerializeStream& stream, const std::string& path, std::uint32_t index, ResourceDatabase& database,
               std::vector<int>& registered) {
  // Starting at -1 means a failed read cannot leave a valid type id behind.
  std::int32_t type = -1, slot = -1;
  stream.SerializeDword(&type);
  stream.SerializeDword(&slot);
  if (stream.Failed()) return FormatErrorMessage("Library %s: record %u is truncated", path.c_str(), index);
  if (!IsResourceType(type)) {
    return FormatErrorMessage("Library %s: record %u has unknown resource type %d", path.c_str(), index, type);
  }
  // A type id can be valid yet give no resource when the database cannot create that type.
  std::unique_ptr<Resource> resource = database.CreateResource(type);
  if (!resource) {
    return FormatErrorMessage("Library %s: record %u: resource type %s is not available", path.c_str(), index,
                              GetResourceTypeName(type));
  }
  // Serialize returns false when a count in the record exceeds what the stream still holds;
  // stream.Failed covers records that run past the end.
  if (!resource->Serialize(stream, database) || stream.Failed()) {
    return FormatErrorMessage("Library %s: record %u (%s) is truncated or holds counts beyond the file",
                              path.c_str(), index, GetResourceTypeName(type));
  }
  // The database picks the registration slot; the slot read from the file is not passed on here.
  registered.push_back(database.RegisterResource(std::move(resource)));
  return 1;
}

}  // namespace

int ReadResourceLibrary(const std::string& path, ResourceDatabase& database, float& libraryValue) {
  SerializeStream stream;
  // The whole file is loaded into the stream before parsing starts.
  if (!stream.OpenAndLoad(path)) return FormatErrorMessage("Error Opening File: %s", path.c_str());
  return ReadResourceLibrary(stream, path, database, libraryValue);
}

int ReadResourceLibrary(SerializeStream& stream, const std::string& path, ResourceDatabase& database,
                        float& libraryValue) {
  LibraryHeader header;
  // Starts at 0 rather than the latest version. A version 0 file reads no count, so it loads zero
  // records and gets the old library value.
  header.version = 0;
  SerializeHeader(stream, header);
  if (stream.Failed()) return FormatErrorMessage("Library %s: header is truncated", path.c_str());
  if (header.version > kLibraryVersion) {
    return FormatErrorMessage("Library %s: unknown version %u", path.c_str(), header.version);
  }
  // Every record takes at least 24 bytes. For example, 240 bytes left allow 10 records, so a count
  // of 11 is refused before anything is created.
  if (header.count > (stream.GetSize() - stream.Tell()) / kMinRecordBytes) {
    return FormatErrorMessage("Library %s: %u records cannot fit in the file", path.c_str(), header.count);
  }
  // Set before the records so Resource::Serialize and each type read the fields that this version
  // has.
  stream.SetVersion(static_cast<int>(header.version));
  std::vector<int> registered;
  for (std::uint32_t i = 0; i < header.count; ++i) {
    if (!ReadRecord(stream, path, i, database, registered)) {
      // Undoes the records that did load, so a bad library leaves the database as it was before
      // the call.
      for (int slot : registered) database.UnregisterResource(slot);
      return 0;
    }
  }
  // Only set on success; files of version 4 or older always report 100.
  libraryValue = header.version <= 4 ? kOldLibraryValue : header.value;
  return 1;
}

// Written whole or not at all: a failed write keeps the old library.
int WriteResourceLibrary(const std::string& path, const ResourceDatabase& database, float libraryValue) {
  // The header goes first with a count of 0, because the number of records is known only after the
  // loop.
  const auto write = [&database, libraryValue](SerializeStream& stream) {
    stream.SetVersion(static_cast<int>(kLibraryVersion));
    LibraryHeader header;
    header.value = libraryValue;
    SerializeHeader(stream, header);
    // Every slot is scanned once per type, so resources come out grouped in kWriteOrder.
    for (int type : kWriteOrder) {
      for (std::size_t slot = 0; slot < database.GetSlotCount(); ++slot) {
        Resource* resource = database.GetResourceBySlot(static_cast<int>(slot));
        if (!resource || resource->GetType() != type) continue;
        std::int32_t storedType = type, storedSlot = resource->GetSlot();
        stream.SerializeDword(&storedType);
        stream.SerializeDword(&storedSlot);
        // The return value only matters on reading, so it is not checked here.
        resource->Serialize(stream, database);
        ++header.count;
      }
    }
    // The count is the second dword of the header, at byte 4. The write succeeds only when the
    // seek and the count both do.
    return stream.Seek(4, kSeekStart) == 0 && stream.SerializeDword(&header.count) == 1;
  };
  std::string reason;
  // WriteDiskFileSafely fills reason when it does not return kWritten.
  const SafeWrite written = WriteDiskFileSafely(path, write, &reason);
  if (written == SafeWrite::kWritten) return 1;
  const char* failure = written == SafeWrite::kOpenFailed ? "Error Opening File" : "Error Writing File";
  return FormatErrorMessage("%s: %s: %s", failure, path.c_str(), reason.c_str());
}

std::string GetTextDatabasePath(const std::string& dataFolder, const std::string& libraryPath) {
  const std::size_t separator = libraryPath.find_last_of("/\\");
  std::string name = separator == std::string::npos ? libraryPath : libraryPath.substr(separator + 1);
  // Drops the last four characters as the extension; a name shorter than four becomes empty.
  name.resize(name.size() >= 4 ? name.size() - 4 : 0);
  // For example, "libs/level1.lib" gives dataFolder + "Data\level1.qbw".
  return dataFolder + "Data\\" + name + ".qbw";
}

}  // namespace tge

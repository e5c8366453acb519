/*
 * Holds the behaviour shared by every resource type. Load failures caused by the file are kept in
 * fileFailure_, and both Unload and SetFileName forget them so the next Load tries the file again.
 * Serialize reads or writes the common record fields and then hands over to the type's
 * SerializeFields. The path helpers and failure reporters give every loader the same message,
 * keyed by the resource. The free helpers bound counts read from a stream and store references to
 * other resources by name.
 */
#include "services/resources/Resource.h"

#include <string>

#include "core/SaidOnce.h"
#include "core/files/SerializeStream.h"
#include "core/files/StdioFileSystem.h"
#include "services/ErrorMessage.h"
#include "services/ResourceDatabase.h"

namespace tge {

int Resource::Unload() {
  // Forgotten before UnloadData so a later Load reopens the file instead of repeating the kept
  // answer.
  fileFailure_.Forget();
  return UnloadData();
}

void Resource::SetFileName(const std::string& fileName) {
  fileName_ = fileName;
  fileFailure_.Forget();
}

bool Resource::Serialize(SerializeStream& stream, const ResourceDatabase& database) {
  // A stream below version 1 has no shared fields, so nothing is read or written.
  if (stream.GetVersion() < 1) return true;
  // Reading may bring a different file name, so an earlier kept failure no longer applies.
  if (!stream.IsWriting()) fileFailure_.Forget();
  stream.SerializeDword(&reserved_);
  stream.SerializeString(name_);
  stream.SerializeString(fileName_);
  // Written empty by every version; whatever a file holds there is dropped.
  std::string dropped;
  // Always written as an empty string; on reading, the stored text is consumed only to keep the
  // stream aligned.
  stream.SerializeString(dropped);
  return SerializeFields(stream, database);
}

std::string Resource::GetDataPath(const std::string& name) const {
  const std::string folder = database_ ? database_->GetDataFolder() : std::string();
  // The folder is used as given and "Data\" is always joined with a backslash. For example, folder
  // "X/" and name "a.bin" give "X/Data\a.bin"; with no database the path starts at "Data\".
  return folder + "Data\\" + name;
}

bool Resource::OpenDataFile(SerializeStream& stream, const std::string& path) {
  // SayMissingFile always gives false, so the whole expression is false exactly when the open
  // fails.
  return stream.OpenAndLoad(path) || SayMissingFile(path);
}

bool Resource::SayMissingFile(const std::string& path, const std::string& reason) const {
  std::string why = reason;
  // The reason comes from the disk when the disk file system is in use; otherwise the file is
  // taken to be missing from the archive.
  if (why.empty()) why = GetFileSystem() == GetDiskFileSystem() ? WhyNotReadable(path) : "not in the game's archive";
  SayFileFailure("cannot open its file " + path + ": " + why);
  return false;
}

// The argument is ignored; it exists only so a FormatErrorMessage call can be nested in the same
// return.
int Resource::KeepFileFailure(int) {
  fileFailure_.Keep();
  SayFileFailure("cannot load its file " + GetDataPath() + ": " + GetErrorMessage());
  return 0;
}

// One line for a resource's file, whichever is found first.
void Resource::SayFileFailure(const std::string& what) const {
  const std::string resource = std::string(GetResourceTypeName(type_)) + " \"" + name_ + "\"";
  // The SayOnce key holds only the type and name, so missing-file and load-failure lines for one
  // resource share a single key.
  SayOnce(resource + ": " + what + "\n", "Resource file " + resource);
}

bool CountFitsStream(SerializeStream& stream, std::uint64_t count, std::uint64_t itemBytes) {
  if (stream.IsWriting()) return true;
  // left is negative when Tell is past the end, and the check then fails for any count.
  const std::int64_t left = stream.GetSize() - stream.Tell();
  // Divided, not multiplied: a count from a file times the item size may pass 64 bits.
  return left >= 0 && (itemBytes == 0 || count <= static_cast<std::uint64_t>(left) / itemBytes);
}

void SerializeResourceName(SerializeStream& stream, const ResourceDatabase& database,
                           Resource*& reference, int type, const char* noneName) {
  std::string name;
  if (stream.IsWriting()) {
    // A null reference writes noneName, which is empty by default.
    name = reference ? reference->GetName() : std::string(noneName);
    stream.SerializeString(name);
    return;
  }
  stream.SerializeString(name);
  // An empty name or an unresolved name leaves the reference null; only resources registered
  // earlier in the read can be found.
  reference = name.empty() ? nullptr : database.LookupResource(name, type);
}

}  // namespace tge

#include "core/trees/ObjectFile.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <unordered_map>

#include "core/registry/ClassIds.h"
#include "core/world/File.h"
#include "core/registry/ObjectFactory.h"
#include "core/files/SafeFileWriter.h"
#include "core/files/SerializeStream.h"
#include "core/files/StdioFileSystem.h"
#include "core/object/ChildIndex.h"
#include "core/object/ObjectMistake.h"
#include "core/script/ScriptFaults.h"
#include "core/script/ScriptInterpreter.h"
#include "core/trees/ParentIndices.h"
#include "core/trees/RepeatedNames.h"

namespace tge {
namespace {

// Writing an object's record takes about this many script steps' time
// (bench/WorkChargeBench); the file's own costs are the file layer's.
constexpr long long kWorkPerObjectWritten = 32;

// The least a record takes: its parent index and its class id.
constexpr std::int64_t kMinimumRecordBytes = 8;

// Paths compare the way the disk and the archive find them.
std::string NormalisedPath(const std::string& path) {
  std::string normalised = path;
  for (char& c : normalised) {
    c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return normalised;
}

// A File that names no file has nothing to load.
bool LoadsOwnFile(const Object& object) {
  const int classId = object.GetClassId();
  if (classId != kClassFile && classId != kClassWorld) return false;
  const auto& file = static_cast<const File&>(object);
  return (file.GetFileFlags() & kFileAutoLoad) != 0 && !file.GetFileName().empty();
}

// Each parent makes room for the children the file gives it before they
// come, so that a large one grows its list and its index once.
void ReserveChildren(Object& parent, const std::vector<Object*>& loaded, const std::vector<std::int32_t>& parents) {
  std::vector<std::size_t> children(loaded.size() + 1, 0);
  for (const std::int32_t at : parents) ++children[static_cast<std::size_t>(at + 1)];
  parent.ReserveChildren(static_cast<std::size_t>(parent.GetChildCount()) + children[0]);
  for (std::size_t i = 0; i < loaded.size(); ++i) {
    if (children[i + 1] != 0) loaded[i]->ReserveChildren(children[i + 1]);
  }
}

}  // namespace

struct ObjectFile::Records {
  std::vector<std::unique_ptr<Object>> objects;
  std::vector<std::int32_t> parents;
};

ObjectFile::ObjectFile(std::string& dataPath, const std::string& dataRoot)
    : dataPath_(dataPath), dataRoot_(dataRoot) {}

bool ObjectFile::Fail(const std::string& text) {
  error_ = text;
  return false;
}

// The current file system first, then the disk; the whole file is read
// into memory. The stream charges the opens and the reading, which the
// load under way is given besides, so that a level of many Files runs its
// scripts whole.
bool ObjectFile::Open(SerializeStream& stream, const std::string& path) {
  const auto load = [&stream, &path] {
    PayLoadedWork(0, kWorkPerFileOpened);
    return stream.OpenAndLoad(
        path, [](std::size_t bytes) { PayLoadedWork(0, static_cast<long long>(bytes / kFileBytesPerWorkUnit)); });
  };
  if (load()) return true;
  if (stream.GetFileSystem() == GetDiskFileSystem()) return false;
  stream.SetFileSystem(GetDiskFileSystem());
  return load();
}

bool ObjectFile::Load(Object& parent, const std::string& name, const std::function<void()>& makeRoom) {
  const std::string path = dataPath_ + name;
  SerializeStream stream;
  if (!Open(stream, path)) return Fail("Error Opening File: " + path + ": " + WhyNotReadable(path));
  loading_.push_back(NormalisedPath(path));
  const bool loaded = Load(parent, stream, path, makeRoom);
  loading_.pop_back();
  stream.Close();
  return loaded;
}

bool ObjectFile::Load(Object& parent, SerializeStream& stream, const std::string& name,
                      const std::function<void()>& makeRoom) {
  if (stream.GetSize() == 0) return Fail("Object file " + name + ": the file is empty");
  std::int32_t version = 0;
  stream.Serialize(version);
  if (stream.Failed() || version < 0 || version > kVersion) {
    return Fail("Object file " + name + ": not an object file of version " + std::to_string(kVersion) +
                " or older");
  }
  stream.SetVersion(version);
  Records records;
  // Ended before the records, whose objects its lines name.
  ObjectMistakesWaitForTree mistakes;
  const bool read = ReadRecords(stream, name, records);
  mistakes.StopHolding();
  const int level = parent.GetTreeLevel();
  if (!read || !CheckParents(records, name, level)) return false;
  // What makeRoom runs may have moved the parent.
  if (makeRoom) makeRoom();
  if (parent.GetTreeLevel() != level && !CheckParents(records, name, parent.GetTreeLevel())) return false;

  std::vector<Object*> loaded;
  for (const auto& object : records.objects) loaded.push_back(object.get());
  ReserveChildren(parent, loaded, records.parents);
  for (std::size_t i = 0; i < loaded.size(); ++i) {
    const std::int32_t at = records.parents[i];
    Object& target = at < 0 ? parent : *loaded[static_cast<std::size_t>(at)];
    target.AddChild(std::move(records.objects[i]));
  }
  mistakes.SayHeld();
  for (const Object* object : loaded) ReportEventNames(*object);
  SayRepeatedNames(loaded, name);
  LoadNestedFiles(loaded);
  return true;
}

bool ObjectFile::ReadRecords(SerializeStream& stream, const std::string& name, Records& records) {
  std::int32_t count = 0;
  stream.Serialize(count);
  const std::int64_t left = stream.GetSize() - stream.Tell();
  if (stream.Failed() || count < 0 || count > left / kMinimumRecordBytes) {
    return Fail("Object file " + name + ": object count " + std::to_string(count) + " does not fit the file");
  }
  for (std::int32_t i = 0; i < count; ++i) {
    std::int32_t parentIndex = 0;
    std::int32_t classId = 0;
    stream.Serialize(parentIndex);
    stream.Serialize(classId);
    stream.Seek(-4, kSeekCurrent);
    // Said only when the record fails: a record read builds no text.
    const auto where = [&name, i] { return "Object file " + name + ", object " + std::to_string(i); };
    if (stream.Failed()) return Fail(where() + ": truncated");
    if (GetObjectFactory().GetClassStatus(classId) != ClassStatus::kBuilt) {
      return Fail(where() + ": unknown class id " + std::to_string(classId));
    }
    // The object made, and its entry should its parent be a large one.
    PayLoadedObject(kWorkPerObjectMade + kWorkPerChildIndexed);
    records.objects.push_back(CreateObject(classId, nullptr, nullptr));
    records.parents.push_back(parentIndex);
    if (!records.objects.back()->Serialize(stream)) {
      return Fail(where() + " \"" + records.objects.back()->GetName() + "\": truncated or damaged record");
    }
  }
  return true;
}

// Every chain of parents has to end at -1: anything else would leave
// objects owning each other outside the tree. A top-level object stands
// one level below the object the file is loaded into, at baseLevel + 1.
bool ObjectFile::CheckParents(const Records& records, const std::string& name, int baseLevel) {
  const ParentIndexCheck check = CheckParentIndices(records.parents);
  const std::string where = "Object file " + name + ", object " + std::to_string(check.entry);
  switch (check.fault) {
    case ParentIndexCheck::Fault::kOutOfRange:
      return Fail(where + ": parent index " + std::to_string(records.parents[check.entry]) + " out of range");
    case ParentIndexCheck::Fault::kLoop:
      return Fail(where + ": parents form a loop");
    case ParentIndexCheck::Fault::kNone:
      break;
  }
  const auto deepest = std::max_element(check.levels.begin(), check.levels.end());
  if (deepest != check.levels.end() && static_cast<std::int64_t>(*deepest) + baseLevel > Object::kMaxTreeDepth) {
    return Fail("Object file " + name + ", object " + std::to_string(deepest - check.levels.begin()) +
                ": stands " + std::to_string(*deepest + static_cast<std::uint32_t>(baseLevel)) +
                " levels deep, deeper than " + std::to_string(Object::kMaxTreeDepth));
  }
  return true;
}

// A nested file that fails leaves its File unloaded, and says why; the outer
// load stands.
void ObjectFile::LoadNestedFiles(const std::vector<Object*>& objects) {
  for (Object* object : objects) {
    if (!LoadsOwnFile(*object)) continue;
    auto& file = static_cast<File&>(*object);
    const std::string remembered = dataPath_;
    const bool enablePath = (file.GetFileFlags() & kFileEnablePath) != 0;
    bool loaded = LoadNested(file, file.GetFileName(), enablePath, file.GetFilePath());
    if (!loaded && enablePath) {
      dataPath_ = remembered;
      loaded = LoadNested(file, file.GetFileName(), false, {});
    }
    if (loaded) file.SetFileFlag(kFileLoaded, true);
    else SayFileFailure(file, "FileAutoLoad", file.GetFileName(), error_);
    dataPath_ = remembered;
  }
}

bool ObjectFile::LoadNested(Object& file, const std::string& name, bool enablePath, const std::string& folder) {
  if (enablePath) dataPath_ = dataRoot_ + folder;
  const std::string path = NormalisedPath(dataPath_ + name);
  if (static_cast<int>(loading_.size()) >= kMaxNestingDepth) {
    return Fail("Object file " + path + ": files nested deeper than " + std::to_string(kMaxNestingDepth));
  }
  if (std::find(loading_.begin(), loading_.end(), path) != loading_.end()) {
    return Fail("Object file " + path + ": already being loaded (files include each other)");
  }
  return Load(file, name);
}

bool ObjectFile::Save(Object& root, const std::string& name, bool includeRoot, bool absolutePath,
                      SerializeStream* stream) {
  const std::string path = absolutePath ? name : dataPath_ + name;
  std::vector<Object*> objects;
  if (includeRoot) objects.push_back(&root);
  root.CollectDescendants(objects, -1, kClassFile);
  std::erase_if(objects, [&root](const Object* object) {
    for (const Object* at = object; at != nullptr; at = at == &root ? nullptr : at->GetParent()) {
      if (at->IsRunTimeOnly()) return true;
    }
    return false;
  });
  if (objects.empty()) return Fail("Object file " + path + ": nothing to save");

  std::unordered_map<const Object*, std::int32_t> positions;
  for (std::size_t i = 0; i < objects.size(); ++i) positions.emplace(objects[i], static_cast<std::int32_t>(i));
  auto write = [&objects, &positions](SerializeStream& out) {
    out.SetVersion(kVersion);
    std::int32_t version = kVersion;
    auto count = static_cast<std::int32_t>(objects.size());
    out.Serialize(version);
    out.Serialize(count);
    for (Object* object : objects) {
      ChargeScriptWork(kWorkPerObjectWritten);
      const auto parent = positions.find(object->GetParent());
      std::int32_t parentIndex = parent == positions.end() ? -1 : parent->second;
      out.Serialize(parentIndex);
      if (!object->Serialize(out)) return false;
    }
    return !out.Failed();
  };
  if (stream != nullptr) return write(*stream) || Fail("Error Writing File: " + path);
  std::string reason;
  return WriteDiskFileSafely(path, write, &reason) == SafeWrite::kWritten ||
         Fail("Error Writing File: " + path + ": " + reason);
}

}  // namespace tge

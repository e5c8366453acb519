/*
 * Reads and writes skin files and loads them as resources. Reading goes into a temporary
 * SkinMeshFile: parts are checked against the mesh's per-part vertex counts, bones against the
 * size and id limits, then every influence against the skeleton. Only then is the temporary moved
 * into the target. LoadData loads the base mesh first, since its part vertex counts are needed to
 * check the file. It then copies each mesh part's active flag into the skin's parts. The free
 * functions query the skin and switch named parts on and off in both the mesh and the skin.
 */
#include "services/resources/SkinMeshResource.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>

#include "core/files/SerializeStream.h"
#include "services/ErrorMessage.h"
#include "services/resources/MeshResource.h"

namespace tge {
namespace {

// A stored bone at least: its name's length word, the ignored word, the id,
// the ignored pose and the rest pose.
constexpr std::uint64_t kMinBoneBytes = 4 + 4 + 4 + 7 * 4 + 10 * 4;
constexpr std::uint64_t kSecondNameBytes = 4;
constexpr std::uint64_t kBindMatrixBytes = 64;

std::string Describe(const char* format, std::uint64_t a, std::uint64_t b = 0, std::uint64_t c = 0) {
  // Text longer than 159 characters is cut short by snprintf.
  char text[160];
  std::snprintf(text, sizeof text, format, static_cast<unsigned long long>(a), static_cast<unsigned long long>(b),
                static_cast<unsigned long long>(c));
  return text;
}

bool SerializeParts(SerializeStream& stream, SkinMeshFile& file, std::span<const std::uint32_t> expected,
                    std::string& error) {
  auto count = static_cast<std::uint32_t>(file.parts.size());
  stream.SerializeDword(&count);
  // The part count is compared only when reading; when writing it is the number of parts present.
  if (!stream.IsWriting() && count != expected.size()) {
    error = Describe("%llu parts, the mesh has %llu", count, expected.size());
    return false;
  }
  file.parts.resize(count);
  for (std::uint32_t p = 0; p < count; ++p) {
    std::vector<SkinVertex>& vertices = file.parts[p].vertices;
    auto vertexCount = static_cast<std::uint32_t>(vertices.size());
    stream.SerializeDword(&vertexCount);
    if (!stream.IsWriting() && vertexCount != expected[p]) {
      error = Describe("part %llu has %llu skin vertices, its mesh part %llu", p, vertexCount, expected[p]);
      return false;
    }
    // Checked before the resize, so a huge vertex count from the file cannot allocate memory the
    // stream cannot fill. For example, 1000 vertices need 56000 bytes left.
    if (stream.Failed() || !CountFitsStream(stream, vertexCount, sizeof(SkinVertex))) {
      error = Describe("part %llu ends early", p);
      return false;
    }
    vertices.resize(vertexCount);
    // Vertices are copied as raw 56-byte records, in SkinVertex's memory layout.
    stream.SerializeBytes(vertices.data(), vertices.size() * sizeof(SkinVertex));
  }
  return true;
}

void SerializeBone(SerializeStream& stream, std::uint32_t version, SkinBone& bone) {
  stream.SerializeString(bone.name);
  std::string second;
  // Version 3 files hold a second name, which is read and dropped; when writing it is stored
  // empty.
  if (version > 2) stream.SerializeString(second);
  std::uint32_t ignored = 0;
  stream.SerializeDword(&ignored);
  stream.SerializeDword(&bone.boneId);
  // These values are what gets written; on reading they are overwritten and discarded.
  float ignoredPose[7] = {0, 0, 0, 0, 0, 0, 1};
  stream.SerializeDwords(ignoredPose, 7);
  stream.Serialize(bone.position);
  stream.Serialize(bone.scale);
  stream.Serialize(bone.rotation);
  // Files before version 2 have no bind matrix, so bone.bind keeps its default.
  if (version > 1) stream.Serialize(bone.bind);
}

bool SerializeBones(SerializeStream& stream, SkinMeshFile& file, std::string& error) {
  auto count = static_cast<std::uint32_t>(file.bones.size());
  stream.SerializeDword(&count);
  const std::uint64_t boneBytes = kMinBoneBytes + (file.version > 2 ? kSecondNameBytes : 0) +
                                  (file.version > 1 ? kBindMatrixBytes : 0);
  if (count > SkinMeshFile::kMaxBones) {
    error = Describe("%llu bones, at most %llu", count, SkinMeshFile::kMaxBones);
    return false;
  }
  // The size check runs before the resize, so a large bone count cannot reserve memory the file
  // cannot fill.
  if (stream.Failed() || !CountFitsStream(stream, count, boneBytes)) {
    error = "the bone list ends early";
    return false;
  }
  file.bones.resize(count);
  for (std::uint32_t b = 0; b < count; ++b) {
    SerializeBone(stream, file.version, file.bones[b]);
    if (stream.Failed()) {
      error = Describe("bone %llu ends early", b);
      return false;
    }
    // Each bone's id is checked right after that bone is read.
    if (file.bones[b].boneId > SkinMeshFile::kMaxBoneId) {
      error = Describe("bone %llu has id %llu, at most %llu", b, file.bones[b].boneId, SkinMeshFile::kMaxBoneId);
      return false;
    }
  }
  return true;
}

bool InfluencesAreSound(const SkinMeshFile& file, std::string& error) {
  for (std::size_t p = 0; p < file.parts.size(); ++p) {
    const std::vector<SkinVertex>& vertices = file.parts[p].vertices;
    for (std::size_t v = 0; v < vertices.size(); ++v) {
      const SkinVertex& vertex = vertices[v];
      // Only the first influences entries of bones and weights are used, so the count must be 1 to
      // 4.
      if (vertex.influences < 1 || vertex.influences > 4) {
        error = Describe("part %llu vertex %llu has %llu influences", p, v, vertex.influences);
        return false;
      }
      for (int k = 0; k < vertex.influences; ++k) {
        // Bone indices refer to positions in the bones list, not to bone ids.
        if (vertex.bones[k] >= file.bones.size()) {
          error = Describe("part %llu vertex %llu uses bone %llu", p, v, vertex.bones[k]);
          return false;
        }
      }
    }
  }
  return true;
}

SkinMeshResource* SkinOf(Resource* skin) { return ResourceCast<SkinMeshResource>(skin); }

}  // namespace

bool SerializeSkinMeshFile(SerializeStream& stream, SkinMeshFile& file,
                           std::span<const std::uint32_t> partVertexCounts, std::string& error) {
  SkinMeshFile read;
  // Reading fills a temporary, so a bad file leaves file as it was; writing serializes file
  // directly.
  SkinMeshFile& target = stream.IsWriting() ? file : read;
  stream.SerializeDword(&target.version);
  if (stream.Failed()) {
    error = "no version";
    return false;
  }
  // A version 0 file is the version word alone. It reads as no parts and no bones, which passes
  // every check.
  if (target.version != 0) {
    std::uint32_t ignored[2] = {0, 0};
    stream.SerializeDwords(ignored, 2);
    if (!SerializeParts(stream, target, partVertexCounts, error) || !SerializeBones(stream, target, error)) {
      return false;
    }
  }
  if (stream.IsWriting()) return !stream.Failed();
  if (!InfluencesAreSound(read, error)) return false;
  file = std::move(read);
  return true;
}

bool WriteSkinMeshFile(const std::string& path, SkinMeshFile& file) {
  SerializeStream stream;
  if (!stream.Open(path, "wb")) return false;
  std::string error;
  // The count span is only consulted when reading, so it is empty here.
  const bool written = SerializeSkinMeshFile(stream, file, {}, error);
  // Closing must succeed too, since buffered data may be written only at close.
  return stream.Close() == 0 && written;
}

int SkinMeshResource::LoadData() {
  if (loaded_) return 1;
  auto* base = ResourceCast<MeshResource>(mesh);
  const std::string path = GetDataPath();
  if (!base) return FormatErrorMessage("Skin mesh %s has no mesh", GetName().c_str());
  // A mesh that fails to load is not kept as a skin failure, so it is tried again on the next
  // Load.
  if (!base->Load()) return 0;
  std::vector<std::uint32_t> counts;
  // A part without geometry is expected to have zero skin vertices.
  for (const MeshPart& part : base->parts) counts.push_back(part.geometry ? part.geometry->vertexCount : 0);
  SerializeStream stream;
  if (!OpenDataFile(stream, path)) return KeepFileFailure(FormatErrorMessage("Error Opening File: %s", path.c_str()));
  std::string error;
  if (!SerializeSkinMeshFile(stream, file_, counts, error)) {
    return KeepFileFailure(FormatErrorMessage("Bad skin mesh file %s: %s", path.c_str(), error.c_str()));
  }
  // A version 0 file has no parts; the mesh then keeps its own.
  for (std::size_t p = 0; p < file_.parts.size(); ++p) file_.parts[p].enabled = base->parts[p].active;
  loaded_ = true;
  return 1;
}

int SkinMeshResource::UnloadData() {
  file_ = SkinMeshFile{};
  loaded_ = false;
  // The base mesh is unloaded along with the skin.
  if (mesh) mesh->Unload();
  return 1;
}

void SkinMeshResource::ForEachDependency(const Visitor& visit) {
  if (mesh) visit(*mesh);
}

bool SkinMeshResource::SerializeFields(SerializeStream& stream, const ResourceDatabase& database) {
  // The mesh is stored by name and looked up as a mesh; the write order puts meshes before skinned
  // meshes, so it resolves on reading.
  SerializeResourceName(stream, database, mesh, kMeshResource);
  return true;
}

Resource* GetSkinMesh(Resource* skin) {
  SkinMeshResource* s = SkinOf(skin);
  return s ? s->mesh : nullptr;
}

const std::vector<SkinBone>& GetSkinBones(Resource* skin) {
  // A static empty list, so a reference can be returned when there is no skin.
  static const std::vector<SkinBone> kNone;
  SkinMeshResource* s = SkinOf(skin);
  return s ? s->GetFile().bones : kNone;
}

void SetSkinMeshSubsetActive(Resource* skin, const std::string& name, std::uint32_t active) {
  SkinMeshResource* s = SkinOf(skin);
  auto* base = s ? ResourceCast<MeshResource>(s->mesh) : nullptr;
  if (!base) return;
  for (std::size_t p = 0; p < base->parts.size(); ++p) {
    // The names are compared ignoring case, and every matching part is changed, not just the
    // first.
    if (strcasecmp(base->parts[p].name.c_str(), name.c_str()) != 0) continue;
    base->parts[p].active = active;
    // The skin may have fewer parts, for example while unloaded or after a version 0 file, so only
    // parts it has are updated.
    if (p < s->file_.parts.size()) s->file_.parts[p].enabled = active;
  }
}

std::uint32_t GetSkinMeshPartActive(Resource* skin, std::size_t part) {
  SkinMeshResource* s = SkinOf(skin);
  if (!s || part >= s->GetFile().parts.size()) return 0;
  return s->GetFile().parts[part].enabled;
}

}  // namespace tge

/*
 * Holds a material's colours, type values and texture list. It loads those textures, reports them
 * to the resource visitors and reads or writes the material's library record, running the same
 * steps in either direction. The free functions first check that the resource really is a
 * material. The destructor clears the render device's current-material pointer when it points
 * here.
 */
#include "services/resources/MaterialResource.h"

#include "core/files/SerializeStream.h"
#include "services/RenderDevice.h"

namespace tge {
namespace {

// The smallest stored texture entry: an empty name's length word.
constexpr std::uint64_t kMinTextureEntryBytes = 4;

}  // namespace

// A handed-out material dies with its last release, mid-frame as well; a
// later material made at the same address must not pass for the current one.
MaterialResource::~MaterialResource() {
  RenderDevice* device = GetRenderDevice();
  if (device && device->Material().current == this) device->Material().current = nullptr;
}

int MaterialResource::LoadData() {
  // Starts at success and keeps going after a failure, so every texture still gets its load; one
  // failure turns the result to 0. Null entries are skipped.
  int result = 1;
  for (Resource* texture : textures) {
    if (texture && !texture->Load()) result = 0;
  }
  return result;
}

void MaterialResource::ForEachCountedReference(const Visitor& visit) {
  for (Resource* texture : textures) {
    if (texture) visit(*texture);
  }
}

// The textures are both the counted references and the dependencies.
void MaterialResource::ForEachDependency(const Visitor& visit) { ForEachCountedReference(visit); }

bool MaterialResource::SerializeFields(SerializeStream& stream, const ResourceDatabase& database) {
  stream.SerializeDword(&flags);
  // The colour block exists in the stream only while kMaterialNoColors is clear, so flags must be
  // handled before it.
  if (!(flags & kMaterialNoColors)) {
    stream.Serialize(colors.diffuse);
    stream.Serialize(colors.ambient);
    stream.Serialize(colors.specular);
    stream.Serialize(colors.emissive);
    stream.SerializeDword(&colors.power);
    // Without kMaterialKeepAlpha the in-memory diffuse alpha becomes 1 after the block is handled,
    // whether reading or writing.
    if (!(flags & kMaterialKeepAlpha)) colors.diffuse.a = 1.0f;
  }
  stream.SerializeDword(&materialType);
  // The two values are stored only from stream version 6; older streams leave them as they were.
  if (stream.GetVersion() >= 6) stream.SerializeDwords(values, 2);
  auto count = static_cast<std::uint32_t>(textures.size());
  stream.SerializeDword(&count);
  // Refuses a count the remaining bytes cannot hold at 4 bytes per entry before resizing. For
  // example, 1000 entries need at least 4000 bytes left.
  if (!CountFitsStream(stream, count, kMinTextureEntryBytes)) return false;
  textures.resize(count);
  for (Resource*& texture : textures) SerializeResourceName(stream, database, texture, kTextureResource, "No Texture");
  // Set after both reading and writing.
  flags |= kMaterialRecordDone;
  return true;
}

Resource* GetMaterialTexture(Resource* material, std::size_t index) {
  auto* m = ResourceCast<MaterialResource>(material);
  return m && index < m->textures.size() ? m->textures[index] : nullptr;
}

void SetMaterialTexture(Resource* material, std::size_t index, Resource* texture) {
  auto* m = ResourceCast<MaterialResource>(material);
  if (!m) return;
  // Grows with null entries: index 3 on an empty list gives four entries, the first three null.
  if (index >= m->textures.size()) m->textures.resize(index + 1);
  m->textures[index] = texture;
}

void SetMaterialFog(Resource* material, bool fog) {
  if (auto* m = ResourceCast<MaterialResource>(material)) {
    m->flags = fog ? (m->flags | kMaterialFog) : (m->flags & ~kMaterialFog);
  }
}

void SetMaterialType(Resource* material, std::uint32_t type) {
  auto* m = ResourceCast<MaterialResource>(material);
  if (!m) return;
  m->materialType = type;
  // Type 0 leaves kMaterialDefaultType as it was.
  if (type != 0) m->flags &= ~std::uint32_t{kMaterialDefaultType};
}

}  // namespace tge

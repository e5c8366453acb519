/*
 * Turns each queue call into a record carved from a block arena, files it into a draw list of the
 * current layer and loads what it draws with. Take hands out bytes from the block being filled,
 * and NextBlock moves on to a kept block or a new one. Carve, CopyIn and CopyBytes all draw from
 * Take, so a record and the caller data it points to live until Reset. Insert appends and only
 * flags a list for sorting, and GetList sorts it on its next read. Hold and HoldCounted keep
 * counted unregistered resources in held_ until Reset clears them.
 */
#include "services/render/RenderQueue.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>

#include "services/render/MaterialType.h"
#include "services/render/PrimitivePools.h"
#include "services/render/TerrainResource.h"
#include "services/render/ViewState.h"
#include "services/resources/FontResource.h"
#include "services/resources/MaterialResource.h"
#include "services/resources/MeshResource.h"
#include "services/resources/MorphMeshResource.h"
#include "services/resources/SkinMeshResource.h"

namespace tge {
namespace {

// Light list keys. Lists are read in descending key order, so directional (3) comes before spot
// (2), which comes before point (1).
constexpr float kPointLightKey = 1.0f, kSpotLightKey = 2.0f, kDirectionalLightKey = 3.0f;
// Sprites lie just in front of the near end of the depth range.
constexpr float kSpriteDepth = 0.1f;
// Radius of the culling sphere a skin gets when SkinDraw gives none; it is centred on the world
// matrix's translation.
constexpr float kDefaultSkinRadius = 3.0f;
// Terrain's key is below any depth of 0 or more, so it is read after those records in the opaque
// list.
constexpr float kTerrainKey = -1.0f;

// Rounds a byte count up to whole kRecordAlign units, e.g. 20 becomes (20 + 15) / 16 * 16 = 32,
// and 0 stays 0. Each Take keeps the next record on the boundary.
constexpr std::size_t RoundUp(std::size_t bytes) {
  return (bytes + RenderQueue::kRecordAlign - 1) / RenderQueue::kRecordAlign * RenderQueue::kRecordAlign;
}

// Skinned and morphed parts keep "Projected" materials with the opaque ones.
std::size_t ListOfMaterial(const MaterialResource* material, bool projectedIsOpaque) {
  // With no material, a record counts as opaque.
  if (!material) return kListOpaque;
  switch (material->materialType) {
    case kMaterialTextureAlphaSortIndependent: return kListSortIndependent;
    case kMaterialAdd: return kListAdditive;
    // Skinned and morphed parts pass true and keep a projected material in the opaque list; mesh
    // parts and primitives pass false.
    case kMaterialProjected: return projectedIsOpaque ? kListOpaque : kListBlended;
    case kMaterialWireframeColor:
    case kMaterialSolidColor:
    case kMaterialMul:
    case kMaterialShadow:
    case kMaterialTextureAlpha: return kListBlended;
    default: return kListOpaque;
  }
}

// Converts engine colours and vectors field by field into the device's types.
gfx::ColorValue ToDevice(const Color& c) { return {c.r, c.g, c.b, c.a}; }
gfx::Vec3 ToDevice(const Vector3& v) { return {v.x, v.y, v.z}; }

// Fills type, colour and ambient only, and both the diffuse and specular terms get the same
// colour. Callers set the position, range or direction their light kind needs.
gfx::Light ColouredLight(std::uint32_t type, const Color& colour, const Color& ambient) {
  gfx::Light light;
  light.type = type;
  light.diffuse = light.specular = ToDevice(colour);
  light.ambient = ToDevice(ambient);
  return light;
}

// A light at a place, reaching range with the three attenuation factors.
gfx::Light PlacedLight(std::uint32_t type, const LightReach& reach, const Color& colour, const Color& ambient) {
  // Adds the reach of point and spot lights to a coloured light; x, y and z of the attenuation
  // vector become the constant, distance and squared-distance factors.
  gfx::Light light = ColouredLight(type, colour, ambient);
  light.position = ToDevice(reach.position);
  light.range = reach.range;
  light.attenuation0 = reach.attenuation.x;
  light.attenuation1 = reach.attenuation.y;
  light.attenuation2 = reach.attenuation.z;
  return light;
}

// Only the part's centre goes through world; the radius is the part's own value.
Sphere WorldSphere(const MeshPart& part, const Matrix4& world) {
  Sphere sphere{part.centre, part.radius};
  Vector3TransformCoord(sphere.centre, part.centre, world);
  return sphere;
}

}  // namespace

// Keeps a reference to the view that culls and keys every request, so the view must outlive the
// queue.
RenderQueue::RenderQueue(const ViewState& view) : view_(view) {}

// The next block that holds room bytes, made when no kept one does.
void RenderQueue::NextBlock(std::size_t room) {
  // With no blocks, block_ is already 0 and must not move. Otherwise the search starts after the
  // full block. Kept blocks too small for room are skipped and stay unused until Reset.
  if (!blocks_.empty()) ++block_;
  while (block_ < blocks_.size() && blocks_[block_].size < room) ++block_;
  // When no kept block fits, a new one is made of kCapacity bytes, or exactly room bytes when room
  // is larger. For example, a 0x50000-byte record gets a block of its own of that size.
  if (block_ == blocks_.size()) {
    const std::size_t size = std::max(kCapacity, room);
    blocks_.push_back({std::make_unique<std::byte[]>(size), size});
  }
  freeRoom_ = blocks_[block_].size;
}

// Bump allocation. The used part of the block is size minus freeRoom_, e.g. a 0x40000 block with
// 0x3FF00 free hands out offset 0x100. A request that does not fit never splits across blocks.
inline std::byte* RenderQueue::Take(std::size_t room) {
  if (blocks_.empty() || freeRoom_ < room) NextBlock(room);
  const Block& block = blocks_[block_];
  std::byte* at = block.bytes.get() + (block.size - freeRoom_);
  freeRoom_ -= room;
  return at;
}

// Constructs the record in place, value-initialised, so fields a caller leaves unset start from
// Command's defaults. extra bytes after the rounded record are taken in the same Take, which lets
// text sit right behind its record. Reset reuses these bytes without running destructors.
template <class Command>
Command* RenderQueue::Carve(RenderCommandKind kind, std::size_t extra) {
  auto* command = new (Take(RoundUp(sizeof(Command)) + extra)) Command{};
  command->kind = kind;
  return command;
}

// Null or empty input gives null without taking room, so a record's optional pointer stays null
// when the caller gave none.
const void* RenderQueue::CopyBytes(const void* bytes, std::size_t size) {
  if (!bytes || size == 0) return nullptr;
  std::byte* copy = Take(RoundUp(size));
  std::memcpy(copy, bytes, size);
  return copy;
}

template <class T>
const T* RenderQueue::CopyIn(const T* items, std::size_t count) {
  // Copies go through memcpy into 16-byte-aligned room, which is why only trivially copyable types
  // aligned no stricter than a record are allowed.
  static_assert(std::is_trivially_copyable_v<T> && alignof(T) <= kRecordAlign);
  return static_cast<const T*>(CopyBytes(items, sizeof(T) * count));
}

// Only counted unregistered resources are held. Registered ones live as long as the database, so
// they cost nothing here.
inline void RenderQueue::Hold(Resource* resource) {
  if (resource && resource->IsCountedUnregistered()) HoldCounted(*resource);
}

// Loads before holding, so what a record draws with is ready when the frame is rendered.
inline void RenderQueue::Use(Resource* resource) {
  if (!resource) return;
  resource->Load();
  Hold(resource);
}

MaterialResource* RenderQueue::UsedOverride(Resource* materialOverride) {
  auto* material = ResourceCast<MaterialResource>(materialOverride);
  Use(material);
  return material;
}

// If the resource cannot be shared, neither it nor what it counts is kept. Otherwise its counted
// references, such as a material's textures, are held recursively. Holding a resource twice adds a
// second handle to held_, and all of them drop at Reset.
void RenderQueue::HoldCounted(Resource& resource) {
  ResourceRef shared = ResourceRef::Share(&resource);
  if (!shared) return;
  held_.push_back(std::move(shared));
  resource.ForEachCountedReference([this](Resource& counted) { Hold(&counted); });
}

void RenderQueue::Insert(RenderCommand* command, std::size_t list) {
  // Appends at the tail so equal keys keep submission order. Lists read in descending key order,
  // so a list only needs sorting once a key exceeds the previous tail's. For example, keys 5 then
  // 3 stay sorted, but 3 then 5 flag the list.
  command->next = nullptr;
  RenderCommand*& tail = layer_.tails[list];
  if (!layer_.heads[list]) {
    layer_.heads[list] = command;
  } else {
    unsorted_[list] = unsorted_[list] || tail->key < command->key;
    tail->next = command;
  }
  tail = command;
}

const RenderCommand* RenderQueue::GetList(std::size_t list) const {
  // The list is sorted only when an out-of-order insert flagged it, and the flag is cleared so
  // later reads return the same head without sorting again.
  if (unsorted_[list]) {
    layer_.heads[list] = sorter_.Sort(layer_.heads[list], layer_.tails[list]);
    unsorted_[list] = false;
  }
  return layer_.heads[list];
}

void RenderQueue::FileByMaterial(RenderCommand* command, const MaterialResource* material, Filing filing) {
  // Adding the distance raises the key, which moves the record toward the front of its descending
  // list.
  if (material && (material->flags & kMaterialSortBack)) command->key += kSortBackDistance;
  Insert(command, filing == Filing::kBlended ? kListBlended
                                             : ListOfMaterial(material, filing == Filing::kProjectedOpaque));
}

// The command for one part of a mesh, placed at world, keyed by depth and
// filed by its material: the override (loaded by the caller at its first
// filed part) or the part's own, which the mesh's load has loaded.
template <class Command>
Command& RenderQueue::FileMeshPart(RenderCommandKind kind, const MeshPartPlace& place,
                                   MaterialResource* materialOverride, Filing filing) {
  // The part's view depth is its key. The override wins over the part's own material, which the
  // mesh's load has already loaded, so only Hold is needed here.
  auto* command = Carve<Command>(kind);
  command->world = place.world;
  command->key = place.depth;
  command->part = std::uint32_t(place.part);
  command->material =
      materialOverride ? materialOverride : ResourceCast<MaterialResource>(place.mesh.parts[place.part].material);
  Hold(command->material);
  FileByMaterial(command, command->material, filing);
  return *command;
}

int RenderQueue::QueueMesh(Resource* meshResource, const Matrix4& world, const MeshDraw& draw) {
  auto* mesh = ResourceCast<MeshResource>(meshResource);
  if (!mesh) return 0;
  Use(mesh);
  MaterialResource* override = nullptr;
  // These start as the caller's pointers and are replaced by arena copies at the first visible
  // part.
  const gfx::Material* colour = draw.colour;
  const Matrix4* textureMatrix = draw.textureMatrix;
  // Decided from the caller's colour before it is copied. Either alpha below 1 sends every part to
  // the blended list, whatever its material.
  const Filing filing =
      draw.alpha < 1.0f || (colour && colour->diffuse.a < 1.0f) ? Filing::kBlended : Filing::kByMaterial;
  bool copied = false;
  for (std::size_t i = 0; i < mesh->parts.size(); ++i) {
    float depth = 0;
    // Each part is culled by its own world sphere, up to the fog end, and the depth this gives
    // becomes the part's key.
    const int cull = view_.TestSphereInFrustum(WorldSphere(mesh->parts[i], world), &depth, true);
    if (cull == kSphereOutside) continue;
    // The override is loaded and the caller data copied only once some part is visible, so a mesh
    // culled whole costs no arena room.
    if (!copied) {
      override = UsedOverride(draw.materialOverride);
      colour = CopyIn(colour);
      textureMatrix = CopyIn(textureMatrix);
      copied = true;
    }
    auto& command =
        FileMeshPart<MeshPartCommand>(RenderCommandKind::kMeshPart, {*mesh, i, world, depth}, override, filing);
    command.cull = std::uint32_t(cull);
    command.mesh = mesh;
    command.colour = colour;
    command.alpha = draw.alpha;
    command.textureMatrix = textureMatrix;
  }
  // Counts every part, culled or not.
  return int(mesh->parts.size());
}

void RenderQueue::QueueLinkedMesh(Resource* morphResource, const Matrix4& world, const MorphBlend& blend) {
  auto* morph = ResourceCast<MorphMeshResource>(morphResource);
  if (!morph) return;
  Use(morph);
  // Without an override, the blend targets the morph mesh's base mesh, and without a mesh to blend
  // into nothing is filed.
  auto* destination =
      ResourceCast<MeshResource>(blend.destinationOverride ? blend.destinationOverride : morph->baseMesh);
  if (!destination) return;
  Use(destination);
  MaterialResource* override = nullptr;
  const std::uint32_t* indices = blend.indices;
  const float* weights = blend.weights;
  const gfx::Material* colour = blend.colour;
  bool copied = false;
  for (std::size_t i = 0; i < destination->parts.size(); ++i) {
    float depth = 0;
    if (view_.TestSphereInFrustum(WorldSphere(destination->parts[i], world), &depth, true) == kSphereOutside) {
      continue;
    }
    if (!copied) {
      override = UsedOverride(blend.materialOverride);
      // Indices and weights are copied as blend.count items each.
      indices = CopyIn(indices, blend.count);
      weights = CopyIn(weights, blend.count);
      colour = CopyIn(colour);
      copied = true;
    }
    auto& command = FileMeshPart<MorphBlendCommand>(RenderCommandKind::kMorphBlend, {*destination, i, world, depth},
                                                    override, Filing::kProjectedOpaque);
    command.destination = destination;
    command.morph = morph;
    command.count = blend.count;
    command.indices = indices;
    command.weights = weights;
    command.colour = colour;
    command.alpha = blend.alpha;
  }
}

int RenderQueue::QueueSkinMesh(Resource* skinResource, const Matrix4& world, const SkinDraw& draw) {
  auto* skin = ResourceCast<SkinMeshResource>(skinResource);
  if (!skin) return 0;
  Use(skin);
  auto* mesh = ResourceCast<MeshResource>(skin->mesh);
  if (!mesh) return 0;
  Use(mesh);
  MaterialResource* override = nullptr;
  const Matrix4* matrices = draw.matrices;
  const gfx::Material* colour = draw.colour;
  // One sphere culls every part: the caller's, or kDefaultSkinRadius around the translation in
  // world's elements 12 to 14.
  const Sphere tested =
      draw.sphere ? *draw.sphere : Sphere{{world.m[12], world.m[13], world.m[14]}, kDefaultSkinRadius};
  int all = 1;
  bool copied = false;
  for (std::size_t i = 0; i < mesh->parts.size(); ++i) {
    float depth = 0;
    // A part the skin disables counts as outside without a test, so it also makes the result 0.
    const int cull = GetSkinMeshPartActive(skin, i) ? view_.TestSphereInFrustum(tested, &depth, true) : kSphereOutside;
    if (cull == kSphereOutside) {
      all = 0;
      continue;
    }
    if (!copied) {
      override = UsedOverride(draw.materialOverride);
      matrices = CopyIn(matrices, draw.matrixCount);
      colour = CopyIn(colour);
      copied = true;
    }
    auto& command =
        FileMeshPart<SkinMeshPartCommand>(RenderCommandKind::kSkinMeshPart, {*mesh, i, world, depth}, override,
                                          Filing::kProjectedOpaque);
    command.cull = std::uint32_t(cull);
    command.mesh = mesh;
    command.skin = skin;
    command.matrices = matrices;
    command.matrixCount = draw.matrixCount;
    command.colour = colour;
  }
  // 1 only if no part was skipped; a mesh with no parts also gives 1.
  return all;
}

void RenderQueue::QueueTerrain(Resource* terrainResource, std::uint32_t userValue) {
  auto* terrain = ResourceCast<TerrainResource>(terrainResource);
  if (!terrain) return;
  Use(terrain);
  auto* command = Carve<TerrainCommand>(RenderCommandKind::kTerrain);
  command->key = kTerrainKey;
  command->terrain = terrain;
  command->userValue = userValue;
  Insert(command, kListOpaque);
}

VertexRoom RenderQueue::TakeVertexRoom(std::size_t bytes) {
  // Asking for 0 bytes takes nothing and gives an empty room.
  if (bytes == 0) return {};
  // The room returned is the rounded size, e.g. 100 bytes gives 112, so Size may exceed what was
  // asked.
  const std::size_t room = RoundUp(bytes);
  return {Take(room), room};
}

int RenderQueue::QueuePrimitives(const void* vertices, const PrimitiveBatch& batch) {
  // Vertices the caller owns; FilePrimitives copies them.
  return FilePrimitives(vertices, PrimitivePools::BatchBytes(batch.format, batch.type, batch.count), false, batch);
}

int RenderQueue::QueuePrimitives(const VertexRoom& vertices, const PrimitiveBatch& batch) {
  const std::size_t bytes = PrimitivePools::BatchBytes(batch.format, batch.type, batch.count);
  // A batch reading past the room's end is refused. A refused format gives 0 bytes and passes,
  // then files nothing.
  if (bytes > vertices.Size()) return 0;
  return FilePrimitives(vertices.Data(), bytes, true, batch);
}

int RenderQueue::FilePrimitives(const void* vertices, std::size_t bytes, bool inArena, const PrimitiveBatch& batch) {
  if (!vertices || batch.count == 0) return 0;
  auto* material = ResourceCast<MaterialResource>(batch.material);
  float depth = 0;
  // Without a sphere the batch counts as crossing the view, and its key stays 0.
  int cull = kSphereCrossing;
  if (batch.sphere) {
    // Culling stops at the fog end only for a batch with no material or a fog material.
    const bool fogLimit = !material || (material->flags & kMaterialFog);
    cull = view_.TestSphereInFrustum(*batch.sphere, &depth, fogLimit);
    if (cull == kSphereOutside) return kSphereOutside;
  }
  // A batch the pools refuse (0 bytes) still reports 1 but files no record and loads no material.
  if (bytes == 0) return 1;
  Use(material);
  auto* command = Carve<PrimitivesCommand>(RenderCommandKind::kPrimitives);
  // A batch without a world matrix keeps the value-initialised one from Carve.
  if (batch.world) command->world = *batch.world;
  command->key = depth;
  command->cull = std::uint32_t(cull);
  command->vertices = inArena ? vertices : CopyBytes(vertices, bytes);
  command->format = batch.format;
  command->type = batch.type;
  command->count = batch.count;
  command->drawValue = batch.drawValue;
  command->material = material;
  command->colour = CopyIn(batch.colour);
  command->projection = CopyIn(batch.textureProjection);
  FileByMaterial(command, material, Filing::kByMaterial);
  return 1;
}

void RenderQueue::QueueTextCommand(Resource* fontResource, std::string_view text, const Vector3& position,
                                   const Matrix4& world, const Color& colour, const TextStyle& style, float key) {
  auto* font = ResourceCast<FontResource>(fontResource);
  if (!font) return;
  Use(font);
  // One more than the text's length for the terminating zero. For example, "Hi" needs 3 bytes, so
  // 16 extra are taken behind the record.
  const std::size_t length = text.size() + 1;
  auto* command = Carve<TextCommand>(RenderCommandKind::kText, RoundUp(length));
  // The text sits right after the rounded record, where Carve's extra bytes begin.
  char* copy = reinterpret_cast<char*>(command) + RoundUp(sizeof(TextCommand));
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  command->world = world;
  command->key = key;
  command->font = font;
  command->position = position;
  command->colour = colour;
  command->style = style;
  command->text = copy;
  Insert(command, kListOverlay);
}

void RenderQueue::QueueText(Resource* font, const char* text, const Vector3& position, const Color& colour,
                            const TextStyle& style) {
  // Keyed by -z, so a greater z reads later in the descending overlay list and is drawn on top.
  // Null text becomes empty text.
  QueueTextCommand(font, text != nullptr ? std::string_view(text) : std::string_view(), position, Matrix4{}, colour,
                   style, -position.z);
}

void RenderQueue::QueueTextTransformed(Resource* font, std::string_view text, const Matrix4& world, const Color& colour,
                                       const TextStyle& style) {
  // The key comes from the world matrix's z translation.
  QueueTextCommand(font, text, Vector3{}, world, colour, style, -world.m[14]);
}

void RenderQueue::QueueQuad(Resource* materialResource, const Vector3& position, const Matrix4* world,
                            const SpriteDraw& sprite) {
  auto* material = ResourceCast<MaterialResource>(materialResource);
  if (!material) return;
  const float width = sprite.width, height = sprite.height;
  float x = position.x, y = position.y;
  // Centring wins over right or bottom alignment. For example, x = 100 and width = 64 centred
  // gives a left edge at 68.
  if (sprite.flags & kAlignCentreX) {
    x -= width / 2;
  } else if (sprite.flags & kAlignRight) {
    x -= width;
  }
  if (sprite.flags & kAlignCentreY) {
    y -= height / 2;
  } else if (sprite.flags & kAlignBottom) {
    y -= height;
  }
  // Loaded only after the null check, so a missing material files nothing.
  Use(material);
  auto* command = Carve<ScreenQuadCommand>(RenderCommandKind::kScreenQuad);
  command->key = -position.z;
  command->material = material;
  const std::uint32_t packed = ColorToDword(sprite.colour);
  // The corner factors give both each corner's offset within width and height and its texture
  // coordinates.
  constexpr float kCorners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (std::size_t i = 0; i < 4; ++i) {
    Vector3 corner{x + kCorners[i][0] * width, y + kCorners[i][1] * height, 0};
    if (world) Vector3TransformCoord(corner, corner, *world);
    // Each vertex lies at kSpriteDepth with a reciprocal w of 1 and the packed sprite colour.
    command->vertices[i] = {corner.x, corner.y, kSpriteDepth, 1.0f, packed, kCorners[i][0], kCorners[i][1]};
  }
  Insert(command, kListOverlay);
}

void RenderQueue::QueueSprite(Resource* material, const Vector3& position, const SpriteDraw& sprite) {
  QueueQuad(material, position, nullptr, sprite);
}

void RenderQueue::QueueSpriteTransformed(Resource* material, const Matrix4& world, const SpriteDraw& sprite) {
  // x and y start at 0 so world places the quad. The z translation only sets the key.
  QueueQuad(material, Vector3{0, 0, world.m[14]}, &world, sprite);
}

void RenderQueue::PrepareSprite(Resource* material) {
  // A zero-sized quad at the origin whose corners all coincide.
  QueueSprite(material, Vector3{}, {.width = 0, .height = 0, .colour = Color{}});
}

void RenderQueue::QueueScreenQuad(Resource* material, const std::array<ScreenVertex, 4>& vertices, float depth) {
  auto* m = ResourceCast<MaterialResource>(material);
  if (!m) return;
  Use(m);
  auto* command = Carve<ScreenQuadCommand>(RenderCommandKind::kScreenQuad);
  // Negated like the sprite keys, so a greater depth value reads later and lands on top.
  command->key = -depth;
  command->material = m;
  command->vertices = vertices;
  Insert(command, kListOverlay);
}

void RenderQueue::QueueLight(const gfx::Light& light, float key) {
  auto* command = Carve<LightCommand>(RenderCommandKind::kLight);
  command->key = key;
  command->light = light;
  Insert(command, kListLights);
}

void RenderQueue::QueuePointLight(const LightReach& reach, const Color& colour, const Color& ambient) {
  QueueLight(PlacedLight(gfx::kLightPoint, reach, colour, ambient), kPointLightKey);
}

void RenderQueue::QueueSpotLight(const LightReach& reach, const SpotCone& cone, const Color& colour,
                                 const Color& ambient) {
  gfx::Light light = PlacedLight(gfx::kLightSpot, reach, colour, ambient);
  light.direction = ToDevice(cone.direction);
  light.falloff = cone.falloff;
  light.theta = cone.innerCone;
  light.phi = cone.outerCone;
  QueueLight(light, kSpotLightKey);
}

void RenderQueue::QueueDirectionalLight(const Vector3& direction, const Color& colour, const Color& ambient) {
  gfx::Light light = ColouredLight(gfx::kLightDirectional, colour, ambient);
  light.direction = ToDevice(direction);
  QueueLight(light, kDirectionalLightKey);
}

void RenderQueue::QueueDrawCallback(const Matrix4& world, std::uint32_t value, RenderCallback function,
                                    void* object) {
  // A null function files nothing.
  if (!function) return;
  auto* command = Carve<CallbackCommand>(RenderCommandKind::kCallback);
  command->world = world;
  command->function = function;
  command->object = object;
  command->value = value;
  Insert(command, kListCallbacks);
}

void RenderQueue::Reset() {
  block_ = 0;
  // Blocks are kept for the next frames. Without any, the first Take still finds blocks_ empty and
  // makes one.
  freeRoom_ = blocks_.empty() ? kCapacity : blocks_[0].size;
  // Dropping heads, tails and sort flags empties every list. Clearing held_ releases the resources
  // held for the frame.
  layer_ = RenderLayer{};
  held_.clear();
  unsorted_ = {};
}

}  // namespace tge

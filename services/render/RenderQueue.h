// The render queue collects every draw request of one frame. Object types
// never draw directly: during their per-frame passes they hand meshes,
// primitives, text, screen quads and lights to the queue, which carves one
// record per request from its arena and files it into one of the draw lists
// of the layer being filled. A list is read in descending order of sort key,
// equal keys in submission order; it is sorted once when first read after a
// request, not at every insertion, since near objects queued first would
// make every insertion walk the whole list. The frame render walks the lists;
// EndFrame empties them. Nothing is drawn at submission time, but every
// resource a request draws with (mesh, material and its textures, font,
// terrain) is loaded then: what draws needs no load pass before it.
//
// The arena grows by blocks as a frame needs them and keeps them for the
// next frames, so a warm frame allocates nothing and no request is dropped.
// The queue owns what it reads: everything handed in by pointer that the
// caller owns (vertices, colour overrides, texture matrices, bone matrices,
// blend arrays, text) is copied into the arena, so the caller may change,
// resize or free it as soon as the call returns. Vertices made anew every
// frame need no copy: the caller asks for room in the arena, writes them
// there and files them from it. Records point at resources
// only beside that: a registered resource lives as long as the database, and
// an unregistered one (a material made for a shadow, with its textures) is
// held by a counted handle until the frame has been rendered. Main thread only.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/math/Shapes.h"
#include "services/RenderCommand.h"
#include "services/render/RenderListSorter.h"
#include "services/render/TextDrawing.h"
#include "services/resources/ResourceRef.h"

namespace tge {

class MaterialResource;
class Resource;
class ViewState;

// Room in the queue's arena for one frame's vertices, handed out by
// RenderQueue::TakeVertexRoom: the caller writes its vertices there and
// files batches of them, which the queue reads in place. Valid until the
// queue's Reset.
class VertexRoom {
 public:
  VertexRoom() = default;
  std::byte* Data() const { return bytes_; }
  std::size_t Size() const { return size_; }
  // The room from offset bytes on; empty past the end.
  VertexRoom From(std::size_t offset) const {
    return offset < size_ ? VertexRoom(bytes_ + offset, size_ - offset) : VertexRoom();
  }

 private:
  friend class RenderQueue;
  VertexRoom(std::byte* bytes, std::size_t size) : bytes_(bytes), size_(size) {}

  std::byte* bytes_ = nullptr;
  std::size_t size_ = 0;
};

// Where a point or spot light shines from, how far, and how it fades on the
// way (attenuation: the constant, distance and squared-distance terms).
struct LightReach {
  Vector3 position;
  float range = 0;
  Vector3 attenuation;
};

// A spot light's cone about its direction: the light falls off between the
// inner and the outer angle (radians).
struct SpotCone {
  Vector3 direction;
  float falloff = 0;
  float innerCone = 0;
  float outerCone = 0;
};

// A batch of primitives to queue: how its vertices read, what it is drawn
// with and where.
struct PrimitiveBatch {
  std::uint32_t format = 0;
  std::uint32_t type = 0;
  std::uint32_t count = 0;
  Resource* material = nullptr;
  float drawValue = 1.0f;
  const Matrix4* world = nullptr;  // null: the identity
  const gfx::Material* colour = nullptr;
  // Tested against the view when given: it culls the batch and gives its key.
  const Sphere* sphere = nullptr;
  const Matrix4* textureProjection = nullptr;
};

// How a mesh is drawn: a material in place of its parts' own, a colour in
// place of their material colours, the alpha, and a texture matrix.
struct MeshDraw {
  Resource* materialOverride = nullptr;
  const gfx::Material* colour = nullptr;
  float alpha = 1.0f;
  const Matrix4* textureMatrix = nullptr;
};

// A skin's pose (its bone matrices), the sphere it is culled by (null: 3
// units around the world matrix's place) and what it is drawn with.
struct SkinDraw {
  const Matrix4* matrices = nullptr;
  std::uint32_t matrixCount = 0;
  const Sphere* sphere = nullptr;
  Resource* materialOverride = nullptr;
  const gfx::Material* colour = nullptr;
};

// The morph targets blended (count indices and weights), the mesh blended
// into (null: the morph mesh's base) and what it is drawn with.
struct MorphBlend {
  std::uint32_t count = 0;
  const std::uint32_t* indices = nullptr;
  const float* weights = nullptr;
  Resource* destinationOverride = nullptr;
  Resource* materialOverride = nullptr;
  const gfx::Material* colour = nullptr;
  float alpha = 1.0f;
};

// A screen quad's size (pixels), the colour its vertices carry and its
// ScreenAlign flags (none: the position is its left top corner).
struct SpriteDraw {
  float width = 0;
  float height = 0;
  Color colour{1, 1, 1, 1};
  std::uint32_t flags = 0;
};

class RenderQueue {
 public:
  // Bytes of one arena block; a longer record gets a block of its own size.
  static constexpr std::size_t kCapacity = 0x40000;
  // Records start on this boundary; a text copy takes whole multiples of it.
  static constexpr std::size_t kRecordAlign = 16;
  static constexpr float kSortBackDistance = 1000.0f;

  explicit RenderQueue(const ViewState& view);
  RenderQueue(const RenderQueue&) = delete;
  RenderQueue& operator=(const RenderQueue&) = delete;

  // One record per part whose bounding sphere is not outside the view (up
  // to the fog end); the view depth is its key. Blended when the alpha or
  // the colour's diffuse alpha is below 1. Returns the mesh's part count
  // (0 for a null mesh); the mesh is loaded first.
  int QueueMesh(Resource* mesh, const Matrix4& world, const MeshDraw& draw = {});
  // Blends the morph targets into the destination's parts when the frame is
  // rendered and applies the material with the alpha; draws nothing itself.
  // Filed by the material alone, so the blend comes before the blended
  // draws of the destination.
  void QueueLinkedMesh(Resource* morph, const Matrix4& world, const MorphBlend& blend);
  // One record per part of the skin's mesh that the skin enables and whose
  // sphere is not outside the view; the part is posed from the matrices
  // when the frame is rendered. 1 when every part was queued; the skin and
  // its mesh are loaded first.
  int QueueSkinMesh(Resource* skin, const Matrix4& world, const SkinDraw& draw);
  // Drawn with the opaque geometry, behind everything of its list.
  void QueueTerrain(Resource* terrain, std::uint32_t userValue);
  // 0 for null vertices or no primitives, 2 when the given sphere is outside
  // the view, else 1. Without a sphere the key is 0. The vertices the batch
  // reads are copied; a batch the primitive pools cannot draw (its format,
  // type or size) files nothing.
  int QueuePrimitives(const void* vertices, const PrimitiveBatch& batch);
  // The same for vertices written into room the queue handed out: read in
  // place, not copied. 0 as well when the batch reads past the room's end.
  int QueuePrimitives(const VertexRoom& vertices, const PrimitiveBatch& batch);
  // Room for bytes of vertices (on the record boundary), kept until Reset;
  // empty for 0 bytes.
  VertexRoom TakeVertexRoom(std::size_t bytes);
  // The UTF-8 text is copied behind the record; drawn over everything with
  // greater z on top.
  void QueueText(Resource* font, const char* text, const Vector3& position, const Color& colour,
                 const TextStyle& style = {});
  // The text laid out from (0, 0), then through the world matrix; it ends at
  // its first zero byte, if any.
  void QueueTextTransformed(Resource* font, std::string_view text, const Matrix4& world, const Color& colour,
                            const TextStyle& style = {});
  // A screen quad of the material at position (pixels), aligned by the
  // sprite's flags; greater z on top.
  void QueueSprite(Resource* material, const Vector3& position, const SpriteDraw& sprite);
  // The quad from (0, 0), aligned, then through the world matrix.
  void QueueSpriteTransformed(Resource* material, const Matrix4& world, const SpriteDraw& sprite);
  void QueueScreenQuad(Resource* material, const std::array<ScreenVertex, 4>& vertices, float depth);
  // An empty screen quad of the material: drawing it covers no pixel but
  // makes the device build the states the material's sprites need (a
  // software rasteriser compiles pixel code for every new combination).
  void PrepareSprite(Resource* material);
  // Directional lights come first in the list, then spot, then point lights.
  void QueuePointLight(const LightReach& reach, const Color& colour, const Color& ambient);
  void QueueSpotLight(const LightReach& reach, const SpotCone& cone, const Color& colour, const Color& ambient);
  void QueueDirectionalLight(const Vector3& direction, const Color& colour, const Color& ambient);
  // Runs function(object, value) when the frame is rendered. The object is
  // the one pointer kept as given: it must live until then, as an engine
  // object does through the frame hold.
  void QueueDrawCallback(const Matrix4& world, std::uint32_t value, RenderCallback function, void* object);

  // Empties every list; the whole arena is free again and the resources
  // held for the frame are released.
  void Reset();

  const RenderCommand* GetList(std::size_t list) const;
  // Room left in the arena block being filled.
  std::size_t GetFreeRoom() const { return freeRoom_; }

 private:
  struct Block {
    std::unique_ptr<std::byte[]> bytes;
    std::size_t size = 0;
  };

  template <class Command>
  Command* Carve(RenderCommandKind kind, std::size_t extra = 0);
  // Inline beside the queueing; NextBlock only when the block is full.
  inline std::byte* Take(std::size_t room);
  void NextBlock(std::size_t room);
  // The arena's copy of count items of the caller's; null for null or none.
  template <class T>
  const T* CopyIn(const T* items, std::size_t count = 1);
  const void* CopyBytes(const void* bytes, std::size_t size);
  // A primitives record reading the vertices, bytes of them
  // (PrimitivePools::BatchBytes), which are copied unless they lie in the
  // arena already.
  int FilePrimitives(const void* vertices, std::size_t bytes, bool inArena, const PrimitiveBatch& batch);
  // A counted unregistered resource, and those it counts, stay until Reset.
  // The check is inline (defined beside the queueing), so a registered
  // resource costs no call.
  inline void Hold(Resource* resource);
  void HoldCounted(Resource& resource);
  // What a record draws with is loaded as it is queued, then held: a
  // resource loaded before, or whose file failed before (the resource keeps
  // that failure), answers at once, so drawing it every frame costs no
  // second read.
  inline void Use(Resource* resource);
  // A mesh's material override as a material, used; null without one.
  MaterialResource* UsedOverride(Resource* materialOverride);
  // Where one part of a mesh is drawn.
  struct MeshPartPlace {
    const MeshResource& mesh;
    std::size_t part;
    const Matrix4& world;
    float depth;
  };
  // The list a record goes to: its material's, a projected material
  // counting as blended (kByMaterial) or opaque (kProjectedOpaque); or the
  // blended list whatever the material (kBlended).
  enum class Filing { kByMaterial, kProjectedOpaque, kBlended };
  template <class Command>
  Command& FileMeshPart(RenderCommandKind kind, const MeshPartPlace& place, MaterialResource* materialOverride,
                        Filing filing);
  void Insert(RenderCommand* command, std::size_t list);
  // Into the list of the material's type (or the blended list), 1000 units
  // further back with the material's sort-back flag.
  void FileByMaterial(RenderCommand* command, const MaterialResource* material, Filing filing);
  void QueueLight(const gfx::Light& light, float key);
  // The quad at position's x and y, through the world matrix when given;
  // position's z is its depth.
  void QueueQuad(Resource* material, const Vector3& position, const Matrix4* world, const SpriteDraw& sprite);
  void QueueTextCommand(Resource* font, std::string_view text, const Vector3& position, const Matrix4& world,
                        const Color& colour, const TextStyle& style, float key);

  const ViewState& view_;
  std::vector<Block> blocks_;
  std::size_t block_ = 0;  // the block being filled
  std::size_t freeRoom_ = kCapacity;
  // Lists read back are sorted on first read; mutable so reading stays const.
  mutable RenderLayer layer_;
  mutable std::array<bool, kRenderListCount> unsorted_{};
  mutable RenderListSorter sorter_;
  std::vector<ResourceRef> held_;
};

}  // namespace tge

/*
 * Builds the everyday resources a game writer needs: textured box meshes, PNG textures, lit and
 * typed materials, WAVE sounds and a drawn crate picture. Each file-backed adder writes its file
 * through WriteDataFile before registering, and returns null on failure without registering
 * anything. AddTexturedMaterial chains AddTexture into AddMaterial. AddTexturedBox narrows the
 * bounds AddBoxMesh sets. The little-endian byte helpers Put and PutTag serve EncodePcmWave.
 */
#include "tools/GameResources.h"

#include <algorithm>
#include <cmath>

#include "core/files/ByteAppend.h"
#include "platform/gfx/VertexFormat.h"
#include "platform/image/PngWriter.h"
#include "services/render/MaterialType.h"
#include "services/resources/MaterialResource.h"
#include "services/resources/MeshResource.h"
#include "services/resources/TextureResource.h"
#include "services/sound/SoundResource.h"
#include "tools/SceneWriter.h"

namespace tge {
namespace {

namespace fs = std::filesystem;

// Each vertex of the built-in box holds six floats; MakeTexturedBox reads them at that stride and
// appends two texture floats per vertex.
constexpr std::size_t kPlainFloats = 6;  // position and normal
constexpr std::size_t kCornersPerFace = 4;
constexpr std::uint8_t kTextureBits = 32;

// Appends value's lowest size bytes, least significant first, as RIFF expects: Put(bytes, 16, 2)
// appends 0x10 then 0x00.
void Put(std::vector<std::uint8_t>& bytes, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Copies exactly four characters, so "fmt " keeps its trailing space.
void PutTag(std::vector<std::uint8_t>& bytes, const char* tag) { AppendBytes(bytes, tag, 4); }

struct Rgb {
  std::uint8_t r, g, b;
};
constexpr std::uint32_t kBoards = 4;
constexpr Rgb kFrame{70, 42, 20};
constexpr Rgb kBoardLight{196, 142, 82};
constexpr Rgb kBoardDark{168, 114, 60};
constexpr Rgb kSeam{110, 70, 36};

// Chooses a pixel's colour in order: frame border, diagonal brace, board seam, then alternating
// boards. For side 64 the frame is 8 pixels wide and the brace covers pixels with |x − y| below 5.
// The inner 48 rows split into four boards of 12, with seams on rows 8, 20, 32 and 44.
Rgb CrateColour(std::uint32_t x, std::uint32_t y, std::uint32_t side) {
  const std::uint32_t frame = side / 8;
  // Tested first so that y − frame below cannot wrap; every pixel past here lies inside the frame.
  if (x < frame || y < frame || x >= side - frame || y >= side - frame) return kFrame;
  const std::uint32_t diagonal = x > y ? x - y : y - x;
  if (diagonal < frame / 2 + 1) return kFrame;
  // Since y − frame is below side − 2·frame, board runs 0 to 3; odd boards are drawn dark and even
  // ones light.
  const std::uint32_t board = (y - frame) * kBoards / (side - 2 * frame);
  const std::uint32_t boardTop = frame + board * (side - 2 * frame) / kBoards;
  if (y == boardTop) return kSeam;
  return board % 2 ? kBoardDark : kBoardLight;
}

}  // namespace

// The built-in box's corners run through the four corners of each face in
// the same order, so corner k of a face takes (k & 1, k >> 1).
gfx::MeshData MakeTexturedBox(float width, float height, float depth) {
  const gfx::MeshData box = gfx::CreateBoxMesh(width, height, depth);
  gfx::MeshData textured = box;
  // Adds one texture-coordinate set to the format and recomputes the vertex size from it, so the
  // size matches the eight floats now stored per vertex.
  textured.vertexFormat = box.vertexFormat | (1u << gfx::kFvfTexCountShift);
  textured.vertexSize = gfx::VertexSize(textured.vertexFormat);
  textured.vertices.clear();
  for (std::uint32_t i = 0; i < box.vertexCount; ++i) {
    const float* from = box.vertices.data() + i * kPlainFloats;
    textured.vertices.insert(textured.vertices.end(), from, from + kPlainFloats);
    // Vertex 6, for example, is corner 2 of its face and gets (0, 1).
    const std::uint32_t corner = i % kCornersPerFace;
    textured.vertices.push_back(float(corner & 1));
    textured.vertices.push_back(float(corner >> 1));
  }
  return textured;
}

// AddBoxMesh bounds a cube; the part's bounds then shrink to the box's own.
MeshResource* AddTexturedBox(ResourceDatabase& resources, const fs::path& dataFolder, const std::string& name,
                             const Vector3& size, MaterialResource* material) {
  MeshResource* mesh = AddBoxMesh(resources, dataFolder, name, MakeTexturedBox(size.x, size.y, size.z),
                                  std::max({size.x, size.y, size.z}), material);
  if (mesh == nullptr) return nullptr;
  const Vector3 half{size.x / 2, size.y / 2, size.z / 2};
  MeshPart& part = mesh->parts.front();
  part.box = {{-half.x, -half.y, -half.z}, half};
  // The radius is the half-diagonal: a 2 × 1 × 2 box gives sqrt(1 + 0.25 + 1) = 1.5.
  part.radius = Length(half);
  return mesh;
}

TextureResource* AddTexture(ResourceDatabase& resources, const fs::path& dataFolder, const std::string& name,
                            const image::Image& image) {
  const std::string file = name + ".png";
  // The file is written before registering, so a failed write leaves no texture record.
  if (!WriteDataFile(dataFolder / file, image::EncodePngWithAlpha(image))) return nullptr;
  auto& texture = RegisterResource<TextureResource>(resources, name, file);
  texture.width = static_cast<std::uint16_t>(image.width);
  texture.height = static_cast<std::uint16_t>(image.height);
  texture.bitDepth = kTextureBits;
  texture.storageMode = kTextureKeepFileFormat;
  return &texture;
}

MaterialResource& AddMaterial(ResourceDatabase& resources, const std::string& name, const Color& colour,
                              Resource* texture) {
  auto& material = RegisterResource<MaterialResource>(resources, name, "");
  // Clears kMaterialNoColors so the material carries the diffuse and ambient colours set next.
  material.flags &= ~std::uint32_t{kMaterialNoColors};
  material.colors.diffuse = material.colors.ambient = colour;
  if (texture != nullptr) SetMaterialTexture(&material, 0, texture);
  return material;
}

MaterialResource& AddMaterialOfType(ResourceDatabase& resources, const std::string& name, std::uint32_t type,
                                    Resource* texture) {
  auto& material = RegisterResource<MaterialResource>(resources, name, "");
  // A typed material keeps its default colours; only its type and optional texture are set.
  SetMaterialType(&material, type);
  if (texture != nullptr) SetMaterialTexture(&material, 0, texture);
  return material;
}

MaterialResource* AddTexturedMaterial(ResourceDatabase& resources, const fs::path& dataFolder,
                                      const std::string& name, const image::Image& image) {
  TextureResource* texture = AddTexture(resources, dataFolder, name + "Tex", image);
  if (texture == nullptr) return nullptr;
  return &AddMaterial(resources, name + "Mat", {1, 1, 1, 1}, texture);
}

SoundResource* AddSound(ResourceDatabase& resources, const fs::path& dataFolder, const std::string& name,
                        std::span<const float> samples, SoundPlace place, std::uint32_t rate) {
  const std::string file = name + ".wav";
  if (!WriteDataFile(dataFolder / file, EncodePcmWave(samples, rate))) return nullptr;
  auto& sound = RegisterResource<SoundResource>(resources, name, file);
  // Only positioned sounds get the 3D flag; flat ones keep no flags at all.
  sound.flags = place == SoundPlace::kPositioned ? SoundResource::k3D : 0;
  return &sound;
}

std::vector<std::uint8_t> EncodePcmWave(std::span<const float> samples, std::uint32_t rate) {
  // Two bytes per 16-bit mono sample.
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<std::uint8_t> bytes;
  PutTag(bytes, "RIFF");
  // The RIFF size counts everything after this field: the WAVE tag (4), fmt header and body (8 +
  // 16), the data header (8) and the samples; 100 samples give 36 + 200 = 236.
  Put(bytes, 4 + 8 + 16 + 8 + dataBytes, 4);
  PutTag(bytes, "WAVE");
  PutTag(bytes, "fmt ");
  Put(bytes, 16, 4);
  Put(bytes, 1, 2);  // PCM
  Put(bytes, 1, 2);  // mono
  Put(bytes, rate, 4);
  // Byte rate and block align for one 16-bit channel are rate × 2 and 2; at 22050 Hz that is 44100
  // bytes a second.
  Put(bytes, rate * 2, 4);
  Put(bytes, 2, 2);
  Put(bytes, 16, 2);
  PutTag(bytes, "data");
  Put(bytes, dataBytes, 4);
  for (float sample : samples) {
    // Scales −1 to 1 onto ±32767 and stores the two's-complement bits: 0.5 rounds from 16383.5 to
    // 16384.
    Put(bytes, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(sample * 32767.0f))), 2);
  }
  return bytes;
}

image::Image MakeCrateImage(std::uint32_t side) {
  image::Image image;
  image.width = image.height = side;
  image.pixels.reserve(image.FaceBytes());
  for (std::uint32_t y = 0; y < side; ++y) {
    for (std::uint32_t x = 0; x < side; ++x) {
      const Rgb c = CrateColour(x, y, side);
      // Pixels go row by row from y = 0 in blue, green, red, alpha order, all fully opaque.
      image.pixels.insert(image.pixels.end(), {c.b, c.g, c.r, 255});
    }
  }
  return image;
}

}  // namespace tge

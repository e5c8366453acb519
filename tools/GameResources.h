// Resources a game's writer makes, with the settings a game usually wants:
// a box mesh whose faces carry a whole texture, a picture written as a
// texture, lit and drawn-by-type materials, and sounds from samples. Each
// writes its file into the data folder and registers its record, so a
// writer never sets vertex-format bits or a resource's raw fields itself.
// A crate picture and a WAVE encoder come with them. The material and
// texture types come with this header, so their fields are at hand.
#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "core/math/Color.h"
#include "core/math/Vector.h"
#include "platform/gfx/Meshes.h"
#include "platform/image/Image.h"
#include "services/ResourceDatabase.h"
#include "services/resources/MaterialResource.h"
#include "services/resources/TextureResource.h"

namespace tge {

class MeshResource;
class SoundResource;

// The sample rate AddSound writes unless told otherwise.
inline constexpr std::uint32_t kSoundRate = 22050;

// A box of the given lengths around its centre: four vertices per face with
// position, normal and one pair of texture coordinates running 0 to 1
// across the face, so every face shows the whole texture.
gfx::MeshData MakeTexturedBox(float width, float height, float depth);

// A mesh resource over MakeTexturedBox(size) saved as "<name>.msh", drawn
// with material; null with the error message set when the file cannot be
// written.
MeshResource* AddTexturedBox(ResourceDatabase& resources, const std::filesystem::path& dataFolder,
                             const std::string& name, const Vector3& size, MaterialResource* material);

// The image saved as "<name>.png", alpha and all, and registered as the
// texture name, at its own size in 32 bits; null with the error message set when the file
// cannot be written.
TextureResource* AddTexture(ResourceDatabase& resources, const std::filesystem::path& dataFolder,
                            const std::string& name, const image::Image& image);

// A lit material: lights and the ambient colour shade colour (its diffuse
// and ambient colours), times texture when one is given.
MaterialResource& AddMaterial(ResourceDatabase& resources, const std::string& name, const Color& colour,
                              Resource* texture = nullptr);

// A material drawn by its type alone (MaterialType.h: kMaterialAdd adds it
// onto what is behind, kMaterialMul darkens it, kMaterialSolidColor takes
// the colour of the sprite or window that uses it), unlit, over texture
// when one is given.
MaterialResource& AddMaterialOfType(ResourceDatabase& resources, const std::string& name, std::uint32_t type,
                                    Resource* texture = nullptr);

// The image as the texture "<name>Tex" (AddTexture) under a white lit
// material "<name>Mat"; null with the error message set when the file
// cannot be written.
MaterialResource* AddTexturedMaterial(ResourceDatabase& resources, const std::filesystem::path& dataFolder,
                                      const std::string& name, const image::Image& image);

// Where a sound is heard from: a positioned one from the Sound object that
// plays it (fading with distance, panned to its side), a flat one the same
// everywhere (menu beeps, music).
enum class SoundPlace { kPositioned, kFlat };

// Samples in -1 to 1 saved as "<name>.wav" (mono, 16 bits) and registered
// as the sound name; null with the error message set when the file cannot
// be written.
SoundResource* AddSound(ResourceDatabase& resources, const std::filesystem::path& dataFolder,
                        const std::string& name, std::span<const float> samples,
                        SoundPlace place = SoundPlace::kPositioned, std::uint32_t rate = kSoundRate);

// Mono 16-bit PCM in a RIFF WAVE file, from samples in -1 to 1.
std::vector<std::uint8_t> EncodePcmWave(std::span<const float> samples, std::uint32_t rate);

// A square picture of boards inside a dark frame with a diagonal brace,
// side pixels wide: a crate's face.
image::Image MakeCrateImage(std::uint32_t side);

}  // namespace tge

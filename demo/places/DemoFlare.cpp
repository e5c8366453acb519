/*
 * Gives a named light a glare drawn with a generated glow texture. AddDemoFlare wraps the scene's
 * resource step so that, once the earlier steps succeed, a 64-pixel glow material is added, made
 * additive and kept out of the fog. It wraps the build step so that, after the scene is built, a
 * LightFlare named Glare goes under the Light named lampName, if one is found.
 */
#include "demo/places/DemoFlare.h"

#include <algorithm>
#include <cmath>

#include "core/registry/ClassIds.h"
#include "core/object/Object.h"
#include "services/render/MaterialType.h"
#include "services/resources/MaterialResource.h"
#include "tools/GameResources.h"
#include "tools/SceneWriter.h"

namespace tge {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kGlowSide = 64;

// A warm glow, full at the middle and gone at the edge, with faint rays.
image::Image MakeGlowImage() {
  image::Image image;
  image.width = image.height = kGlowSide;
  const float middle = float(kGlowSide - 1) / 2;
  for (std::uint32_t y = 0; y < kGlowSide; ++y) {
    for (std::uint32_t x = 0; x < kGlowSide; ++x) {
      const float dx = float(x) - middle, dy = float(y) - middle;
      // Falls linearly from 1 at the middle to 0 at 31.5 pixels out, clamped at 0 so the corners
      // stay dark.
      const float fall = std::max(1 - std::hypot(dx, dy) / middle, 0.0f);
      // The absolute cosine of twice the angle, raised to the 8th power, peaks along the four axes
      // and is zero on the diagonals, giving four faint rays.
      const float rays = 0.15f * std::pow(std::abs(std::cos(2 * std::atan2(dy, dx))), 8.0f);
      // Halfway out along an axis, fall is 0.5, so glow is 0.25 + 0.075 = 0.325, a level of 82; at
      // the middle the sum passes 1 and is capped.
      const float glow = std::min(fall * fall + rays * fall, 1.0f);
      const auto level = std::uint8_t(255 * glow);
      // The first byte gets the smallest scale, as the blue byte does in DemoTerrain's grass tint,
      // which keeps the glow warm.
      image.pixels.insert(image.pixels.end(), {std::uint8_t(level * 0.55f), std::uint8_t(level * 0.8f), level, 255});
    }
  }
  return image;
}

bool AddGlowResources(ResourceDatabase& resources, const fs::path& dataFolder) {
  MaterialResource* glow = AddTexturedMaterial(resources, dataFolder, "Glow", MakeGlowImage());
  if (glow == nullptr) return false;
  SetMaterialType(glow, kMaterialAdd);
  SetMaterialFog(glow, false);
  return true;
}

}  // namespace

void AddDemoFlare(SceneDescription& scene, const std::string& lampName) {
  scene.addResources = [add = scene.addResources](ResourceDatabase& resources, const fs::path& dataFolder) {
    return add(resources, dataFolder) && AddGlowResources(resources, dataFolder);
  };
  scene.buildObjects = [build = scene.buildObjects, lampName](Object& root) {
    build(root);
    if (Object* lamp = root.FindChildByName(lampName, kClassLight)) {
      AddPlaced(*lamp, kClassLightFlare, "Glare",
                "this.SetLightFlareMaterial(GlowMat); this.SetLightFlareSize(0.4); "
                "this.SetLightFlareFadeStartDistance(12); this.SetLightFlareFadeDistance(30); "
                "this.SetLightFlareHideFadeTime(0.5);");
    }
  };
}

}  // namespace tge

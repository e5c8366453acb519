#include "tools/HorseWriter.h"

#include <array>
#include <span>

#include "tools/BoxSkinWriter.h"
#include "tools/FigureWriter.h"
#include "tools/GameResources.h"

namespace tge {
namespace {

constexpr const char* kHorseSkin = "HorseSkin";
constexpr const char* kHorsePrefix = "Horse_";

// The horse's limbs: its neck and head on "Neck 1".
constexpr std::array<BoxLimb, 8> kHorseLimbs = {{
    {"Spine 2", 1, {0, 1.15f, 0}, {0.7f, 0.7f, 1.1f}, {0, 0, -0.55f}, 0.0f},
    {"Spine 3", 2, {0, 1.15f, 0}, {0.7f, 0.7f, 1.1f}, {0, 0, 0.55f}, 0.0f},
    {"Neck 1", 3, {0, 1.4f, 1.0f}, {0.35f, 0.45f, 1.0f}, {0, 0.35f, 0.4f}, 0.15f},
    {"LegFL", 4, {-0.22f, 0.9f, 0.85f}, {0.18f, 0.9f, 0.18f}, {0, -0.45f, 0}, 0.5f},
    {"LegFR", 5, {0.22f, 0.9f, 0.85f}, {0.18f, 0.9f, 0.18f}, {0, -0.45f, 0}, -0.5f},
    {"LegRL", 6, {-0.22f, 0.9f, -0.85f}, {0.18f, 0.9f, 0.18f}, {0, -0.45f, 0}, -0.5f},
    {"LegRR", 7, {0.22f, 0.9f, -0.85f}, {0.18f, 0.9f, 0.18f}, {0, -0.45f, 0}, 0.5f},
    {"Tail", 8, {0, 1.4f, -1.1f}, {0.12f, 0.6f, 0.12f}, {0, -0.3f, -0.05f}, 0.3f},
}};

// What the horse plays, by the names it asks for; backing carries it back
// (2 units a second). The first one sets the skin's prefix.
constexpr NamedLimbMotion kHorseMotions[] = {
    {"NoRider_Idle", {2.0f, 0.05f, 0.02f}},
    {"Idle", {2.0f, 0.05f, 0.02f}},
    {"Walk", {1.2f, 0.5f, 0.03f, {0, 0, 1.8f}}},
    {"Trot", {0.8f, 0.8f, 0.06f, {0, 0, 2.8f}}},
    {"Canter", {0.7f, 1.0f, 0.1f, {0, 0, 4.2f}}},
    {"Gallop", {0.5f, 1.2f, 0.12f, {0, 0, 4.5f}}},
    // Backing up, about as fast as a walk, is plain to see: no standstill.
    {"Reverse", {1.2f, 0.6f, 0.04f, {0, 0, -2.4f}}},
    // The leap tucks the legs and lifts the body well off the ground on top
    // of the engine's own lift; the rear stands the horse on its hind legs
    // (the bob keeps their hooves on the ground) and folds the forelegs.
    {"Jump", {1.0f, 1.2f, 1.1f, {0, 0, 6.0f}, false, true}},
    {"Mount", {1.0f, 0.1f, 0.02f}},
    {"MountRight", {1.0f, 0.1f, 0.02f}},
    {"Dismount", {1.0f, 0.1f, 0.02f}},
    {"DismountRight", {1.0f, 0.1f, 0.02f}},
    {"Rearing", {1.6f, 1.4f, 0.76f, {}, false, true, 0.7f}},
    {"Break", {1.0f, 0.6f, 0.05f}},
    {"Kick", {0.8f, 1.0f, 0.1f}},
};

// What the rider plays on the horse, seated, by the names the horse and
// the mount pass it ("Horse" and the horse's own), and the step it takes
// once down. Riding moves the rider's skin by its root, so these keep it in
// place.
constexpr NamedLimbMotion kRiderMotions[] = {
    {"HorseIdle", {2.0f, 0.05f, 0.02f, {}, true}},
    {"HorseWalk", {1.2f, 0.15f, 0.04f, {}, true}},
    {"HorseTrot", {0.8f, 0.2f, 0.08f, {}, true}},
    {"HorseCanter", {0.7f, 0.25f, 0.1f, {}, true}},
    {"HorseGallop", {0.5f, 0.3f, 0.12f, {}, true}},
    {"HorseReverse", {1.2f, 0.1f, 0.03f, {}, true}},
    {"HorseJump", {1.0f, 0.3f, 1.1f, {}, true}},
    {"HorseRearing", {1.6f, 0.3f, 0.64f, {}, true, false, 0.7f}},
    {"HorseBreak", {1.0f, 0.2f, 0.05f, {}, true}},
    {"HorseKick", {0.8f, 0.2f, 0.1f, {}, true}},
    {"HorseMount", {1.0f, 0.3f, 0.1f, {}, true}},
    {"HorseMountRight", {1.0f, 0.3f, 0.1f, {}, true}},
    {"HorseDismount", {1.0f, 0.3f, 0.1f, {}, true}},
    {"StepInPlace", {0.5f, 0.3f, 0.02f}},
};

// The names a skin mesh plays, in the order given.
std::vector<std::string> MotionNames(const std::string& prefix, std::span<const NamedLimbMotion> motions) {
  std::vector<std::string> names;
  for (const NamedLimbMotion& named : motions) names.push_back(prefix + named.name);
  return names;
}

}  // namespace

bool AddHorseResources(ResourceDatabase& resources, const std::filesystem::path& dataFolder) {
  MaterialResource& coat = AddMaterial(resources, "HorseCoat", {0.45f, 0.28f, 0.15f, 1});
  const BoxSkinDescription horse{"HorseMesh", kHorseSkin, &coat, 2.5f, {{-1, 0, -1.8f}, {1, 2.3f, 2.0f}}};
  return AddBoxSkin(resources, dataFolder, horse, kHorseLimbs) &&
         AddLimbAnimations(resources, dataFolder, kHorseLimbs, kHorsePrefix, kHorseMotions) &&
         AddLimbAnimations(resources, dataFolder, FigureLimbs(), "", kRiderMotions);
}

void DressHorseSkin(Object& skin) {
  const std::vector<std::string> names = MotionNames(kHorsePrefix, kHorseMotions);
  std::vector<const char*> pointers;
  for (const std::string& name : names) pointers.push_back(name.c_str());
  DressBoxSkin(skin, kHorseSkin, kHorseLimbs, pointers);
}

std::vector<std::string> RiderAnimations() { return MotionNames("", kRiderMotions); }

}  // namespace tge

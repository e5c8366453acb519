/*
 * Writes the figure's box-skinned mesh, skin and limb animations as resources, then gives
 * characters and plain objects a skin mesh that plays them. AddFigureResources has to run while
 * the library is built, because DressFigureSkin and DressCharacter refer to the skin and
 * animations it registers by name. DressCharacter picks a gait row by the character's class id and
 * gathers that row's three animations plus any extra names. It then reuses or creates the child
 * skin mesh and dresses it. Where the row has a property prefix, it also scripts the animation
 * names onto the character.
 */
#include "tools/FigureWriter.h"

#include <array>
#include <iterator>
#include <vector>

#include "core/registry/ClassIds.h"
#include "core/object/Object.h"
#include "tools/BoxSkinWriter.h"
#include "tools/GameResources.h"
#include "tools/SceneWriter.h"

namespace tge {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFigureMesh = "FigureMesh";
constexpr const char* kFigureSkin = "FigureSkin";
constexpr const char* kFigureMaterial = "FigureMat";
constexpr float kWalkSeconds = 1.2f;
constexpr float kIdleSeconds = 2.0f;
constexpr float kStandSeconds = 0.5f;
constexpr float kSprintSeconds = 0.8f;
// Units a second the root moves in the walking and running animations.
constexpr float kStrideSpeed = 1.2f;
constexpr float kSprintSpeed = 3.0f;

// Six limbs with ids 1 to 6 in order; FigureLimbs hands out this same table, so animations made
// elsewhere match the skeleton.
constexpr std::array<BoxLimb, 6> kLimbs = {{
    {"Body", 1, {0, 1.1f, 0}, {0.6f, 0.8f, 0.3f}, {0, 0.4f, 0}, 0.0f},
    {"Head", 2, {0, 1.95f, 0}, {0.35f, 0.35f, 0.35f}, {0, 0.2f, 0}, 0.0f},
    {"ArmL", 3, {-0.42f, 1.85f, 0}, {0.18f, 0.75f, 0.18f}, {0, -0.35f, 0}, 0.7f, -0.5f},
    {"ArmR", 4, {0.42f, 1.85f, 0}, {0.18f, 0.75f, 0.18f}, {0, -0.35f, 0}, -0.7f, -0.5f},
    {"LegL", 5, {-0.17f, 1.1f, 0}, {0.22f, 1.05f, 0.22f}, {0, -0.52f, 0}, -0.6f, -1.4f},
    {"LegR", 6, {0.17f, 1.1f, 0}, {0.22f, 1.05f, 0.22f}, {0, -0.52f, 0}, 0.6f, -1.4f},
}};

constexpr LimbMotion kStand{kStandSeconds, 0.05f, 0.01f};
// The root offset over one cycle is duration times speed, 1.2 × 1.2 = 1.44 units along +z, so the
// looping animation moves the root at kStrideSpeed.
constexpr LimbMotion kStride{kWalkSeconds, 1.0f, 0.08f, {0, 0, kWalkSeconds * kStrideSpeed}};
constexpr LimbMotion kSprint{kSprintSeconds, 1.4f, 0.12f, {0, 0, kSprintSeconds * kSprintSpeed}};

// The idle, walk and run each character type plays, and the prefix of the
// properties that name them on it (none: the type plays fixed names, or
// takes no names); the last entry serves every other type.
struct CharacterGaits {
  int classId;
  const char* property;
  std::array<const char*, 3> animations;
};
// GaitsOf scans in order and falls back to the last row, so the kClassObject row must stay last.
constexpr CharacterGaits kGaits[] = {
    {kClassPlayerTP, "PlayerTP", {kFigureStand, kFigureStride, kFigureSprint}},
    {kClassAIPlayer, "AIPlayer", {kFigureStand, kFigureStride, kFigureSprint}},
    {kClassAIPlayerFPS, nullptr, {"N_Neutral", "N_Forward", "R_Forward"}},
    {kClassObject, nullptr, {kFigureStand, kFigureStride, kFigureSprint}},
};

const CharacterGaits& GaitsOf(const Object& character) {
  for (const CharacterGaits& gaits : kGaits) {
    if (gaits.classId == character.GetClassId()) return gaits;
  }
  // No class id matched: the last row, with the figure's own names and a null prefix, so nothing
  // is scripted.
  return kGaits[std::size(kGaits) - 1];
}

// The character's names for its idle, walk and run.
void NameGaits(Object& character, const CharacterGaits& gaits) {
  // A null prefix means the type plays fixed names, so no script runs.
  if (gaits.property == nullptr) return;
  static constexpr const char* kSlots[] = {"Idle", "Walk", "Run"};
  std::string script;
  for (std::size_t gait = 0; gait < gaits.animations.size(); ++gait) {
    // Slot gait pairs kSlots[gait] with animations[gait], so each row must list idle, walk and run
    // in that order; for PlayerTP the first call is SetPlayerTPIdleAnimation.
    script += std::string("this.Set") + gaits.property + kSlots[gait] + "Animation(" + gaits.animations[gait] + "); ";
  }
  RunScript(character, script);
}

}  // namespace

bool AddFigureResources(ResourceDatabase& resources, const fs::path& dataFolder) {
  MaterialResource& material = AddMaterial(resources, kFigureMaterial, {0.85f, 0.55f, 0.3f, 1});
  const BoxSkinDescription figure{kFigureMesh, kFigureSkin, &material, 2.5f, {{-1, 0, -1}, {1, 2.5f, 1}}};
  // Idle and Walk carry no root offset and serve a standalone figure; the other six reuse kStand,
  // kStride and kSprint, so the AIPlayerFPS names play the same motion as the PlayerTP ones.
  const NamedLimbMotion animations[] = {
      {"Idle", {kIdleSeconds, 0.1f, 0.03f}},
      {"Walk", {kWalkSeconds, 1.0f, 0.08f}},
      {kFigureStand, kStand},
      {kFigureStride, kStride},
      {kFigureSprint, kSprint},
      {"N_Neutral", kStand},
      {"N_Forward", kStride},
      {"R_Forward", kSprint},
  };
  // The && short-circuits, so animations are not written if the box skin fails, and the result is
  // false with whatever error that call set.
  return AddBoxSkin(resources, dataFolder, figure, kLimbs) &&
         AddLimbAnimations(resources, dataFolder, kLimbs, "", animations);
}

std::span<const BoxLimb> FigureLimbs() { return kLimbs; }

void DressFigureSkin(Object& skin, std::span<const char* const> animations) {
  DressBoxSkin(skin, kFigureSkin, kLimbs, animations);
}

Object& AddFigureSkin(Object& parent, std::initializer_list<const char*> animations) {
  Object& figure = AddPlaced(parent, kClassSkinMesh, "Figure", "");
  // The initializer_list's storage is viewed as a span; it lives until AddFigureSkin returns,
  // which covers the call.
  DressFigureSkin(figure, {animations.begin(), animations.size()});
  return figure;
}

Object& DressCharacter(Object& character, std::span<const std::string> moreAnimations) {
  const CharacterGaits& gaits = GaitsOf(character);
  // Copies the row's three names so extras can follow; pointers into moreAnimations stay valid
  // while its strings live, which covers DressFigureSkin.
  std::vector<const char*> animations(gaits.animations.begin(), gaits.animations.end());
  for (const std::string& name : moreAnimations) animations.push_back(name.c_str());
  // Reuses an existing skin mesh child, so a second call dresses the same one rather than adding
  // another.
  Object* skin = character.FindChildByClass(kClassSkinMesh);
  if (skin == nullptr) skin = &AddPlaced(character, kClassSkinMesh, "Figure", "");
  DressFigureSkin(*skin, animations);
  NameGaits(character, gaits);
  return *skin;
}

}  // namespace tge

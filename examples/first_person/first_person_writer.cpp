// first_person_writer STAGING_DIR: writes a small first-person game into
// STAGING_DIR/Data with the engine's own writers. A walled room lit by a
// lamp, a player walked by the keyboard and turned by the mouse, a glowing
// pad on the floor that opens a door in the far wall with a creak when the
// player steps onto it, a crate that falls from above and comes to rest,
// and a title window with Start and Quit. Pack STAGING_DIR with tge_pack
// and start tarnwick beside the archive and init.txt.
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "core/registry/ClassIds.h"
#include "core/object/Object.h"
#include "core/registry/ObjectFactory.h"
#include "tools/GameResources.h"
#include "tools/SceneWriter.h"
#include "tools/TitleMenuWriter.h"

namespace {

using namespace tge;

// The room: a floor whose top is at height 0, four walls 3 high, and in the
// far wall (z = 6) a doorway 1.2 wide and 2.2 high. Each box is a mesh of
// its own size and, with the floor's and walls' collision bit 1, solid to
// the player and the crate.
struct Box {
  const char* name;
  Vector3 centre;
  Vector3 size;
  const char* material;
};
constexpr Box kBoxes[] = {
    {"Floor", {0, -0.1f, 0}, {12, 0.2f, 12}, "Tiles"},
    {"WallBack", {0, 1.5f, -6}, {12, 3, 0.4f}, "Plaster"},
    {"WallLeft", {-6, 1.5f, 0}, {0.4f, 3, 12}, "Plaster"},
    {"WallRight", {6, 1.5f, 0}, {0.4f, 3, 12}, "Plaster"},
    {"WallFarLeft", {-3.3f, 1.5f, 6}, {5.4f, 3, 0.4f}, "Plaster"},
    {"WallFarRight", {3.3f, 1.5f, 6}, {5.4f, 3, 0.4f}, "Plaster"},
    {"WallOverDoor", {0, 2.6f, 6}, {1.2f, 0.8f, 0.4f}, "Plaster"},
};
// The doorway leads nowhere: just outside it stands a fence, collision
// geometry with no mesh, that keeps the player in the room while the sky
// still shows through. A level whose floor ends needs such bounds (or a fall
// that brings the player back), else a player who walks on falls for good.
constexpr Vector3 kFenceCentre{0, 1.1f, 6.4f};
constexpr Vector3 kFenceSize{1.2f, 2.2f, 0.2f};
constexpr Vector3 kLeafSize{1.2f, 2.2f, 0.1f};
constexpr Vector3 kPadSize{1.6f, 0.04f, 1.6f};
constexpr Vector3 kCrateSize{1, 1, 1};

std::string Triple(const Vector3& v) {
  return std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z);
}

// A solid box's placement and collision geometry, solid to the player and
// the crate (collision bit 1).
std::string SolidBox(const Vector3& centre, const Vector3& size) {
  return "this.SetPosition(" + Triple(centre) + "); this.AddGeometry(); this.SetGeometryType(1); "
         "this.SetGeometryDimension(" + Triple(size) + "); this.SetGeometryCollisionBits(1); "
         "this.SetGeometryCategoryBits(0);";
}

// A floor of light and dark tiles, four to a texture.
image::Image MakeTiles() {
  image::Image image;
  image.width = image.height = 64;
  for (std::uint32_t y = 0; y < 64; ++y) {
    for (std::uint32_t x = 0; x < 64; ++x) {
      const std::uint8_t level = ((x / 32 + y / 32) % 2 == 0) ? 200 : 150;
      image.pixels.insert(image.pixels.end(), {level, level, level, 255});
    }
  }
  return image;
}

// A creak: a rasping tone whose pitch wobbles, fading over 0.6 seconds.
std::vector<float> MakeCreak() {
  std::vector<float> samples(kSoundRate * 6 / 10);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const float t = float(i) / kSoundRate;
    const float pitch = 160 + 50 * std::sin(2 * std::numbers::pi_v<float> * 5 * t);
    const float phase = std::fmod(pitch * t, 1.0f);
    samples[i] = 0.5f * (2 * phase - 1) * (1 - t / 0.6f);
  }
  return samples;
}

bool AddResources(ResourceDatabase& resources, const std::filesystem::path& dataFolder) {
  TextureResource* tiles = AddTexture(resources, dataFolder, "TilesTex", MakeTiles());
  MaterialResource* crate = AddTexturedMaterial(resources, dataFolder, "Crate", MakeCrateImage(64));
  if (tiles == nullptr || crate == nullptr) return false;
  AddMaterial(resources, "Tiles", {1, 1, 1, 1}, tiles);
  AddMaterial(resources, "Plaster", {0.85f, 0.8f, 0.7f, 1});
  MaterialResource& wood = AddMaterial(resources, "Wood", {0.55f, 0.3f, 0.15f, 1});
  MaterialResource& glow = AddMaterial(resources, "Glow", {0.2f, 0.9f, 0.3f, 1});
  glow.colors.emissive = {0.1f, 0.5f, 0.15f, 1};
  for (const Box& box : kBoxes) {
    auto* material = static_cast<MaterialResource*>(resources.LookupResource(box.material, kMaterialResource));
    if (AddTexturedBox(resources, dataFolder, box.name, box.size, material) == nullptr) return false;
  }
  return AddTexturedBox(resources, dataFolder, "Leaf", kLeafSize, &wood) != nullptr &&
         AddTexturedBox(resources, dataFolder, "PadMesh", kPadSize, &glow) != nullptr &&
         AddTexturedBox(resources, dataFolder, "CrateMesh", kCrateSize, crate) != nullptr &&
         AddSound(resources, dataFolder, "Door_Open", MakeCreak()) != nullptr &&
         AddMenuSkin(resources, dataFolder);
}

// The door turns its leaf "Door1" (made by SetDoorType(1)) about the hinge
// on the doorway's left edge; the leaf's mesh hangs half a width to its
// right. Its speaker plays the sound named "<prefix>_Open" as it opens.
void AddDoor(Object& room) {
  Object& door = AddPlaced(room, kClassDoor, "Door",
                           "this.SetPosition(0, 0, 6); this.SetDoorType(1); this.SetDoorOpenTime(1); "
                           "this.SetDoorOpenAngle(1.6);");
  Object& hinge = *door.FindChildByName("Door1");
  RunScript(hinge, "this.SetPosition(-0.6, 0, 0);");
  AddPlaced(hinge, kClassMesh, "Leaf", "this.SetPosition(0.6, 1.1, 0); this.AddMesh(Leaf);");
  RunScript(*door.FindChildByName("DoorSpeaker"), "this.SetSoundHasNamePrefix(1); this.AddSound(Door_Open);");
}

void BuildRoom(Object& world) {
  RunScript(world, "this.SetWorldEnablePhysics(1);");
  Object& room = AddPlaced(world, kClassSpace, "Room",
                           "this.SetSpaceBoxMin(-20, -20, -20); this.SetSpaceBoxMax(20, 20, 20);");
  AddPlaced(room, kClassEnvironment, "Air",
            "this.SetEnvironmentFogColor(0.45, 0.65, 0.95, 1); this.SetEnvironmentFogNear(30); "
            "this.SetEnvironmentFogFar(60); this.SetEnvironmentFogEnable(1);");
  AddPlaced(room, kClassLight, "Sun",
            "this.SetLightType(0); this.SetRotationX(0.9); this.SetRotationY(0.5); this.SetLightColor(0.7, 0.7, 0.65, 1); "
            "this.SetLightAmbient(0.35, 0.35, 0.4, 1);");
  AddPlaced(room, kClassLight, "Lamp",
            "this.SetLightType(1); this.SetPosition(0, 2.6, 0); this.SetLightColor(1, 0.85, 0.6, 1); "
            "this.SetLightRadius(9); this.SetLightFalloff0(1); this.SetLightFalloff1(0.2);");
  for (const Box& box : kBoxes) {
    AddPlaced(room, kClassMesh, box.name, "this.AddMesh(" + std::string(box.name) + "); " + SolidBox(box.centre, box.size));
  }
  AddPlaced(room, kClassObject, "Fence", SolidBox(kFenceCentre, kFenceSize));
  AddDoor(room);
  // The pad: a glowing slab and a Trigger just above it. InitializeNewObject
  // gives the Trigger its sensor (a sphere that meets the player) and an
  // empty OnTriggerEnter record, which SetScriptText fills.
  AddPlaced(room, kClassMesh, "PadSlab", "this.SetPosition(0, 0.02, 0); this.AddMesh(PadMesh);");
  Object& pad = AddPlaced(room, kClassTrigger, "Pad",
                          "this.InitializeNewObject(); this.SetPosition(0, 0.8, 0); this.SetTriggerRadius(0.8);");
  SetScriptText(pad, "OnTriggerEnter", "parent/Door.DoorOpen();");
  // A loose crate: InitializeNewObject makes it a body with a unit box.
  AddPlaced(room, kClassSimObject, "Crate",
            "this.InitializeNewObject(); this.SetPosition(2.5, 5, 2.5); this.SetRotationY(0.5); "
            "this.SetGeometryDimension(" + Triple(kCrateSize) + "); this.SetSimObjectMesh(CrateMesh);");
  // The player: InitializeNewObject gives it its body, its camera and its
  // hands. It faces along +z, towards the pad and the door.
  AddPlaced(room, kClassPlayerFPS, "Player", "this.InitializeNewObject(); this.SetPosition(0, 0.2, -4);");
}

// The title stands over the room; the player stays still while it shows.
void BuildTitle(Object& world) {
  AddTitleMenu(world,
               {"First Person", "0.5, 0.2, 0.1, 1", "this/Room/Player.SetActive(0);", "parent/parent/Room/Player.SetActive(1);"});
}

}  // namespace

int main(int argc, char** argv) {
  const auto build = [](Object& engine) {
    Object& world = *CreateObject(kClassWorld, nullptr, engine, "Game");
    BuildRoom(world);
    BuildTitle(world);
  };
  return RunSceneWriter(argc, argv, "first_person_writer", &AddResources, {{"Global.sac", build}});
}

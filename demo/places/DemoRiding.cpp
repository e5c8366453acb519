#include "demo/places/DemoRiding.h"

#include <string>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/object/Object.h"
#include "core/registry/ObjectFactory.h"
#include "tools/FigureWriter.h"
#include "tools/HorseWriter.h"
#include "tools/SceneWriter.h"

namespace tge {
namespace {

namespace fs = std::filesystem;

// The keys: input 255 + the set-1 code of T and of E.
constexpr int kKeyT = 255 + 0x14;
constexpr int kKeyE = 255 + 0x12;

// Behind the walk's start and left of the chase's wall, out of the stage
// camera's view, facing along the open ground between them and the slab's
// far edge (some 29 units to gallop and leap in, clear of the launcher's
// stack ahead of the stage); the rider starts behind the horse's right
// flank, out of its reach, facing the way the horse does.
constexpr const char* kHorseAt = "this.SetPosition(-10, 0.1, -11); this.SetRotationY(1.5708);";
// The horse's body weighs 0.8 (its capsule's volume times a density of a
// tenth of this value): the jump's upward impulse of 3 lifts it about 0.7.
constexpr const char* kHorseWeight = "this.SetGeometryList(0); this.SetGeometryMass(4);";
constexpr const char* kRiderAt = "this.SetPosition(-14, 0.1, -12.5); this.SetRotationY(1.5708);";
// The rider's capsule alone carries this category bit (7 is the
// characters' own), which the horse's reach meets: E mounts only within
// it.
constexpr const char* kRiderCategory = "this.SetGeometryList(0); this.SetGeometryCategoryBits(8199);";
constexpr const char* kReachSetUp =
    "this.SetPosition(0, 1, 0); this.SetTriggerRadius(3); this.SetGeometryCollisionBits(8192);";
// The rider's camera looks at its neck from behind and above, far enough
// back that the whole figure shows, over the horse once it rides; a follow
// camera with a target starts behind it.
constexpr const char* kChest = "this.SetPosition(0, 2.0, 0);";
constexpr const char* kRiderCamera =
    "this.SetCameraPositionYOffset(0.8); this.SetCameraPositionDistance(6); "
    "this.SetCameraTarget(parent/CameraTarget);";
// The characters' skins stand on their feet: the body's capsule reaches
// 0.1 below the character's origin.
constexpr const char* kSkinOnFeet = "this.SetPosition(0, -0.1, 0);";
// The seated figure's hips (1.1 up its skin) on the horse's back.
constexpr const char* kSeat = "this.SetPosition(0, 0.35, -0.1);";

// A character made with the editor's default children, its skin mesh on
// its feet, in the global list where the menus find it.
Object& AddCharacter(Object& parent, int classId, const char* name, const char* placement) {
  Object& character = AddPlaced(parent, classId, name, "");
  character.ExecuteCommand(kCommandInitializeNewObject, nullptr);
  RunScript(character, std::string(placement) + " this.SetGlobalScriptAccess(1);");
  RunScript(*character.FindChildByClass(kClassSkinMesh), kSkinOnFeet);
  return character;
}

// A trigger on the horse marks with its child "Near" whether the rider on
// foot stands within reach (a rider on the horse has no body to meet it).
void AddMountReach(Object& horse) {
  Object& reach = AddPlaced(horse, kClassTrigger, "MountReach", "");
  reach.ExecuteCommand(kCommandInitializeNewObject, nullptr);
  RunScript(reach, kReachSetUp);
  AddPlaced(reach, kClassObject, "Near", "").SetActive(false);
  SetScriptText(reach, "OnTriggerEnter", "this/Near.SetActive(1);");
  AddScript(reach, "OnTriggerExit", "this/Near.SetActive(0);");
}

void AddHorse(Object& ride) {
  Object& horse = AddCharacter(ride, kClassHorse, "Horse", kHorseAt);
  DressHorseSkin(*horse.FindChildByClass(kClassSkinMesh));
  RunScript(horse, kHorseWeight);
  RunScript(*horse.FindChildByName("PlayerPosition"), kSeat);
  AddMountReach(horse);
}

// The rider walks on the figure's root-moving walk and run.
void AddRider(Object& ride) {
  Object& rider = AddCharacter(ride, kClassPlayerTP, "Rider", kRiderAt);
  DressCharacter(rider, RiderAnimations());
  RunScript(rider, kRiderCategory);
  RunScript(*rider.FindChildByName("CameraTarget"), kChest);
  RunScript(*rider.FindChildByClass(kClassCamera), kRiderCamera);
}

void AddKey(Object& keys, const char* name, int id, const std::string& script) {
  RunScript(keys, std::string("this.AddInputEvent(") + name + "); this.SetInputEventID(" + std::to_string(id) +
                      "); this.SetInputEventName(OnInput" + name + ");");
  AddScript(keys, std::string("OnInput") + name, script);
}

// Under a menu the rider on foot stands and its camera stays; the horse,
// which reads the keys itself while ridden, is held to a standstill and
// may not jump. Both are found by their global names wherever they are:
// waiting, on the stage (the copies T makes), or the rider on the horse.
constexpr const char* kPauseRiding =
    "global/Rider.SetPlayerTPPauseMovement(1); global/Rider.SetPlayerTPPauseCamera(1); "
    "global/Horse.SetHorseCurrentMaxSpeed(0); global/Horse.SetHorseJumpEnable(0);";
constexpr const char* kResumeRiding =
    "global/Rider.SetPlayerTPPauseMovement(0); global/Rider.SetPlayerTPPauseCamera(0); "
    "global/Horse.SetHorseCurrentMaxSpeed(global/Horse.GetHorseMaxSpeed()); global/Horse.SetHorseJumpEnable(1);";

// Both wait in the inactive "Ride" until the first T copies them onto the
// stage: a body in the World's physics changes how every other one steps,
// so the stage runs as before until the ride starts. A rider that gets off
// goes back into its Space, the stage. Every T takes the view for them
// (from the walk, say, which the World's "LeaveView" puts aside); the
// stage's "RideShown" marks that they have it, and the game resumes them
// under it alone. The first T adds E, so that no key names what is not
// there: E finds the rider by its global name, and mounts only while the
// ride has the view and the rider stands within the horse's reach (riding,
// it does nothing).
void BuildRiding(Object& world, Object& stage) {
  Object& ride = AddPlaced(stage, kClassObject, "Ride", "this.SetPosition(0, 0, 0);");
  ride.SetActive(false);
  AddHorse(ride);
  AddRider(ride);
  AddPlaced(stage, kClassObject, "RideShown", "").SetActive(false);
  Object& keys = *CreateObject(kClassInput, nullptr, stage, "RideKeys");
  AddKey(keys, "Ride", kKeyT,
         "parent/Ride/Horse.Copy(parent); parent/Ride/Rider.Copy(parent); parent/Ride.Delete(); "
         "this.SetInputEventList(0); this.SetInputEventName(OnInputRideView); "
         "this.AddInputEvent(Mount); this.SetInputEventID(" + std::to_string(kKeyE) +
             "); this.SetInputEventName(OnInputMount); this.RunScript(OnInputRideView);");
  AddScript(keys, "OnInputRideView",
            std::string("parent/parent.RunScript(LeaveView); parent/RideShown.SetActive(1); "
                        "global/Rider/Camera.SetCameraActive(); ") + kResumeRiding);
  AddScript(keys, "OnInputMount", "if ( parent/RideShown.GetActive() ) { this.RunScript(MountInReach); }");
  AddScript(keys, "MountInReach",
            "if ( parent/Horse/MountReach/Near.GetActive() ) { global/Rider.PlayerTPEnterTransport(global/Horse); }");
  AppendToScript(world, "ShowTitle", kPauseRiding);
  AppendToScript(world, "Play", std::string("if ( this/Stage/RideShown.GetActive() ) { ") + kResumeRiding + " }");
  AppendToScript(world, "LeaveView", std::string(kPauseRiding) + " this/Stage/RideShown.SetActive(0);");
}

}  // namespace

void AddDemoRiding(SceneDescription& scene, const std::string& worldName) {
  scene.addResources = [resources = scene.addResources](ResourceDatabase& database, const fs::path& dataFolder) {
    return resources(database, dataFolder) && AddHorseResources(database, dataFolder);
  };
  scene.buildObjects = [build = scene.buildObjects, worldName](Object& root) {
    build(root);
    Object* world = root.FindChildByName(worldName, kClassWorld);
    if (Object* stage = world != nullptr ? world->FindChildByName("Stage", kClassSpace) : nullptr) {
      BuildRiding(*world, *stage);
    }
  };
}

}  // namespace tge

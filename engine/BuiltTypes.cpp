/*
 * Lists every built-in type as a class id paired with the function that registers its commands,
 * all in one constexpr array. Most entries come from Table, which instantiates RegisterTableType
 * for the class, its id and its Describe function. The other entries name a hand-written
 * registration function directly. A static_assert checks at compile time that the ids strictly
 * increase, so the list stays sorted with no id twice. GetBuiltTypes exposes the array read-only,
 * and RegisterBuiltTypes calls each entry's registration in array order; the engine's constructor
 * runs it after the base and engine commands are registered.
 */
#include "engine/BuiltTypes.h"

#include <algorithm>
#include <iterator>

#include "core/registry/ClassIds.h"
#include "core/registry/TypeRegistration.h"
#include "core/world/File.h"
#include "core/world/World.h"
#include "core/commands/InterfaceTypeRegistration.h"
#include "core/script/Data.h"
#include "core/script/Timer.h"
#include "objects/gameplay/characters/AIPlayer.h"
#include "objects/gameplay/characters/AIPlayerFPS.h"
#include "objects/gameplay/characters/Footstep.h"
#include "objects/gameplay/characters/Horse.h"
#include "objects/gameplay/characters/Inventory.h"
#include "objects/gameplay/characters/PlayerFPS.h"
#include "objects/gameplay/characters/PlayerRadar.h"
#include "objects/gameplay/characters/PlayerTP.h"
#include "objects/gameplay/characters/SpawnPoint.h"
#include "objects/gameplay/navigation/VisionGraph.h"
#include "objects/gameplay/props/Door.h"
#include "objects/gameplay/props/JointBall.h"
#include "objects/gameplay/props/JointHinge.h"
#include "objects/gameplay/props/JointHinge2.h"
#include "objects/gameplay/props/JointSlider.h"
#include "objects/gameplay/props/JointUniversal.h"
#include "objects/gameplay/props/LookAt.h"
#include "objects/gameplay/props/PhysicsMagnet.h"
#include "objects/gameplay/props/SimJoint.h"
#include "objects/gameplay/props/SimObject.h"
#include "objects/gameplay/props/Trigger.h"
#include "objects/gameplay/props/ViewTrigger.h"
#include "objects/gameplay/vehicles/Vehicle.h"
#include "objects/gameplay/vehicles/Wheel.h"
#include "objects/gameplay/weapons/Ammunition.h"
#include "objects/gameplay/weapons/AmmunitionPool.h"
#include "objects/gameplay/weapons/Weapon.h"
#include "objects/gameplay/world/ObjectPool.h"
#include "objects/gameplay/world/SaveGame.h"
#include "objects/gameplay/world/Space.h"
#include "objects/gameplay/world/TerrainSector.h"
#include "objects/scene/Camera.h"
#include "objects/scene/Environment.h"
#include "objects/scene/FilmGrain.h"
#include "objects/scene/Light.h"
#include "objects/scene/LightFlare.h"
#include "objects/scene/Mesh.h"
#include "objects/scene/ScreenAnchor.h"
#include "objects/scene/Sky.h"
#include "objects/scene/Terrain.h"
#include "objects/scene/animation/Animation.h"
#include "objects/scene/animation/Bone.h"
#include "objects/scene/animation/MorphMesh.h"
#include "objects/scene/animation/MotionLayers.h"
#include "objects/scene/animation/NodeAnimation.h"
#include "objects/scene/animation/SkinMesh.h"
#include "objects/scene/animation/Spline.h"
#include "objects/scene/animation/SplineObject.h"
#include "objects/scene/effects/Collector.h"
#include "objects/scene/effects/Dev2.h"
#include "objects/scene/effects/Dev3.h"
#include "objects/scene/effects/HitEffect.h"
#include "objects/scene/effects/LEEmitter.h"
#include "objects/scene/effects/ParticleSystem.h"
#include "objects/scene/effects/ProjectTexture.h"
#include "objects/scene/effects/Trail.h"
#include "objects/scene/effects/WeatherDetail.h"
#include "objects/ui/InfoText.h"
#include "objects/ui/Input.h"
#include "objects/ui/MovieFMV.h"
#include "objects/ui/sound/Sound.h"
#include "objects/ui/sound/SoundMixer.h"
#include "objects/ui/widgets/Button.h"
#include "objects/ui/widgets/CheckBox.h"
#include "objects/ui/widgets/ListBox.h"
#include "objects/ui/widgets/Slider.h"
#include "objects/ui/widgets/Sprite.h"
#include "objects/ui/widgets/Text.h"
#include "objects/ui/widgets/TextDialog.h"
#include "objects/ui/widgets/TextDialogWindow.h"
#include "objects/ui/widgets/TextInput.h"
#include "objects/ui/widgets/Window.h"

namespace tge {
namespace {

// A type whose registration is its command table, reference text and maker.
template <class T, int ClassId, void (*Describe)()>
constexpr BuiltType Table() {
  // The registration is a pointer to one function instantiation per class, so an entry holds no
  // state and the whole array can be built at compile time. T, ClassId and Describe must agree:
  // nothing here checks that the id belongs to T.
  return {ClassId, &RegisterTableType<T, ClassId, Describe>};
}

// Entries must stay in strictly increasing class id order, or the static_assert below rejects
// them. A new type therefore goes at the position of its id, not at the end. Entries written in
// braces skip Table because their registration is a function of its own.
constexpr BuiltType kBuiltTypes[] = {
    Table<Mesh, kClassMesh, DescribeMesh>(),
    Table<Light, kClassLight, DescribeLight>(),
    Table<Sound, kClassSound, DescribeSound>(),
    Table<Camera, kClassCamera, DescribeCamera>(),
    Table<PhysicsMagnet, kClassPhysicsMagnet, DescribePhysicsMagnet>(),
    Table<Bone, kClassBone, DescribeBone>(),
    Table<Space, kClassSpace, DescribeSpace>(),
    {kClassFile, &RegisterFileCommands},
    Table<SkinMesh, kClassSkinMesh, DescribeSkinMesh>(),
    Table<FilmGrain, kClassFilmGrain, DescribeFilmGrain>(),
    Table<Vehicle, kClassVehicle, DescribeVehicle>(),
    {kClassParticleSystem, &RegisterParticleSystemCommands},
    Table<MotionLayers, kClassMotionLayers, DescribeMotionLayers>(),
    {kClassSpawnPoint, &RegisterSpawnPointCommands},
    {kClassTrigger, &RegisterTriggerCommands},
    Table<JointBall, kClassJointBall, DescribeJointBall>(),
    Table<JointHinge2, kClassJointHinge2, DescribeJointHinge2>(),
    Table<JointUniversal, kClassJointUniversal, DescribeJointUniversal>(),
    Table<JointHinge, kClassJointHinge, DescribeJointHinge>(),
    Table<JointSlider, kClassJointSlider, DescribeJointSlider>(),
    Table<Animation, kClassAnimation, DescribeAnimation>(),
    Table<Weapon, kClassWeapon, DescribeWeapon>(),
    Table<Ammunition, kClassAmmunition, DescribeAmmunition>(),
    Table<ViewTrigger, kClassViewTrigger, DescribeViewTrigger>(),
    Table<Window, kClassWindow, DescribeWindow>(),
    Table<Sprite, kClassSprite, DescribeSprite>(),
    Table<Text, kClassText, DescribeText>(),
    Table<Button, kClassButton, DescribeButton>(),
    Table<Collector, kClassCollector, DescribeCollector>(),
    Table<WeatherDetail, kClassWeatherDetail, DescribeWeatherDetail>(),
    {kClassObjectPool, &RegisterObjectPoolCommands},
    Table<LightFlare, kClassLightFlare, DescribeLightFlare>(),
    Table<Spline, kClassSpline, DescribeSpline>(),
    Table<Wheel, kClassWheel, DescribeWheel>(),
    Table<Dev2, kClassDev2, DescribeDev2>(),
    Table<Door, kClassDoor, DescribeDoor>(),
    Table<SoundMixer, kClassSoundMixer, DescribeSoundMixer>(),
    Table<Footstep, kClassFootstep, DescribeFootstep>(),
    {kClassTimer, &RegisterTimerCommands},
    Table<PlayerFPS, kClassPlayerFPS, DescribePlayerFPS>(),
    Table<AIPlayerFPS, kClassAIPlayerFPS, DescribeAIPlayerFPS>(),
    Table<Inventory, kClassInventory, DescribeInventory>(),
    Table<SimJoint, kClassSimJoint, DescribeSimJoint>(),
    Table<ListBox, kClassListBox, DescribeListBox>(),
    {kClassData, &RegisterDataCommands},
    Table<VisionGraph, kClassVisionGraph, DescribeVisionGraph>(),
    Table<PlayerTP, kClassPlayerTP, DescribePlayerTP>(),
    {kClassVirtualKeyboard, &RegisterVirtualKeyboardType},
    Table<SimObject, kClassSimObject, DescribeSimObject>(),
    Table<Input, kClassInput, DescribeInput>(),
    Table<Dev3, kClassDev3, DescribeDev3>(),
    Table<Sky, kClassSky, DescribeSky>(),
    {kClassAmmunitionPool, &RegisterAmmunitionPoolCommands},
    {kClassWorld, &RegisterWorldCommands},
    {kClassMovieFMV, &RegisterMovieFMVCommands},
    Table<LookAt, kClassLookAt, DescribeLookAt>(),
    Table<AIPlayer, kClassAIPlayer, DescribeAIPlayer>(),
    Table<Terrain, kClassTerrain, DescribeTerrain>(),
    Table<TerrainSector, kClassTerrainSector, DescribeTerrainSector>(),
    Table<LEEmitter, kClassLEEmitter, DescribeLEEmitter>(),
    {kClassInfoText, &RegisterInfoTextCommands},
    Table<TextInput, kClassTextInput, DescribeTextInput>(),
    Table<Slider, kClassSlider, DescribeSlider>(),
    Table<CheckBox, kClassCheckBox, DescribeCheckBox>(),
    Table<HitEffect, kClassHitEffect, DescribeHitEffect>(),
    Table<Trail, kClassTrail, DescribeTrail>(),
    Table<NodeAnimation, kClassNodeAnimation, DescribeNodeAnimation>(),
    Table<MorphMesh, kClassMorphMesh, DescribeMorphMesh>(),
    Table<SaveGame, kClassSaveGame, DescribeSaveGame>(),
    Table<Horse, kClassHorse, DescribeHorse>(),
    Table<Environment, kClassEnvironment, DescribeEnvironment>(),
    {kClassCursor, &RegisterCursorCommands},
    Table<PlayerRadar, kClassPlayerRadar, DescribePlayerRadar>(),
    Table<TextDialog, kClassTextDialog, DescribeTextDialog>(),
    {kClassScreenAnchor, &RegisterScreenAnchor},
    Table<TextDialogWindow, kClassTextDialogWindow, DescribeTextDialogWindow>(),
    Table<ProjectTexture, kClassProjectTexture, DescribeProjectTexture>(),
    Table<SplineObject, kClassSplineObject, DescribeSplineObject>(),
};

constexpr bool InClassIdOrder() {
  // adjacent_find returns the first neighbour pair whose left id is not below the right one, so
  // reaching the end means every pair strictly increases. For ids 5, 7, 7 the pair (7, 7) is
  // found, so a duplicate fails just as a descending pair would.
  return std::adjacent_find(std::begin(kBuiltTypes), std::end(kBuiltTypes), [](const BuiltType& a, const BuiltType& b) {
           return a.classId >= b.classId;
         }) == std::end(kBuiltTypes);
}
// Evaluated at compile time, so a misplaced or repeated id stops the build instead of showing up
// at run time.
static_assert(InClassIdOrder(), "the built types are listed in increasing class id, each once");

}  // namespace

// The span views the static array itself, so it stays valid for the whole run and keeps the
// increasing class id order.
std::span<const BuiltType> GetBuiltTypes() { return kBuiltTypes; }

void RegisterBuiltTypes() {
  // Registration follows array order, that is, increasing class id. Each call of
  // RegisterBuiltTypes runs every entry's function once, so calling it again runs every
  // registration again.
  for (const BuiltType& type : kBuiltTypes) type.registerCommands();
}

}  // namespace tge

/*
 * Maps class ids to type names, and script class names to class ids. GetClassName indexes a table
 * ordered by class id that holds null at the ids no type has. FindScriptClassId searches a small
 * table of script names in a linear pass.
 */
#include "core/registry/ClassIds.h"

#include <array>

namespace tge {
namespace {

// One script class name paired with the class id it selects.
struct ScriptClassName {
  const char* name;
  ClassId classId;
};

// Tested in this order; the first whole match wins.
constexpr ScriptClassName kScriptClassNames[] = {
    {"FX_CLSID_SA_SKIN_MESH", kClassSkinMesh}, {"FX_CLSID_SA_SPACE", kClassSpace},
    {"FX_CLSID_SA_DOOR", kClassDoor},          {"FX_CLSID_SA_BASE", kClassObject},
    {"FX_CLSID_SA_FILE", kClassFile},          {"FX_CLSID_SA_SPAWN_POINT", kClassSpawnPoint},
    {"FX_CLSID_SA_WEAPON", kClassWeapon},      {"FX_CLSID_SA_LIGHT", kClassLight},
    {"FX_CLSID_SA_MESH", kClassMesh},          {"FX_CLSID_SA_PATH", kClassVisionGraph},
};

// There is one entry for each id from 0 to kClassIdCount - 1, in id order. The nulls sit at ids
// 42, 46, 65, 67 to 71 and 87, so index 41 is "PlayerFPS" and index 43 is "AIPlayerFPS".
constexpr std::array<const char*, kClassIdCount> kClassNames = {
    "Object",       "Engine",         "Mesh",           "Light",          "Sound",
    "Camera",       "PhysicsMagnet",  "Bone",           "Space",          "File",
    "SkinMesh",     "FilmGrain",      "Vehicle",        "ParticleSystem", "MotionLayers",
    "SpawnPoint",   "Trigger",        "JointBall",      "JointHinge2",    "JointUniversal",
    "JointHinge",   "JointSlider",    "Animation",      "Weapon",         "Ammunition",
    "ViewTrigger",  "Window",         "Sprite",         "Text",           "Button",
    "Collector",    "WeatherDetail",  "ObjectPool",     "LightFlare",     "Spline",
    "Wheel",        "Dev2",           "Door",           "SoundMixer",     "Footstep",
    "Timer",        "PlayerFPS",      nullptr,          "AIPlayerFPS",    "Inventory",
    "SimJoint",     nullptr,          "ListBox",        "Data",           "VisionGraph",
    "PlayerTP",     "VirtualKeyboard", "SimObject",     "Input",          "Dev3",
    "Sky",          "AmmunitionPool", "World",          "MovieFMV",       "LookAt",
    "AIPlayer",     "Terrain",        "TerrainSector",  "LEEmitter",      "InfoText",
    nullptr,        "TextInput",      nullptr,          nullptr,          nullptr,
    nullptr,        nullptr,          "Slider",         "CheckBox",       "HitEffect",
    "Trail",        "NodeAnimation",  "MorphMesh",      "SaveGame",       "Horse",
    "Environment",  "Cursor",         "PlayerRadar",    "TextDialog",     "ScreenAnchor",
    "TextDialogWindow", "ProjectTexture", nullptr,      "SplineObject",
};

}  // namespace

const char* GetClassName(int classId) {
  // A negative id, or one of 89 or more, returns null before indexing; an id in range can still
  // give null.
  if (classId < 0 || classId >= kClassIdCount) return nullptr;
  return kClassNames[static_cast<std::size_t>(classId)];
}

int FindScriptClassId(std::string_view name) {
  for (const ScriptClassName& entry : kScriptClassNames) {
    // Comparing a string_view with a C string compares whole strings, so "FX_CLSID_SA_MESH" does
    // not match the SKIN_MESH entry, and a prefix never matches.
    if (name == entry.name) return entry.classId;
  }
  // No match, including an empty name, gives -1.
  return -1;
}

}  // namespace tge

// The engine's commands, ids 250 to 389: the table that registers and
// dispatches them and their handlers. Every id, handled here or not, goes on
// to the base object's handler afterwards.
#include <cstdio>
#include <string>
#include <vector>

#include "core/registry/BaseCommandIds.h"
#include "core/object/ChildWalk.h"
#include "core/registry/ClassIds.h"
#include "core/world/File.h"
#include "core/object/ObjectHooks.h"
#include "core/object/ObjectRef.h"
#include "core/object/ObjectMistake.h"
#include "core/SaidOnce.h"
#include "core/commands/BaseCommandTable.h"
#include "core/script/ScriptInterpreter.h"
#include "engine/Engine.h"
#include "engine/WindowProgressDisplay.h"
#include "objects/gameplay/navigation/VisionGraph.h"
#include "objects/gameplay/world/Space.h"
#include "services/EngineServices.h"
#include "services/ErrorMessage.h"
#include "services/resources/MaterialResource.h"
#include "services/resources/ResourceSet.h"
#include "services/resources/ResourceType.h"

namespace tge {
namespace {

using namespace table_terms;
// Short aliases so the table rows stay readable: kString marks a string argument and kColor a
// colour argument.
constexpr std::int32_t kString = kValueString;
constexpr std::int32_t kColor = kValueColor;

// A load's or an unload's events may delete Files listed after it: they are
// held weakly.
std::vector<ObjectRef<File>> CollectFiles(const Object& root, int stopClassId) {
  // LoadFileObjects passes -1 as the stop class and UnloadFileObjects passes kClassFile, so the
  // two commands can collect different sets of Files from the same tree.
  std::vector<Object*> found;
  root.CollectDescendants(found, kClassFile, stopClassId);
  std::vector<ObjectRef<File>> files;
  // Every object found is of class kClassFile, so the cast is exact; the ObjectRef turns false
  // once its File is deleted, which the loops in LoadFileObjectsCommand and
  // UnloadFileObjectsCommand test before each use.
  for (Object* object : found) files.emplace_back(static_cast<File*>(object));
  return files;
}

}  // namespace

// clang-format off
constexpr CommandEntry<Engine> Engine::kCommands[] = {
  {kATessaryOpen, "ATessaryOpen", Kind::kCommand, S, {kString}, Member<&Engine::OpenCommand>},
  {kATessarySaveAs, "ATessarySaveAs", Kind::kCommand, S, {kString}, Member<&Engine::SaveAsCommand>},
  {kATessaryUnload, "ATessaryUnload", Kind::kCommand, S, {}, Member<&Engine::UnloadCommand>},
  {kLoadResourcesWithProgressBar, "LoadResourcesWithProgressBar", Kind::kCommand, S, {kText, kText, kText}, Member<&Engine::LoadResourcesWithProgressBarCommand>},
  {kLoadResources, "LoadResources", Kind::kCommand, S, {kString}, Member<&Engine::LoadResourcesCommand>},
  {kUnloadResources, "UnloadResources", Kind::kCommand, S, {kString}, Member<&Engine::UnloadResourcesCommand>},
  {kSetATessaryFileName, "ATessaryFileName", Kind::kProperty, 0, {kString}, Member<&Engine::SetSceneFileNameCommand>, Member<&Engine::GetSceneFileNameCommand>},
  {kLoadFileObjects, "LoadFileObjects", Kind::kCommand, S, {}, Member<&Engine::LoadFileObjectsCommand>},
  {kUnloadFileObjects, "UnloadFileObjects", Kind::kCommand, S, {}, Member<&Engine::UnloadFileObjectsCommand>},
  {kSetEnableSimulator, "EnableSimulator", Kind::kProperty, 0, {kBool}, Member<&Engine::SetEnableSimulatorCommand>, Member<&Engine::GetEnableSimulatorCommand>},
  {kSaveSystemSettings, "SaveSystemSettings", Kind::kCommand, S, {}, Member<&Engine::SaveSystemSettingsCommand>},
  {kSetSoundGroupNormalVolume, "SetSoundGroupNormalVolume", Kind::kCommand, S, {kFloat}, Member<&Engine::SetSoundGroupVolumeCommand<0>>},
  {kSetSoundGroupAmbientVolume, "SetSoundGroupAmbientVolume", Kind::kCommand, S, {kFloat}, Member<&Engine::SetSoundGroupVolumeCommand<1>>},
  {kSetSoundGroupMusicVolume, "SetSoundGroupMusicVolume", Kind::kCommand, S, {kFloat}, Member<&Engine::SetSoundGroupVolumeCommand<2>>},
  {kSetSoundGroupEffectVolume, "SetSoundGroupEffectVolume", Kind::kCommand, S, {kFloat}, Member<&Engine::SetSoundGroupVolumeCommand<3>>},
  {kSetSoundGroupVoiceVolume, "SetSoundGroupVoiceVolume", Kind::kCommand, S, {kFloat}, Member<&Engine::SetSoundGroupVolumeCommand<4>>},
  {kSetGraphicsDetailLevel, "SetGraphicsDetailLevel", Kind::kCommand, S, {kFloat}, Member<&Engine::SetGraphicsDetailLevelCommand>},
  {kSetMaterialTexture, "SetMaterialTexture", Kind::kCommand, S, {kText, kDword, kText}, Member<&Engine::SetMaterialTextureCommand>},
  {kSetUIWindowFont, "UIWindowFont", Kind::kProperty, 0, {kString}, Member<&Engine::SetSkinNameCommand<kSkinWindowFont>>, Member<&Engine::GetSkinNameCommand<kSkinWindowFont>>},
  {kSetUIWindowBigFont, "UIWindowBigFont", Kind::kProperty, 0, {kString}, Member<&Engine::SetSkinNameCommand<kSkinWindowBigFont>>, Member<&Engine::GetSkinNameCommand<kSkinWindowBigFont>>},
  {kSetUIWindowFullscreenBgSprite, "UIWindowFullscreenBgSprite", Kind::kProperty, 0, {kString}, Member<&Engine::SetSkinNameCommand<kSkinWindowFullscreenBgSprite>>, Member<&Engine::GetSkinNameCommand<kSkinWindowFullscreenBgSprite>>},
  {kSetUIWindowBgSprite, "UIWindowBgSprite", Kind::kProperty, 0, {kString}, Member<&Engine::SetSkinNameCommand<kSkinWindowBgSprite>>, Member<&Engine::GetSkinNameCommand<kSkinWindowBgSprite>>},
  {kSetUIWindowFrameColor, "UIWindowFrameColor", Kind::kProperty, 0, {kColor}, Member<&Engine::SetSkinColorCommand<kSkinWindowFrameColor>>, Member<&Engine::GetSkinColorCommand<kSkinWindowFrameColor>>},
  {kSetUIWindowBgColor, "UIWindowBgColor", Kind::kProperty, 0, {kColor}, Member<&Engine::SetSkinColorCommand<kSkinWindowBgColor>>, Member<&Engine::GetSkinColorCommand<kSkinWindowBgColor>>},
  {kSetUIWindowSprite, "UIWindowSprite", Kind::kProperty, 0, {kString}, Member<&Engine::SetSkinNameCommand<kSkinWindowSprite>>, Member<&Engine::GetSkinNameCommand<kSkinWindowSprite>>},
  {kSetUIButtonBgSprite, "UIButtonBgSprite", Kind::kProperty, 0, {kString}, Member<&Engine::SetSkinNameCommand<kSkinButtonBgSprite>>, Member<&Engine::GetSkinNameCommand<kSkinButtonBgSprite>>},
  {kSetUIButtonHiliteSprite, "UIButtonHiliteSprite", Kind::kProperty, 0, {kString}, Member<&Engine::SetSkinNameCommand<kSkinButtonHiliteSprite>>, Member<&Engine::GetSkinNameCommand<kSkinButtonHiliteSprite>>},
  {kSetUIButtonHiliteColor, "UIButtonHiliteColor", Kind::kProperty, 0, {kColor}, Member<&Engine::SetSkinColorCommand<kSkinButtonHiliteColor>>, Member<&Engine::GetSkinColorCommand<kSkinButtonHiliteColor>>},
  {kSetUIButtonTextHiliteColor, "UIButtonTextHiliteColor", Kind::kProperty, 0, {kColor}, Member<&Engine::SetSkinColorCommand<kSkinButtonTextHiliteColor>>, Member<&Engine::GetSkinColorCommand<kSkinButtonTextHiliteColor>>},
  {kSetUIButtonHiliteSound, "UIButtonHiliteSound", Kind::kProperty, 0, {kString}, Member<&Engine::SetSkinNameCommand<kSkinButtonHiliteSound>>, Member<&Engine::GetSkinNameCommand<kSkinButtonHiliteSound>>},
  {kSetUIButtonActionSound, "UIButtonActionSound", Kind::kProperty, 0, {kString}, Member<&Engine::SetSkinNameCommand<kSkinButtonActionSound>>, Member<&Engine::GetSkinNameCommand<kSkinButtonActionSound>>},
  {kSetUIButtonFailSound, "UIButtonFailSound", Kind::kProperty, 0, {kString}, Member<&Engine::SetSkinNameCommand<kSkinButtonFailSound>>, Member<&Engine::GetSkinNameCommand<kSkinButtonFailSound>>},
  {kSetUIListBoxBgSprite, "UIListBoxBgSprite", Kind::kProperty, 0, {kString}, Member<&Engine::SetSkinNameCommand<kSkinListBoxBgSprite>>, Member<&Engine::GetSkinNameCommand<kSkinListBoxBgSprite>>},
  {kSetUIListBoxHiliteSprite, "UIListBoxHiliteSprite", Kind::kProperty, 0, {kString}, Member<&Engine::SetSkinNameCommand<kSkinListBoxHiliteSprite>>, Member<&Engine::GetSkinNameCommand<kSkinListBoxHiliteSprite>>},
  {kSetUIListBoxNextSprite, "UIListBoxNextSprite", Kind::kProperty, 0, {kString}, Member<&Engine::SetSkinNameCommand<kSkinListBoxNextSprite>>, Member<&Engine::GetSkinNameCommand<kSkinListBoxNextSprite>>},
  {kSetUIListBoxPrevSprite, "UIListBoxPrevSprite", Kind::kProperty, 0, {kString}, Member<&Engine::SetSkinNameCommand<kSkinListBoxPrevSprite>>, Member<&Engine::GetSkinNameCommand<kSkinListBoxPrevSprite>>},
  {kSetUISliderBgSprite, "UISliderBgSprite", Kind::kProperty, 0, {kString}, Member<&Engine::SetSkinNameCommand<kSkinSliderBgSprite>>, Member<&Engine::GetSkinNameCommand<kSkinSliderBgSprite>>},
  {kSetUISliderHiliteSprite, "UISliderHiliteSprite", Kind::kProperty, 0, {kString}, Member<&Engine::SetSkinNameCommand<kSkinSliderHiliteSprite>>, Member<&Engine::GetSkinNameCommand<kSkinSliderHiliteSprite>>},
  {kSetUISliderPositionSprite, "UISliderPositionSprite", Kind::kProperty, 0, {kString}, Member<&Engine::SetSkinNameCommand<kSkinSliderPositionSprite>>, Member<&Engine::GetSkinNameCommand<kSkinSliderPositionSprite>>},
  {kSetUICheckBoxBgSprite, "UICheckBoxBgSprite", Kind::kProperty, 0, {kString}, Member<&Engine::SetSkinNameCommand<kSkinCheckBoxBgSprite>>, Member<&Engine::GetSkinNameCommand<kSkinCheckBoxBgSprite>>},
  {kSetUICheckBoxHiliteSprite, "UICheckBoxHiliteSprite", Kind::kProperty, 0, {kString}, Member<&Engine::SetSkinNameCommand<kSkinCheckBoxHiliteSprite>>, Member<&Engine::GetSkinNameCommand<kSkinCheckBoxHiliteSprite>>},
  {kSetUICheckBoxCheckedSprite, "UICheckBoxCheckedSprite", Kind::kProperty, 0, {kString}, Member<&Engine::SetSkinNameCommand<kSkinCheckBoxCheckedSprite>>, Member<&Engine::GetSkinNameCommand<kSkinCheckBoxCheckedSprite>>},
  {kSetUITextInputBgSprite, "UITextInputBgSprite", Kind::kProperty, 0, {kString}, Member<&Engine::SetSkinNameCommand<kSkinTextInputBgSprite>>, Member<&Engine::GetSkinNameCommand<kSkinTextInputBgSprite>>},
  {kSetUITextInputHiliteSprite, "UITextInputHiliteSprite", Kind::kProperty, 0, {kString}, Member<&Engine::SetSkinNameCommand<kSkinTextInputHiliteSprite>>, Member<&Engine::GetSkinNameCommand<kSkinTextInputHiliteSprite>>},
  {kSetCursorActive, "CursorActive", Kind::kProperty, 0, {kBool}, Member<&Engine::SetSwitchCommand<&Engine::cursorActive_>>, Member<&Engine::GetSwitchCommand<&Engine::cursorActive_>>},
  {kSetCursorMaterial, "CursorMaterial", Kind::kProperty, 0, {kString}, Member<&Engine::SetCursorMaterialCommand>, Member<&Engine::GetCursorMaterialCommand>},
  {kSetCustomCursor, "SetCustomCursor", Kind::kCommand, S, {kString}, Member<&Engine::SetCustomCursorCommand>},
  {kSetCursorPosition, "CursorPosition", Kind::kProperty, 0, {kVec3}, Member<&Engine::SetCursorPositionCommand>, Member<&Engine::GetCursorPositionCommand>},
  {kInitializeGlobalHitEffects, "InitializeGlobalHitEffects", Kind::kCommand, Plain, {}, Member<&Engine::InitializeGlobalHitEffectsCommand>},
  {kExit, "Exit", Kind::kCommand, Plain, {}, Member<&Engine::ExitCommand>},
  {kSetDrawSpaces, "DrawSpaces", Kind::kProperty, 0, {kBool}, Member<&Engine::SetSwitchCommand<&Engine::drawSpaces_>>, Member<&Engine::GetSwitchCommand<&Engine::drawSpaces_>>},
  {kGoToSpace, "GoToSpace", Kind::kCommand, S, {kString}, Member<&Engine::GoToSpaceCommand>},
  {kCreateGlobalHitEffect, "CreateGlobalHitEffect", Kind::kCommand, S, {kPath, kDword}, Member<&Engine::CreateGlobalHitEffectCommand>},
  {kShowAllHelpers, "ShowAllHelpers", Kind::kCommand, S, {}, Member<&Engine::ShowAllHelpersCommand>},
  {kHideAllHelpers, "HideAllHelpers", Kind::kCommand, S, {}, Member<&Engine::HideAllHelpersCommand>},
  {kShowCollision, "ShowCollision", Kind::kCommand, S, {}, Member<&Engine::ToggleHelperCommand<kShowFlagCollision>>},
  {kShowLight, "ShowLight", Kind::kCommand, S, {}, Member<&Engine::ToggleHelperCommand<kShowFlagLight>>},
  {kShowSound, "ShowSound", Kind::kCommand, S, {}, Member<&Engine::ToggleHelperCommand<kShowFlagSound>>},
  {kShowTrigger, "ShowTrigger", Kind::kCommand, S, {}, Member<&Engine::ToggleHelperCommand<kShowFlagTrigger>>},
  {kShowSpace, "ShowSpace", Kind::kCommand, S, {}, Member<&Engine::ToggleHelperCommand<kShowFlagSpace>>},
  {kShowPlayer, "ShowPlayer", Kind::kCommand, S, {}, Member<&Engine::ToggleHelperCommand<kShowFlagPlayer>>},
  {kShowAIPlayer, "ShowAIPlayer", Kind::kCommand, S, {}, Member<&Engine::ToggleHelperCommand<kShowFlagAIPlayer>>},
  {kShowSpawnPoint, "ShowSpawnPoint", Kind::kCommand, S, {}, Member<&Engine::ToggleHelperCommand<kShowFlagSpawnPoint>>},
  {kShowJoint, "ShowJoint", Kind::kCommand, S, {}, Member<&Engine::ToggleHelperCommand<kShowFlagJoint>>},
  {kShowSpline, "ShowSpline", Kind::kCommand, S, {}, Member<&Engine::ToggleHelperCommand<kShowFlagSpline>>},
  {kShowVehicle, "ShowVehicle", Kind::kCommand, S, {}, Member<&Engine::ToggleHelperCommand<kShowFlagVehicle>>},
  {kShowScript, "ShowScript", Kind::kCommand, S, {}, Member<&Engine::ToggleHelperCommand<kShowFlagScript>>},
  {kShowStats, "ShowStats", Kind::kCommand, S, {}, Member<&Engine::ToggleHelperCommand<kShowFlagStats>>},
  {kShowMisc, "ShowMisc", Kind::kCommand, S, {}, Member<&Engine::ToggleHelperCommand<kShowFlagMisc>>},
};
// clang-format on

void RegisterEngineCommands() {
  // Each row pairs an id with its script name, kind, flags, argument types and handler; property
  // rows carry a setter first and a getter second, and sound, skin, switch and helper rows share
  // one template handler per kind.
  RegisterCommandTable<Engine>(BuildCommandRegistry(), kClassEngine, Engine::kCommands);
  DescribeEngine();
}

int Engine::ExecuteCommand(std::uint32_t id, void* args) {
  // Built once, on the first call, from kCommands alone.
  static constexpr CommandHandlers<Engine> handlers(kClassEngine, {kCommands});
  // The collect request is not answered here: the engine's skin and cursor resources go into the
  // block, and the id then goes on to the table and to the base like any other. A null block is
  // skipped because CollectOwnResources casts and uses it.
  if (id == kCommandCollectResources && args != nullptr) CollectOwnResources(args);
  // Run yields an answer only for ids the table handles, and that answer is returned at once; any
  // id it does not answer goes to Object::ExecuteCommand.
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  return Object::ExecuteCommand(id, args);
}

Object* Engine::GetGlobalHitEffectPool(int slot) const {
  // Slots run from 0 to kGlobalHitEffectCount - 1; a slot outside that range and a slot that was
  // never linked both give null.
  return slot >= 0 && slot < kGlobalHitEffectCount ? globalHitEffects_[static_cast<std::size_t>(slot)].Get() : nullptr;
}

namespace {

// The name of global hit-effect pool slot (from 0): GHE_01 to GHE_32.
std::string GlobalHitEffectPoolName(int slot) {
  // "GHE_" plus two digits plus the terminator takes 7 of the 8 bytes: slot 0 gives "GHE_01" and
  // slot 31 gives "GHE_32".
  char name[8];
  std::snprintf(name, sizeof(name), "GHE_%02d", slot + 1);
  return name;
}

}  // namespace

int Engine::InitializeGlobalHitEffectsCommand(CommandArgs) {
  for (int i = 0; i < kGlobalHitEffectCount; ++i) {
    // Only a direct lookup by name, limited to class kClassObjectPool; an object of another class
    // with that name is not taken.
    Object* pool = FindChildByName(GlobalHitEffectPoolName(i).c_str(), kClassObjectPool);
    // The slot is set even when no pool is found, so a rerun clears a slot whose pool has gone and
    // relinks the rest.
    globalHitEffects_[static_cast<std::size_t>(i)].Set(pool);
    // Each pool that is linked is precalculated here, once per call, rather than at its first
    // spawn.
    if (pool != nullptr) pool->Precalculate();
  }
  // Like every handler here it answers 1, so the dispatcher treats the id as handled even when a
  // step was skipped.
  return 1;
}

// Puts the first player of every active World into the named Space: on a
// random triangle of the Space's vision graph (or its parent's, for a Space
// that inherits), else at the centre of its box, 0.4 above.
int Engine::GoToSpaceCommand(CommandArgs args) {
  // An unknown name, or a child of another class, leaves every player where it is.
  auto* space = static_cast<Space*>(FindChildByName(args.AsString(), kClassSpace));
  if (space == nullptr) return 1;
  const AABox& box = space->GetWorldBox();
  Vector3 point{(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, (box.min.z + box.max.z) / 2};
  Object* graphOwner = space;
  // An inheriting Space uses its parent's graph, but only when that parent is itself a Space;
  // otherwise its own children are searched.
  if (space->IsInherit() && space->GetParent() != nullptr && space->GetParent()->GetClassId() == kClassSpace) {
    graphOwner = space->GetParent();
  }
  if (auto* graph = static_cast<VisionGraph*>(graphOwner->FindChildByClass(kClassVisionGraph))) {
    // The graph may overwrite point; with no graph under the owner, the box centre stays.
    graph->GetRandomPosition(&point);
  }
  // The 0.4 lift applies to the graph position and the box centre alike.
  point.y += 0.4f;
  std::vector<Object*> worlds;
  // Worlds are gathered from the whole tree under the engine, with -1 as the stop class.
  CollectDescendants(worlds, kClassWorld, -1);
  for (Object* world : worlds) {
    // Only the first PlayerFPS child of each active World is moved, and only when that player is
    // active too.
    Object* player = world->GetActive() ? world->FindChildByClass(kClassPlayerFPS) : nullptr;
    if (player != nullptr && player->GetActive()) player->SetPosition(point, true);
  }
  return 1;
}

// The block holds the object the path named (a pointer), then the index.
int Engine::CreateGlobalHitEffectCommand(CommandArgs args) {
  Object* target = args.GetPointer<Object>();
  // The index sits right after the pointer, so its offset follows the platform's pointer size.
  std::uint32_t index = args.Get<std::uint32_t>(sizeof(void*));
  if (target == nullptr || target->GetSpace() == nullptr) return 1;
  // Script indices count from 1, and 0 is read as 1. With 32 slots, index 5 becomes 4 and goes to
  // slot 4 (GHE_05), while index 33 becomes 32 and wraps to slot 0.
  if (index != 0) --index;
  const int slot = static_cast<int>(index % kGlobalHitEffectCount);
  if (GetGlobalHitEffectPool(slot) == nullptr) {
    // Pools are linked only by InitializeGlobalHitEffects, after they are made:
    // a request before it would show nothing and say nothing.
    const std::string pool = GlobalHitEffectPoolName(slot);
    // SayOnce keeps a repeated bad request from flooding the output; the message names the pool
    // that is missing and what to create.
    SayOnce("CreateGlobalHitEffect(" + target->GetName() + ", " + std::to_string(slot + 1) + "): no pool " + pool +
            " is linked; make an ObjectPool " + pool + " under the engine, then call InitializeGlobalHitEffects\n");
    return 1;
  }
  // The placement is copied before spawning, so it stays as the target was even if the spawn moves
  // or deletes the target.
  const Matrix4 placement = target->GetWorldMatrix();
  // The mask holds just this slot's bit. No direction is given, and the value is 1.
  SpawnGlobalHitEffects(1u << slot, *target->GetSpace(), placement, nullptr, 1.0f);
  return 1;
}

// A copy's start may delete the parent: the hold keeps its memory, and the
// pools after it hand out nothing.
void Engine::SpawnGlobalHitEffects(std::uint32_t mask, Object& parent, const Matrix4& placement,
                                   const Vector3* direction, float value) {
  const PoolHandOut handOut = GetPoolHandOut();
  // With no hand-out function set, nothing is spawned.
  if (handOut == nullptr) return;
  // The hold lasts until the function returns, which covers every hand-out in the loop.
  const DeletionHold hold;
  // The parent is checked before each slot: once it is retired, the remaining pools are skipped.
  for (int i = 0; i < kGlobalHitEffectCount && !parent.IsRetired(); ++i) {
    Object* pool = globalHitEffects_[static_cast<std::size_t>(i)].Get();
    // Bit i picks slot i; a bit set for an empty slot is ignored.
    if ((mask & (1u << i)) != 0 && pool != nullptr) handOut(*pool, parent, placement, direction, value);
  }
}

Object* Engine::ResolvePathArgument(CommandArgs args, std::size_t offset) {
  const std::string path = args.GetText128(offset);
  // An empty path gives null without a lookup; other paths are resolved relative to the engine.
  return path.empty() ? nullptr : ResolveScriptPath(*this, path, nullptr);
}

// Keys pressed while the scene loaded do not act on it (the object
// services drop them). The file is read once, and the level is unloaded
// only when it has been read whole: one that cannot be opened or read
// leaves the level as it was, and says why on standard error.
int Engine::OpenCommand(CommandArgs args) {
  const std::string name = args.AsString();
  // The unload is handed over as a callback and runs through ExecuteCommand, so it is the same
  // UnloadCommand that scripts reach.
  if (OpenObjectFile(*this, name, [this] { ExecuteCommand(Engine::kATessaryUnload, nullptr); })) {
    // The unload clears sceneFileName_, so the name is set only after OpenObjectFile has returned
    // true.
    sceneFileName_ = name;
  } else {
    // The message carries the reason from GetErrorMessage and notes that the current level was
    // kept.
    SayFileFailure(*this, "ATessaryOpen", name, std::string(GetErrorMessage()) + "; the level stays as it was");
  }
  return 1;
}

int Engine::SaveAsCommand(CommandArgs args) {
  const std::string name = args.AsString();
  // The stored name changes only on success; a failed save keeps the old name and reports why.
  if (SaveObjectFile(*this, name, false, false)) sceneFileName_ = name;
  else SayFileFailure(*this, "ATessarySaveAs", name, GetErrorMessage());
  return 1;
}

int Engine::UnloadCommand(CommandArgs) {
  // Every direct child is deleted, not only those a file created; the file name is then cleared.
  ForEachChild(*this, [](Object& child) { child.Delete(true); });
  sceneFileName_.clear();
  return 1;
}

int Engine::LoadResourcesWithProgressBarCommand(CommandArgs args) {
  // The three paths are fixed 128-byte text fields at offsets 0, 128 and 256, matching the row's
  // three kText arguments.
  Object* root = ResolvePathArgument(args, 0);
  Object* further = ResolvePathArgument(args, 128);
  Object* window = ResolvePathArgument(args, 256);
  // A root and a window are both required; the second path is optional and passes on as null when
  // empty or unresolved.
  if (root == nullptr || window == nullptr) return 1;
  // The display is owned here and is destroyed when the command returns, so it lasts only for this
  // load.
  const std::unique_ptr<WindowProgressDisplay> display = WindowProgressDisplay::Find(*window);
  LoadResourcesWithProgressBar(*root, further, display.get());
  return 1;
}

int Engine::LoadResourcesCommand(CommandArgs args) {
  // A path that does not resolve does nothing and still answers 1.
  if (Object* root = ResolveScriptPath(*this, args.AsString(), nullptr)) LoadResources(*root);
  return 1;
}

int Engine::UnloadResourcesCommand(CommandArgs args) {
  // Same resolution as LoadResourcesCommand, with the same silent skip when the path does not
  // resolve.
  if (Object* root = ResolveScriptPath(*this, args.AsString(), nullptr)) UnloadResources(*root);
  return 1;
}

int Engine::SetSceneFileNameCommand(CommandArgs args) {
  // Only the stored name changes; nothing is loaded or saved here.
  sceneFileName_ = args.AsString();
  return 1;
}

int Engine::GetSceneFileNameCommand(CommandArgs args) {
  // The getter writes into the caller's string argument.
  args.AsString() = sceneFileName_;
  return 1;
}

int Engine::LoadFileObjectsCommand(CommandArgs) {
  for (const ObjectRef<File>& file : CollectFiles(*this, -1)) {
    // Three cases are skipped: a File already deleted by an earlier File's load, a File that is
    // already loaded, and a File with no file name.
    if (file && !file->IsLoaded() && !file->GetFileName().empty()) {
      // A failure is reported by the File itself under the command's name, and the loop goes on to
      // the next File.
      file->LoadOrSayWhyNot("LoadFileObjects", file->GetFileName());
    }
  }
  return 1;
}

int Engine::UnloadFileObjectsCommand(CommandArgs) {
  // kClassFile is the stop class here, unlike -1 in LoadFileObjectsCommand.
  for (const ObjectRef<File>& file : CollectFiles(*this, kClassFile)) {
    // A File deleted by an earlier unload tests false and is skipped.
    if (file) file->FileUnload();
  }
  return 1;
}

int Engine::SetEnableSimulatorCommand(CommandArgs args) {
  // Any nonzero value counts as on.
  SetEnableSimulator(args.Get<std::int32_t>() != 0);
  return 1;
}

int Engine::GetEnableSimulatorCommand(CommandArgs args) {
  // The getter reports simulatorValue_ as a 32-bit integer.
  args.Set<std::int32_t>(simulatorValue_);
  return 1;
}

int Engine::SaveSystemSettingsCommand(CommandArgs) {
  // The failure message names kSystemSettingsFile with the reason from GetErrorMessage.
  if (!SaveSystemSettings()) SayFileFailure(*this, "SaveSystemSettings", kSystemSettingsFile, GetErrorMessage());
  return 1;
}

template <int Group>
int Engine::SetSoundGroupVolumeCommand(CommandArgs args) {
  // Group is 0 to 4 for normal, ambient, music, effect and voice, fixed per table row. Without
  // services the volume is not set.
  if (EngineServices* services = GetEngineServices()) services->SetSoundGroupVolume(Group, args.Get<float>());
  // The change is broadcast even when there are no services to set it.
  BroadcastCommand(*this, kCommandSoundGroupsChanged, nullptr);
  return 1;
}

int Engine::SetGraphicsDetailLevelCommand(CommandArgs args) {
  // Without services the request is dropped silently.
  if (EngineServices* services = GetEngineServices()) services->SetGraphicsDetailLevel(args.Get<float>());
  return 1;
}

// The material keeps the texture: both references stay with the engine.
int Engine::SetMaterialTextureCommand(CommandArgs args) {
  EngineServices* services = GetEngineServices();
  if (services == nullptr) return 1;
  ResourceDatabase& resources = services->GetResources();
  // The block is a 128-byte material name at offset 0, a dword at 128, and a 128-byte texture name
  // at 132.
  ResourceRef material = resources.AcquireResource(args.GetText128(0), kMaterialResource);
  ResourceRef texture = resources.AcquireResource(args.GetText128(132), kTextureResource);
  // If either lookup fails, nothing is set, and both refs are released when the function returns.
  if (!material || !texture) return 1;
  SetMaterialTexture(material.Get(), args.Get<std::uint32_t>(128), texture.Get());
  // Both refs are kept for the engine's lifetime, so the list grows with every successful call.
  materialTextureRefs_.push_back(std::move(material));
  materialTextureRefs_.push_back(std::move(texture));
  return 1;
}

template <SkinEntry Entry>
int Engine::SetSkinNameCommand(CommandArgs args) {
  // Entry is fixed per table row and picks one skin slot; only the name changes here.
  skin_[Entry].name = args.AsString();
  return 1;
}

template <SkinEntry Entry>
int Engine::GetSkinNameCommand(CommandArgs args) {
  args.AsString() = skin_[Entry].name;
  return 1;
}

template <SkinColor Which>
int Engine::SetSkinColorCommand(CommandArgs args) {
  // The colour is copied whole from the argument block.
  colors_[Which] = args.Get<Color>();
  return 1;
}

template <SkinColor Which>
int Engine::GetSkinColorCommand(CommandArgs args) {
  args.Set(colors_[Which]);
  return 1;
}

template <std::int32_t Engine::*Field>
int Engine::SetSwitchCommand(CommandArgs args) {
  // The value is stored as exactly 0 or 1: for example, 5 becomes 1.
  this->*Field = args.Get<std::int32_t>() != 0 ? 1 : 0;
  return 1;
}

template <std::int32_t Engine::*Field>
int Engine::GetSwitchCommand(CommandArgs args) {
  args.Set<std::int32_t>(this->*Field);
  return 1;
}

int Engine::SetCursorMaterialCommand(CommandArgs args) {
  // Only the name is stored; nothing is acquired here.
  cursorMaterialName_ = args.AsString();
  return 1;
}

int Engine::GetCursorMaterialCommand(CommandArgs args) {
  args.AsString() = cursorMaterialName_;
  return 1;
}

int Engine::SetCustomCursorCommand(CommandArgs args) {
  EngineServices* services = GetEngineServices();
  // Without services the cursor is reset to an empty ref; otherwise it holds the acquired
  // material, which may be empty if the lookup fails.
  customCursor_ = services ? services->GetResources().AcquireResource(args.AsString(), kMaterialResource)
                           : ResourceRef();
  return 1;
}

int Engine::SetCursorPositionCommand(CommandArgs args) {
  // The whole Vector3 is taken from the block as given.
  cursorPosition_ = args.Get<Vector3>();
  return 1;
}

int Engine::GetCursorPositionCommand(CommandArgs args) {
  args.Set(cursorPosition_);
  return 1;
}

int Engine::ExitCommand(CommandArgs) {
  // With no quit callback set, Exit does nothing.
  if (quit_ != nullptr) quit_();
  return 1;
}

int Engine::ShowAllHelpersCommand(CommandArgs) {
  // All 32 bits are set, including bits no helper command uses.
  helperMask_ = ~0u;
  return 1;
}

int Engine::HideAllHelpersCommand(CommandArgs) {
  // Clears every helper bit at once.
  helperMask_ = 0;
  return 1;
}

template <std::uint32_t Bit>
int Engine::ToggleHelperCommand(CommandArgs) {
  // XOR flips only the one bit, so after ShowAllHelpers, ShowLight turns light helpers off again.
  helperMask_ ^= Bit;
  return 1;
}

void Engine::CollectOwnResources(void* block) const {
  auto* set = static_cast<ResourceSet*>(block);
  // Each skin slot's acquired resource is added, not its name.
  for (const SkinSlot& slot : skin_) set->AddToResourceSet(slot.resource.Get());
  // cursorMaterial_ is added here; customCursor_ is not.
  set->AddToResourceSet(cursorMaterial_.Get());
}

}  // namespace tge

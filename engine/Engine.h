// The engine object: the root of the object tree and the owner of what is
// global to a run. Its constructor builds the command registry and registers
// every built type's commands in a fixed order; it embeds the World every
// loaded object belongs to, owns the object services (tree services, object
// files, physics build and release) and keeps the scene file name, the
// simulator switch, the UI skin, the cursor, the debug display switches and
// the system settings. Script paths that start with "/" or "sys" start at it
// ("/Level" is its child Level); its commands are ids 250 to 389.
//
// The implementation is split by subject: Engine.cpp (life cycle, data
// path, system settings), EngineCommands.cpp (the command table and its
// handlers), EngineResources.cpp (resource passes and the UI skin),
// EngineFrame.cpp (the frame step).
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/registry/CommandTable.h"
#include "core/object/Object.h"
#include "core/object/ObjectRef.h"
#include "core/world/World.h"
#include "core/math/Color.h"
#include "engine/EngineObjectServices.h"
#include "engine/EngineUiHooks.h"
#include "services/resources/ResourceRef.h"

namespace tge {

class ProgressDisplay;

// The UI skin entries that name a resource, in the order of their commands.
enum SkinEntry : int {
  kSkinWindowFont,
  kSkinWindowBigFont,
  kSkinWindowFullscreenBgSprite,
  kSkinWindowBgSprite,
  kSkinWindowSprite,
  kSkinButtonBgSprite,
  kSkinButtonHiliteSprite,
  kSkinButtonHiliteSound,
  kSkinButtonActionSound,
  kSkinButtonFailSound,
  kSkinListBoxBgSprite,
  kSkinListBoxHiliteSprite,
  kSkinListBoxNextSprite,
  kSkinListBoxPrevSprite,
  kSkinSliderBgSprite,
  kSkinSliderHiliteSprite,
  kSkinSliderPositionSprite,
  kSkinCheckBoxBgSprite,
  kSkinCheckBoxHiliteSprite,
  kSkinCheckBoxCheckedSprite,
  kSkinTextInputBgSprite,
  kSkinTextInputHiliteSprite,
  kSkinEntryCount,
};

enum SkinColor : int {
  kSkinWindowFrameColor,
  kSkinWindowBgColor,
  kSkinButtonHiliteColor,
  kSkinButtonTextHiliteColor,
  kSkinColorCount,
};

// One stored settings record: kept with the system settings, read by nothing.
struct SettingsRecord {
  std::array<std::uint8_t, 4> raw{};
  std::array<std::int32_t, 10> values{};
  std::string text;
  std::array<std::int32_t, 5> tail{};
};

// Helper-display bits toggled by the Show... commands.
inline constexpr std::uint32_t kShowFlagCollision = 0x2;
inline constexpr std::uint32_t kShowFlagLight = 0x4;
inline constexpr std::uint32_t kShowFlagSound = 0x8;
inline constexpr std::uint32_t kShowFlagTrigger = 0x10;
inline constexpr std::uint32_t kShowFlagSpace = 0x20;
inline constexpr std::uint32_t kShowFlagPlayer = 0x40;
inline constexpr std::uint32_t kShowFlagAIPlayer = 0x80;
inline constexpr std::uint32_t kShowFlagSpawnPoint = 0x100;
inline constexpr std::uint32_t kShowFlagJoint = 0x200;
inline constexpr std::uint32_t kShowFlagVehicle = 0x400;
inline constexpr std::uint32_t kShowFlagSpline = 0x800;
inline constexpr std::uint32_t kShowFlagMisc = 0x1000;
inline constexpr std::uint32_t kShowFlagScript = 0x2000;
inline constexpr std::uint32_t kShowFlagStats = 0x4000;

inline constexpr const char* kSystemSettingsFile = "ATessary.sas";
inline constexpr std::int32_t kSystemSettingsVersion = 2;

class Engine : public Object {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kATessaryOpen = 250,
    kATessarySaveAs = 251,
    kATessaryUnload = 252,
    kLoadResourcesWithProgressBar = 253,
    kLoadResources = 254,
    kUnloadResources = 255,
    kSetATessaryFileName = 256,
    kGetATessaryFileName = 257,
    kLoadFileObjects = 258,
    kUnloadFileObjects = 259,
    kSetEnableSimulator = 260,
    kGetEnableSimulator = 261,
    kSaveSystemSettings = 262,
    kSetSoundGroupNormalVolume = 263,
    kSetSoundGroupAmbientVolume = 264,
    kSetSoundGroupMusicVolume = 265,
    kSetSoundGroupEffectVolume = 266,
    kSetSoundGroupVoiceVolume = 267,
    kSetGraphicsDetailLevel = 268,
    kSetMaterialTexture = 269,
    kSetUIWindowFont = 309,
    kGetUIWindowFont = 310,
    kSetUIWindowBigFont = 311,
    kGetUIWindowBigFont = 312,
    kSetUIWindowFullscreenBgSprite = 313,
    kGetUIWindowFullscreenBgSprite = 314,
    kSetUIWindowBgSprite = 315,
    kGetUIWindowBgSprite = 316,
    kSetUIWindowFrameColor = 317,
    kGetUIWindowFrameColor = 318,
    kSetUIWindowBgColor = 319,
    kGetUIWindowBgColor = 320,
    kSetUIWindowSprite = 321,
    kGetUIWindowSprite = 322,
    kSetUIButtonBgSprite = 323,
    kGetUIButtonBgSprite = 324,
    kSetUIButtonHiliteSprite = 325,
    kGetUIButtonHiliteSprite = 326,
    kSetUIButtonHiliteColor = 327,
    kGetUIButtonHiliteColor = 328,
    kSetUIButtonTextHiliteColor = 329,
    kGetUIButtonTextHiliteColor = 330,
    kSetUIButtonHiliteSound = 331,
    kGetUIButtonHiliteSound = 332,
    kSetUIButtonActionSound = 333,
    kGetUIButtonActionSound = 334,
    kSetUIButtonFailSound = 335,
    kGetUIButtonFailSound = 336,
    kSetUIListBoxBgSprite = 337,
    kGetUIListBoxBgSprite = 338,
    kSetUIListBoxHiliteSprite = 339,
    kGetUIListBoxHiliteSprite = 340,
    kSetUIListBoxNextSprite = 341,
    kGetUIListBoxNextSprite = 342,
    kSetUIListBoxPrevSprite = 343,
    kGetUIListBoxPrevSprite = 344,
    kSetUISliderBgSprite = 345,
    kGetUISliderBgSprite = 346,
    kSetUISliderHiliteSprite = 347,
    kGetUISliderHiliteSprite = 348,
    kSetUISliderPositionSprite = 349,
    kGetUISliderPositionSprite = 350,
    kSetUICheckBoxBgSprite = 351,
    kGetUICheckBoxBgSprite = 352,
    kSetUICheckBoxHiliteSprite = 353,
    kGetUICheckBoxHiliteSprite = 354,
    kSetUICheckBoxCheckedSprite = 355,
    kGetUICheckBoxCheckedSprite = 356,
    kSetUITextInputBgSprite = 357,
    kGetUITextInputBgSprite = 358,
    kSetUITextInputHiliteSprite = 359,
    kGetUITextInputHiliteSprite = 360,
    kSetCursorActive = 361,
    kGetCursorActive = 362,
    kSetCursorMaterial = 363,
    kGetCursorMaterial = 364,
    kSetCustomCursor = 365,
    kSetCursorPosition = 366,
    kGetCursorPosition = 367,
    kInitializeGlobalHitEffects = 368,
    kExit = 369,
    kSetDrawSpaces = 370,
    kGetDrawSpaces = 371,
    kGoToSpace = 372,
    kCreateGlobalHitEffect = 373,
    kShowAllHelpers = 374,
    kHideAllHelpers = 375,
    kShowCollision = 376,
    kShowLight = 377,
    kShowSound = 378,
    kShowTrigger = 379,
    kShowSpace = 380,
    kShowPlayer = 381,
    kShowAIPlayer = 382,
    kShowSpawnPoint = 383,
    kShowJoint = 384,
    kShowSpline = 385,
    kShowVehicle = 386,
    kShowScript = 387,
    kShowStats = 388,
    kShowMisc = 389,
  };

  static const CommandEntry<Engine> kCommands[];
  using QuitCallback = void (*)();

  Engine();
  ~Engine() override;
  Engine(const Engine&) = delete;

  int ExecuteCommand(std::uint32_t id, void* args) override;
  // The system settings.
  bool Serialize(SerializeStream& stream) override;

  EngineObjectServices& GetServices() { return services_; }
  World& GetEngineWorld() { return world_; }

  // Object files (relative to the data path); failures leave the reason in
  // the last-error text. Open runs makeRoom once the file is read, before
  // anything joins parent (see ObjectHooks).
  bool LoadObjectFile(Object& parent, const std::string& name);
  bool OpenObjectFile(Object& parent, const std::string& name, const std::function<void()>& makeRoom = {});
  bool SaveObjectFile(Object& root, const std::string& name, bool includeRoot, bool absolutePath,
                      SerializeStream* stream = nullptr);
  // Written to the disk through SafeFileWriter; read from the disk first,
  // then through the current file system. A missing file changes nothing.
  // A settings file on the disk from a newer version is neither read nor
  // written over: both refuse, and the first refusal says so on standard
  // error.
  bool SaveSystemSettings();
  bool LoadSystemSettings();

  // Stores the path, loads the debug fonts and the system settings and
  // scales the cursor range to the screen.
  void SetDataPath(const std::string& path);
  const std::string& GetDataPath() const { return services_.GetDataPath(); }

  // Resource passes over a subtree (internal command 11 collects).
  void LoadResources(Object& root);
  void UnloadResources(Object& root);
  // Loads what root and further (when given) use, showing the progress on
  // display when there is one.
  void LoadResourcesWithProgressBar(Object& root, Object* further, ProgressDisplay* display);
  void ResolveUISkin();

  bool GetRunning() const { return running_ != 0; }
  void SetRunning(bool running) { running_ = running ? 1 : 0; }
  void SetEnableSimulator(bool value);
  bool IsSimulatorBuilt() const { return simulatorBuilt_ != 0; }
  void SetQuitCallback(QuitCallback callback) { quit_ = callback; }
  const std::string& GetSceneFileName() const { return sceneFileName_; }

  // What widgets draw with, resolved by name on first use: a window drawn
  // before any load pass finds its skin.
  Resource* GetSkinResource(SkinEntry entry);
  const std::string& GetSkinName(SkinEntry entry) const { return skin_[entry].name; }
  // The background and highlight sprites of a widget class; null for others.
  Resource* GetSkinBgSprite(int classId);
  Resource* GetSkinHiliteSprite(int classId);
  const Color& GetSkinColor(SkinColor which) const { return colors_[which]; }
  bool GetCursorActive() const { return cursorActive_ != 0; }
  const Vector3& GetCursorPosition() const { return cursorPosition_; }
  Resource* GetCursorMaterial() const { return cursorMaterial_.Get(); }
  Resource* GetCustomCursor() const { return customCursor_.Get(); }
  float GetScreenScaleX() const { return screenScaleX_; }
  float GetScreenScaleY() const { return screenScaleY_; }
  Resource* GetDebugFont() const { return debugFont_.Get(); }
  Resource* GetDebugMicroFont() const { return debugMicroFont_ ? debugMicroFont_.Get() : debugFont_.Get(); }
  std::uint32_t GetHelperDisplayMask() const { return helperMask_; }
  bool GetDrawSpaces() const { return drawSpaces_ != 0; }

  // Hands out one pooled effect from each global hit-effect pool whose bit
  // (1 << slot) is set in mask and that still exists, through the pool
  // type's hand-out; nothing while no pool type is registered.
  void SpawnGlobalHitEffects(std::uint32_t mask, Object& parent, const Matrix4& placement, const Vector3* direction,
                             float value);
  static constexpr int kGlobalHitEffectCount = 32;
  Object* GetGlobalHitEffectPool(int slot) const;

  // Destroys every child tree, then the physics library goes.
  void Shutdown();

  // One frame of the whole system, run by the shell's loop whenever no
  // event waits and the window is not minimised (EngineFrame.cpp).
  void RunFrame();
  // The exit-to-menu event, the cursor's movement and drawing and the
  // focused widget's input of this frame.
  void HandleCursorAndFocus();
  // Records the simulator as on and built when opening the scene already
  // built and started the tree's physics, so it is not built a second time.
  void MarkSimulatorBuilt();

 private:
  struct SkinSlot {
    std::string name;
    ResourceRef resource;
  };

  int OpenCommand(CommandArgs args);
  int SaveAsCommand(CommandArgs args);
  int UnloadCommand(CommandArgs args);
  int LoadResourcesWithProgressBarCommand(CommandArgs args);
  int LoadResourcesCommand(CommandArgs args);
  int UnloadResourcesCommand(CommandArgs args);
  int SetSceneFileNameCommand(CommandArgs args);
  int GetSceneFileNameCommand(CommandArgs args);
  int LoadFileObjectsCommand(CommandArgs args);
  int UnloadFileObjectsCommand(CommandArgs args);
  int SetEnableSimulatorCommand(CommandArgs args);
  int GetEnableSimulatorCommand(CommandArgs args);
  int SaveSystemSettingsCommand(CommandArgs args);
  template <int Group>
  int SetSoundGroupVolumeCommand(CommandArgs args);
  int SetGraphicsDetailLevelCommand(CommandArgs args);
  int SetMaterialTextureCommand(CommandArgs args);
  template <SkinEntry Entry>
  int SetSkinNameCommand(CommandArgs args);
  template <SkinEntry Entry>
  int GetSkinNameCommand(CommandArgs args);
  template <SkinColor Which>
  int SetSkinColorCommand(CommandArgs args);
  template <SkinColor Which>
  int GetSkinColorCommand(CommandArgs args);
  template <std::int32_t Engine::*Field>
  int SetSwitchCommand(CommandArgs args);
  template <std::int32_t Engine::*Field>
  int GetSwitchCommand(CommandArgs args);
  int SetCursorMaterialCommand(CommandArgs args);
  int GetCursorMaterialCommand(CommandArgs args);
  int SetCustomCursorCommand(CommandArgs args);
  int SetCursorPositionCommand(CommandArgs args);
  int GetCursorPositionCommand(CommandArgs args);
  int ExitCommand(CommandArgs args);
  int InitializeGlobalHitEffectsCommand(CommandArgs args);
  int CreateGlobalHitEffectCommand(CommandArgs args);
  int GoToSpaceCommand(CommandArgs args);
  int ShowAllHelpersCommand(CommandArgs args);
  int HideAllHelpersCommand(CommandArgs args);
  template <std::uint32_t Bit>
  int ToggleHelperCommand(CommandArgs args);
  // Internal command 11: the skin, cursor and fonts join the set.
  void CollectOwnResources(void* set) const;

  void SerializeSettingsRecords(SerializeStream& stream);
  bool IsNewerSettingsFile(const std::string& path);
  bool ResolveSkinEntry(SkinEntry entry);
  void ResolveCursorMaterial();
  // HandleCursorAndFocus's steps.
  bool HandleExitToMenu();
  void MoveCursor(Vector3& screenPoint, Vector3& movement);
  // Before the frame's scripts: the codes held from a frame that handled
  // Escape, then this frame's presses, to the focus.
  void SendPressesToFocus();
  // After them: this frame's navigation and releases.
  void SendFocusInput(const Vector3& screenPoint, const Vector3& movement);
  // The cursor's point on the screen (the origin while it is off).
  Vector3 CursorScreenPoint() const;
  void DrawCursor(const Vector3& screenPoint);
  // The frame's passes over every World.
  void RunWorldPasses();
  void UpdateSound();
  // The object a String128 path argument names, from the engine.
  Object* ResolvePathArgument(CommandArgs args, std::size_t offset);

  EngineObjectServices services_;
  EngineUiHooks uiHooks_{*this};
  std::vector<SettingsRecord> settings_;
  std::string sceneFileName_;
  std::int32_t running_ = 0;
  std::int32_t simulatorValue_ = 0;
  std::int32_t simulatorBuilt_ = 0;
  World world_;
  std::array<SkinSlot, kSkinEntryCount> skin_;
  std::array<Color, kSkinColorCount> colors_;
  std::int32_t drawSpaces_ = 1;
  std::int32_t cursorActive_ = 0;
  ResourceRef cursorMaterial_;
  std::string cursorMaterialName_;
  ResourceRef customCursor_;
  Vector3 cursorPosition_;
  float cursorSpeed_ = 20.0f;
  // The navigation and input codes a frame that handled Escape read, for the
  // next frame's focus (-1: none), and the codes whose press it read (a bit
  // each).
  struct FocusCodes {
    int down;
    int up;
    std::uint64_t presses;
  };
  FocusCodes heldFocusCodes_{-1, -1, 0};
  // The focus, and its focused widget, when the frame's presses were sent.
  ObjectRef<Object> focusAtInput_;
  ObjectRef<Object> focusedWidgetAtInput_;
  float cursorRangeX_ = 800.0f;
  float cursorRangeY_ = 600.0f;
  float screenScaleX_ = 1.0f;
  float screenScaleY_ = 1.0f;
  QuitCallback quit_ = nullptr;
  // Frame time gathered since the sound listener was last updated.
  float soundUpdateTime_ = 0;
  // The storage of the frame's list of Worlds, kept between frames so a warm
  // frame allocates nothing; a pass that ran the passes again would find it taken.
  std::vector<ObjectRef<World>> spareWorlds_;
  std::uint32_t helperMask_ = 0;
  ResourceRef debugFont_;
  ResourceRef debugMicroFont_;
  // References SetMaterialTexture took: the material keeps the texture.
  std::vector<ResourceRef> materialTextureRefs_;
  // The pools "GHE_01" to "GHE_32" found by InitializeGlobalHitEffects.
  std::array<ObjectRef<Object>, kGlobalHitEffectCount> globalHitEffects_;
};

// The engine's commands, ids 250 to 389; the constructor registers them
// after the base commands.
void RegisterEngineCommands();
// Hands the type's reference text (EngineCommandsDocs.cpp) to the registry.
void DescribeEngine();

// Creates the one engine; true when it exists afterwards.
bool CreateEngine();
// Null before CreateEngine and after ShutdownEngine.
Engine* GetEngine();
// Shuts the engine down and deletes it; false when there is none.
bool ShutdownEngine();

}  // namespace tge

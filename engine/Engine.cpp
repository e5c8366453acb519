/*
 * Runs the engine's life cycle and its system settings. The constructor makes the new object the
 * global engine, installs its hooks, builds the command registry and registers the base, engine
 * and built-type commands in that order, then wires up the embedded World and services. Shutdown
 * and the destructor undo this, children first. The object-file calls forward to the services and
 * copy any failure into the error message. System settings are one versioned stream: load and save
 * put a version word before Engine::Serialize, and both refuse a disk file whose version is newer
 * than kSystemSettingsVersion.
 */
#include "engine/Engine.h"

#include <string>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/CommandRegistry.h"
#include "core/object/ObjectHooks.h"
#include "core/SaidOnce.h"
#include "core/files/SafeFileWriter.h"
#include "core/files/SerializeStream.h"
#include "engine/BuiltTypes.h"
#include "engine/ObjectPhysicsBuilder.h"
#include "objects/gameplay/physics/PhysicsLibrary.h"
#include "objects/gameplay/world/Space.h"
#include "objects/gameplay/world/WorldPhysicsPasses.h"
#include "objects/scene/effects/LEEmitter.h"
#include "services/Clock.h"
#include "services/EngineServices.h"
#include "services/ErrorMessage.h"
#include "services/resources/ResourceType.h"

namespace tge {
namespace {

Engine* gEngine = nullptr;

// The settings a record takes at least: 4 raw bytes, 10 + 5 words and the
// length of its text.
constexpr std::int64_t kMinimumSettingsRecordBytes = 4 + 40 + 4 + 20;
// Seven zero words are written before the cursor switch and discarded on reading; they keep the
// stored layout intact.
constexpr int kUnusedSettingsWords = 7;

void SerializeColor(SerializeStream& stream, Color& color) { stream.Serialize(color); }

}  // namespace

Engine::Engine() : Object(kClassEngine) {
  // Set first: CreateEngine keeps no pointer from new and finds the engine only through this
  // global.
  gEngine = this;
  SetObjectHooks(&services_);
  SetUiHooks(&uiHooks_);
  World::SetClock(&GetElapsedSeconds);
  InstallWorldPhysicsPasses();
  // The registry must exist before any registration below, and the built types register last,
  // after the base and engine commands.
  BuildCommandRegistry();
  RegisterBaseCommands();
  RegisterEngineCommands();
  RegisterBuiltTypes();
  SetName("Game Tessary");
  colors_.fill(Color{1, 1, 1, 1});
  SetWorld(&world_);
  services_.SetRootObject(this);
  services_.SetRootWorld(&world_);
}

// The children go while the World and the services they use still stand.
Engine::~Engine() {
  DestroyChildren(*this);
  services_.DeletePendingObjects();
  // Hooks are cleared only while they still point at this engine's members, so hooks installed by
  // something else afterwards are left alone.
  if (GetObjectHooks() == &services_) SetObjectHooks(nullptr);
  if (GetUiHooks() == &uiHooks_) SetUiHooks(nullptr);
  if (gEngine == this) gEngine = nullptr;
}

void Engine::Shutdown() {
  // Object physics go first, then the engine's physics are released and stopped, all before the
  // children are destroyed and pending deletions are flushed. The LE preset materials are released
  // last.
  tge::DestroyObjectPhysics(*this);
  ExecuteCommand(kCommandReleasePhysics, nullptr);
  ExecuteCommand(kCommandStopPhysics, nullptr);
  DestroyChildren(*this);
  services_.DeletePendingObjects();
  ReleaseLEPresetMaterials();
}

void Engine::MarkSimulatorBuilt() {
  simulatorValue_ = 1;
  simulatorBuilt_ = 1;
}

bool Engine::LoadObjectFile(Object& parent, const std::string& name) {
  if (services_.LoadObjectFile(parent, name)) return true;
  // The services keep the reason, and it is passed through a %s format so any '%' in the text
  // prints as it is.
  FormatErrorMessage("%s", services_.GetObjectFile().GetError().c_str());
  return false;
}

bool Engine::OpenObjectFile(Object& parent, const std::string& name, const std::function<void()>& makeRoom) {
  if (services_.OpenObjectFile(parent, name, makeRoom)) return true;
  FormatErrorMessage("%s", services_.GetObjectFile().GetError().c_str());
  return false;
}

bool Engine::SaveObjectFile(Object& root, const std::string& name, bool includeRoot, bool absolutePath,
                            SerializeStream* stream) {
  if (services_.GetObjectFile().Save(root, name, includeRoot, absolutePath, stream)) return true;
  FormatErrorMessage("%s", services_.GetObjectFile().GetError().c_str());
  return false;
}

bool Engine::SaveSystemSettings() {
  const std::string path = GetDataPath() + kSystemSettingsFile;
  // Checked before writing, so a settings file from a newer build is never overwritten.
  if (IsNewerSettingsFile(path)) {
    return FormatErrorMessage("Error Writing File: %s is from a newer version", path.c_str());
  }
  std::string reason;
  const SafeWrite saved = WriteDiskFileSafely(
      path,
      [this](SerializeStream& stream) {
        // The version is written first and also set on the stream, so Serialize writes the current
        // layout, including the version 2 skin entries.
        std::int32_t version = kSystemSettingsVersion;
        stream.Serialize(version);
        stream.SetVersion(version);
        return Serialize(stream);
      },
      &reason);
  // The error is formatted only when the write did not report kWritten.
  return saved == SafeWrite::kWritten || FormatErrorMessage("Error Writing File: %s: %s", path.c_str(), reason.c_str());
}

// Saved settings live on the disk; the archive holds the shipped ones.
bool Engine::LoadSystemSettings() {
  const std::string path = GetDataPath() + kSystemSettingsFile;
  if (IsNewerSettingsFile(path)) {
    return FormatErrorMessage("System_Serialize: %s is from a newer version", path.c_str());
  }
  SerializeStream stream;
  stream.SetFileSystem(GetDiskFileSystem());
  // The disk copy wins, and the archive copy is read only when the disk has none. When neither
  // opens, the settings stay as they are and the load still counts as done.
  if (!stream.OpenAndLoad(path)) {
    stream.SetFileSystem(GetFileSystem());
    if (!stream.OpenAndLoad(path)) return true;
  }
  std::int32_t version = 0;
  stream.Serialize(version);
  stream.SetVersion(version);
  // Versions below 0 or above the supported one are rejected. Version 0 passes, but Serialize then
  // reads nothing.
  const bool read = !stream.Failed() && version >= 0 && version <= kSystemSettingsVersion && Serialize(stream);
  stream.Close();
  return read || FormatErrorMessage("System_Serialize: %s", path.c_str());
}

// A user who goes back to an older build keeps the newer build's settings.
bool Engine::IsNewerSettingsFile(const std::string& path) {
  SerializeStream stream;
  stream.SetFileSystem(GetDiskFileSystem());
  // Only the disk copy is checked. A file that cannot be opened counts as not newer, and the
  // archive's shipped file is never refused.
  if (!stream.Open(path, "rb")) return false;
  std::int32_t version = 0;
  stream.Serialize(version);
  stream.Close();
  if (version <= kSystemSettingsVersion) return false;
  SayOnce("System settings " + path + " are from a newer version (" + std::to_string(version) +
          "; this one reads up to " + std::to_string(kSystemSettingsVersion) +
          "): they are not read and are kept as they are\n");
  return true;
}

void Engine::SetDataPath(const std::string& path) {
  services_.SetDataPath(path);
  if (EngineServices* services = GetEngineServices()) {
    services_.SetDataRoot(services->GetDataFolder());
    ResourceDatabase& resources = services->GetResources();
    debugFont_ = resources.AcquireOptionalResource("DebugFont", kFontResource);
    debugMicroFont_ = resources.AcquireOptionalResource("DebugMicroFont", kFontResource);
    if (debugFont_) resources.LoadResource(debugFont_.Get());
    if (debugMicroFont_) resources.LoadResource(debugMicroFont_.Get());
    // The cursor range defaults to 800 by 600, so a 1600 by 1200 screen gives a scale of 2.0 on
    // each axis. Fonts and scale are set only when engine services exist, while the settings load
    // in either case.
    screenScaleX_ = static_cast<float>(services->GetScreenWidth()) / cursorRangeX_;
    screenScaleY_ = static_cast<float>(services->GetScreenHeight()) / cursorRangeY_;
    services->SetScreenScale(screenScaleX_, screenScaleY_);
  }
  LoadSystemSettings();
}

void Engine::SetEnableSimulator(bool value) {
  simulatorValue_ = value ? 1 : 0;
  // Releasing comes before stopping and creating before starting, the same order Shutdown uses;
  // simulatorBuilt_ records which of the two was done last.
  if (simulatorBuilt_ != 0) {
    ExecuteCommand(kCommandReleasePhysics, nullptr);
    ExecuteCommand(kCommandStopPhysics, nullptr);
    simulatorBuilt_ = 0;
  } else {
    ExecuteCommand(kCommandCreatePhysics, nullptr);
    ExecuteCommand(kCommandStartPhysics, nullptr);
    simulatorBuilt_ = 1;
  }
}

// The system settings; version 2 added the widget skins.
bool Engine::Serialize(SerializeStream& stream) {
  // Version 0 carries no settings: nothing after the version word is read or written.
  if (stream.GetVersion() == 0) return true;
  if (!Object::Serialize(stream)) return false;
  std::int32_t unused[kUnusedSettingsWords] = {};
  stream.Serialize(unused);
  stream.Serialize(cursorActive_);
  SerializeSettingsRecords(stream);
  std::int32_t reserved = 0;
  stream.Serialize(reserved);
  // The stream order is fixed and differs from the enum order: the background sprite comes before
  // the fullscreen one, and the background colour before the frame colour. Reordering these lines
  // would misread existing files.
  stream.SerializeString(skin_[kSkinWindowFont].name);
  stream.SerializeString(skin_[kSkinWindowBigFont].name);
  stream.SerializeString(skin_[kSkinWindowBgSprite].name);
  stream.SerializeString(skin_[kSkinWindowFullscreenBgSprite].name);
  SerializeColor(stream, colors_[kSkinWindowBgColor]);
  SerializeColor(stream, colors_[kSkinWindowFrameColor]);
  stream.SerializeString(skin_[kSkinWindowSprite].name);
  stream.SerializeString(cursorMaterialName_);
  // A version 1 file lacks the button background sprite and the twelve entries from the list box
  // background to the text input highlight, so reading it leaves those names unchanged.
  const bool skins = stream.GetVersion() >= 2;
  if (skins) stream.SerializeString(skin_[kSkinButtonBgSprite].name);
  stream.SerializeString(skin_[kSkinButtonHiliteSprite].name);
  SerializeColor(stream, colors_[kSkinButtonHiliteColor]);
  SerializeColor(stream, colors_[kSkinButtonTextHiliteColor]);
  stream.SerializeString(skin_[kSkinButtonHiliteSound].name);
  stream.SerializeString(skin_[kSkinButtonActionSound].name);
  stream.SerializeString(skin_[kSkinButtonFailSound].name);
  if (skins) {
    for (int entry = kSkinListBoxBgSprite; entry <= kSkinTextInputHiliteSprite; ++entry) {
      stream.SerializeString(skin_[static_cast<std::size_t>(entry)].name);
    }
  }
  return !stream.Failed();
}

// The count is checked against what the stream still holds before the list
// grows to it.
void Engine::SerializeSettingsRecords(SerializeStream& stream) {
  auto count = static_cast<std::int32_t>(settings_.size());
  stream.Serialize(count);
  if (!stream.IsWriting()) {
    const std::int64_t left = stream.GetSize() - stream.Tell();
    // Each record takes at least kMinimumSettingsRecordBytes (68). With 680 bytes left, a count of
    // 10 is accepted and 11 marks the stream failed before anything is allocated, so Serialize
    // then returns false.
    if (stream.Failed() || count < 0 || count > left / kMinimumSettingsRecordBytes) {
      stream.MarkFailed();
      return;
    }
    settings_.resize(static_cast<std::size_t>(count));
  }
  for (SettingsRecord& record : settings_) {
    stream.SerializeBytes(record.raw.data(), record.raw.size());
    stream.Serialize(record.values);
    stream.SerializeString(record.text);
    stream.Serialize(record.tail);
  }
}

bool CreateEngine() {
  // The constructor itself stores the engine in gEngine, so a second call creates nothing.
  if (gEngine == nullptr) new Engine();
  return gEngine != nullptr;
}

Engine* GetEngine() { return gEngine; }

bool ShutdownEngine() {
  Engine* engine = gEngine;
  if (engine == nullptr) return false;
  // The engine is shut down and deleted before the command registry, the space queries and the
  // physics library are freed.
  engine->Shutdown();
  delete engine;
  FreeCommandRegistry();
  ReleaseSpaceQueries();
  ShutdownPhysics();
  return true;
}

}  // namespace tge

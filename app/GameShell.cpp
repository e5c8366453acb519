#include "app/GameShell.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/CountingFileSystem.h"
#include "app/FrameReport.h"
#include "app/PlayerStart.h"
#include "app/Screenshot.h"
#include "core/script/ProcessorClock.h"
#include "core/registry/BaseCommandIds.h"
#include "core/world/World.h"
#include "core/files/PackFileSystem.h"
#include "core/files/StdioFileSystem.h"
#include "core/math/Random.h"
#include "core/trees/ObjectServices.h"
#include "engine/Engine.h"
#include "platform/gfx/GlDevice.h"
#include "platform/gfx/GlDriverPin.h"
#include "platform/image/Image.h"
#include "platform/window/DesktopOpen.h"
#include "platform/window/EventPump.h"
#include "platform/window/InstanceLock.h"
#include "platform/window/MessageBox.h"
#include "platform/window/SystemCursor.h"
#include "platform/window/Window.h"
#include "services/Clock.h"
#include "services/EngineServices.h"
#include "services/ErrorMessage.h"
#include "services/RenderDevice.h"
#include "services/input/InputService.h"
#include "services/sound/SoundSystem.h"

namespace tge {

// Hands every window event to the input service while the services exist,
// as the window procedure did with every message.
class ShellInputForwarder : public platform::EventListener {
 public:
  void OnEvent(const platform::WindowEvent& event) override {
    if (EngineServices* services = GetEngineServices()) services->HandleInputMessage(event);
  }
};

namespace {

constexpr const char* kArchiveName = "data.csa";
constexpr const char* kDataFolder = "Data\\";
constexpr const char* kHelpFile = "Data\\Help.mht";
constexpr const char* kErrorCaption = "Error";
constexpr float kGammaMultiplier = 1.2f;
constexpr float kGammaOffset = -10.0f;

std::vector<std::uint8_t> ReadDiskFile(const std::string& path) {
  std::ifstream in(ResolveDiskPath(path, false), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The decoder gives blue, green, red, alpha; the window takes red first.
void SwapRedAndBlue(std::vector<std::uint8_t>& pixels) {
  for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) std::swap(pixels[i], pixels[i + 2]);
}

// The last error, with the data path in it spelt as the system spells it.
std::string ErrorNaming(const std::string& path) {
  std::string text = GetErrorMessage();
  if (const std::size_t at = text.find(path); at != std::string::npos) {
    text.replace(at, path.size(), ResolveDiskPath(path, false));
  }
  return text;
}

// The library's error, after why the archive was refused when it was; when
// neither the archive nor the library is there at all, which folder the game
// expects to start in.
std::string LibraryError(const std::string& path, bool archiveOpen, const std::string& archiveError) {
  std::string text = "System_Serialize: " + ErrorNaming(path);
  if (!archiveError.empty()) return archiveError + "\n" + text;
  if (!archiveOpen && !std::filesystem::exists(ResolveDiskPath(path, false))) {
    text += "\nThe game starts in its own folder, the one holding init.txt or data.csa; it was started in " +
            std::filesystem::current_path().string() + ".";
  }
  return text;
}

}  // namespace

GameShell::GameShell(StartupConfig config) : config_(std::move(config)) {}

GameShell::~GameShell() { Shutdown(); }

// A run that takes a picture is started by a script or a test: its errors
// go to standard error and the exit status, never to a box that waits.
int GameShell::Run() {
  platform::SetMessageBoxesShown(!config_.screenshot);
  if (!CheckOptions()) return kExitBadOptions;
  lock_ = std::make_unique<platform::InstanceLock>(config_.title);
  if (lock_->State() == platform::InstanceLock::Result::kHeldElsewhere) {
    const std::string desktop = platform::InstanceLock::Desktop();
    std::fprintf(stderr, "Another instance of \"%s\" is running on this desktop (%s); only one may run at a time.\n",
                 config_.title.c_str(), desktop.empty() ? "no display" : desktop.c_str());
    return kExitNormal;
  }
  if (lock_->State() == platform::InstanceLock::Result::kUnavailable) {
    std::fprintf(stderr, "Cannot tell whether the game already runs: %s\n", lock_->Error().c_str());
  }
  if (!OpenWindow()) return kExitStartupFailed;
  OpenArchive();
  if (!StartServices() || !LoadLibrary() || !StartEngine() || !OpenFirstScene()) return kExitStartupFailed;
  Engine& engine = *GetEngine();
  engine.SetRunning(true);
  cursor_ = std::make_unique<platform::SystemCursor>();
  cursor_->Show(false);
  if (RenderDevice* device = GetRenderDevice()) {
    const RenderDevice::GammaCurve curve{.multiply = kGammaMultiplier, .add = kGammaOffset};
    device->SetGamma(curve, curve, curve);
  }
  Loop();
  WriteFrameReport();
  Shutdown();
  return exitCode_;
}

// Options that do nothing are named and left aside; options that cannot
// work keep the game from starting.
bool GameShell::CheckOptions() const {
  for (const std::string& line : config_.ignoredOptions) std::fprintf(stderr, "%s\n", line.c_str());
  for (const std::string& line : config_.optionErrors) std::fprintf(stderr, "%s\n", line.c_str());
  return config_.optionErrors.empty();
}

bool GameShell::OpenWindow() {
  gfx::GlDevice::PrepareWindowAttributes();
  platform::WindowSettings settings;
  settings.title = config_.title;
  settings.width = config_.settings.width;
  settings.height = config_.settings.height;
  settings.fullScreen = config_.settings.fullScreen != 0;
  std::string error;
  window_ = platform::Window::Create(settings, error);
  if (!window_) {
    ShowError("Error - Creating the window: " + error);
    return false;
  }
  LoadIcon();
  pump_ = std::make_unique<platform::EventPump>(*window_);
  input_ = std::make_unique<ShellInputForwarder>();
  pump_->AddListener(*input_);
  return true;
}

// A missing or unreadable icon leaves the window without one.
void GameShell::LoadIcon() {
  const std::vector<std::uint8_t> bytes = ReadDiskFile(config_.icon);
  image::Image icon;
  std::string error;
  if (bytes.empty() || !image::DecodeImage(bytes, icon, error)) return;
  SwapRedAndBlue(icon.pixels);
  const platform::RgbaPixels pixels{static_cast<int>(icon.width), static_cast<int>(icon.height),
                                    std::span<const std::uint8_t>(icon.pixels.data(), icon.FaceBytes())};
  window_->SetIcon(pixels);
}

// Without the archive every file is read from the disk; a damaged one is
// left aside the same way, and reported once the library shows whether the
// game can go on without it.
void GameShell::OpenArchive() {
  std::string error;
  archive_ = OpenPackFile(kArchiveName, nullptr, false, &error);
  if (archive_) {
    SetFileSystem(archive_.get());
  } else if (std::filesystem::exists(kArchiveName)) {
    archiveError_ = error;
  }
  if (!config_.frameTimesFile.empty()) {
    countingFiles_ = std::make_unique<CountingFileSystem>(*GetFileSystem());
    SetFileSystem(countingFiles_.get());
    frameReport_ = std::make_unique<FrameReport>();
  }
}

bool GameShell::StartServices() {
  CreateEngineServices();
  servicesCreated_ = true;
  EngineServices& services = *GetEngineServices();
  auto sound = std::make_unique<SoundSystem>();
  soundSystem_ = sound.get();
  services.SetSoundSystem(std::move(sound));
  services.SetSubsystem(ServiceSlot::kRenderDevice, std::make_unique<RenderDevice>(GlRenderDeviceBackend()));
  services.SetInputService(std::make_unique<InputService>());
  services.SetEventPump(pump_.get());
  config_.settings.window = window_->NativeHandle();
  if (!services.Initialize(&config_.settings)) {
    ShowError(std::string(GetErrorMessage()) + kSystemRequirementsNote);
    const std::string help = ResolveDiskPath(config_.dataRoot + kHelpFile, false);
    // Like the box, the help opens only where someone may read it.
    if (platform::CanShowMessageBox() && std::filesystem::exists(help)) platform::OpenWithDesktop(help);
    return false;
  }
  if (GetRenderDevice() != nullptr) gfx::KeepGlDriverLoaded();
  if (services.BeginFrame()) services.EndFrame();
  services.SetDataFolder(config_.dataRoot);
  return true;
}

bool GameShell::LoadLibrary() {
  EngineServices& services = *GetEngineServices();
  const std::string folder = config_.dataRoot + kDataFolder;
  const std::string fallback = folder + kDefaultLibrary;
  if (services.SerializeLibrary(folder + config_.library, 1) || services.SerializeLibrary(fallback, 1)) {
    if (!archiveError_.empty()) std::fprintf(stderr, "%s\n", archiveError_.c_str());
    return true;
  }
  ShowError(LibraryError(fallback, archive_ != nullptr, archiveError_));
  return false;
}

// The game's scripts run on this thread, under the watch of its processor
// time (core/script/ProcessorClock.h), in every build.
bool GameShell::StartEngine() {
  WatchThreadProcessorTime();
  SetThreadProcessorClockScale(config_.slowClock);
  CreateEngine();
  Engine& engine = *GetEngine();
  engine.SetDataPath(config_.dataRoot + kDataFolder);
  engine.SetQuitCallback(&platform::EventPump::PostQuit);
  if (config_.screenshot && config_.screenshot->step > 0) World::SetClock([this] { return shotClock_; });
  return true;
}

// The global scene opens with its physics built and started, so the
// simulator counts as on without building it again. Keys pressed while it
// loaded do not act on its first menu.
bool GameShell::OpenFirstScene() {
  Engine& engine = *GetEngine();
  if (config_.playerStartMode) {
    if (!StartPlayer(engine, config_)) {
      ShowError(kNoStartSpaceMessage);
      return false;
    }
  } else {
    if (!engine.OpenObjectFile(engine, config_.globalScene)) {
      ShowError(ErrorNaming(config_.dataRoot + kDataFolder + config_.globalScene));
      return false;
    }
    RaiseEventInTree(engine, kEventOnEngineStarted);
    engine.MarkSimulatorBuilt();
  }
  GetEngineServices()->DiscardWaitingInput();
  return true;
}

// The loop sleeps in the pump while the window is minimised.
void GameShell::Loop() {
  int frames = 0;
  for (;;) {
    pump_->PumpEvents();
    if (pump_->QuitRequested()) return;
    if (window_->IsMinimised()) {
      pump_->WaitForEvents();
    } else {
      if (config_.screenshot) shotClock_ += config_.screenshot->step;
      RunFrame();
      // The first frame loads the game's data: what was pressed meanwhile
      // goes, as after the first scene's load.
      if (++frames == 1) GetEngineServices()->DiscardWaitingInput();
      if (config_.screenshot && frames == config_.screenshot->frame) TakeScreenshot();
    }
  }
}

void GameShell::RunFrame() {
  if (frameReport_) frameReport_->BeginFrame(countingFiles_->OpenCount());
  GetEngine()->RunFrame();
  if (frameReport_) frameReport_->EndFrame(countingFiles_->OpenCount());
}

// The picture of the requested frame, then the end of the game.
void GameShell::TakeScreenshot() {
  std::string error;
  if (!WriteScreenshot(config_.screenshot->file, error)) {
    std::fprintf(stderr, "Screenshot: %s\n", error.c_str());
    exitCode_ = kExitStartupFailed;
  }
  platform::EventPump::PostQuit();
}

void GameShell::WriteFrameReport() {
  std::string error;
  if (!frameReport_ || frameReport_->Write(config_.frameTimesFile, error)) return;
  std::fprintf(stderr, "Frame times: %s\n", error.c_str());
  exitCode_ = kExitStartupFailed;
}

// The sound fades out first, so that nothing stops with a click; then the
// archive, the engine, the services, and the window they drew into. Safe to
// repeat.
void GameShell::Shutdown() {
  if (servicesCreated_ && soundSystem_ != nullptr) soundSystem_->GetDevice().FadeOut();
  if (countingFiles_) SetFileSystem(archive_.get());
  countingFiles_.reset();
  if (archive_) ClosePackFile(std::move(archive_));
  ShutdownEngine();
  // The shot clock reads this shell: it goes with it.
  if (config_.screenshot) World::SetClock(&GetElapsedSeconds);
  if (servicesCreated_) DestroyEngineServices();
  servicesCreated_ = false;
  soundSystem_ = nullptr;
  cursor_.reset();
  if (pump_ && input_) pump_->RemoveListener(*input_);
  pump_.reset();
  input_.reset();
  window_.reset();
}

void GameShell::ShowError(const std::string& text) {
  platform::ShowMessageBox(kErrorCaption, text, window_ ? window_->NativeHandle() : nullptr);
}

int RunGame(const std::string& commandLine, const std::string& folder) {
  StartupConfig config = ReadStartupConfig(commandLine, folder);
  SeedRand(StartSeed(config));
  GameShell shell(std::move(config));
  return shell.Run();
}

}  // namespace tge

/*
 * Owns the subsystem slots and their running flags, the resource and text databases, and the
 * render queue, view and post effects that a frame passes through. Subsystems are handed over with
 * SetSubsystem or its typed forms, which also keep a typed pointer. Initialize then starts them in
 * slot order, and Shutdown stops them after the resources are gone. A frame runs BeginFrame,
 * RenderFrame and EndFrame, each passing the render device to the frame renderer. Input and sound
 * calls forward to the typed pointers or to a sound resource's playback, with neutral results
 * otherwise; one instance lives in a file-level pointer.
 */
#include "services/EngineServices.h"

#include "core/files/StdioFileSystem.h"
#include "platform/window/EventPump.h"
#include "services/ErrorMessage.h"
#include "services/RenderDevice.h"
#include "services/input/InputService.h"
#include "services/resources/ResourceLibrary.h"
#include "services/sound/SoundLevels.h"
#include "services/sound/SoundResource.h"
#include "services/sound/SoundSystem.h"

namespace tge {
namespace {

// Set by CreateEngineServices and reset by DestroyEngineServices.
std::unique_ptr<EngineServices> gServices;

// Every sound operation goes through here; null for a resource that is not a sound resource or
// that has no loaded playback.
SoundPlayback* PlaybackOf(Resource* sound) {
  SoundResource* resource = ResourceCast<SoundResource>(sound);
  return resource ? resource->GetLoadedPlayback() : nullptr;
}

template <class Change>
void ChangeVoice(Resource* sound, Change change) {
  if (SoundPlayback* playback = PlaybackOf(sound)) change(playback->GetVoice());
}

// Player 0's actions that step the post-effect amounts.
constexpr int kBloomLessAction = 329, kBloomMoreAction = 333, kBlurLessAction = 334, kBlurMoreAction = 335;
// Held down, it also shows terrain as wireframe.
constexpr int kTerrainWireframeAction = kBloomMoreAction;

// Maps a slot index to its enable field; the order here decides which field Initialize checks for
// each slot it walks from 0.
std::int32_t& EnableField(StartupSettings& settings, int slot) {
  static constexpr std::array<std::int32_t StartupSettings::*, kServiceSlotCount> kFields = {
      &StartupSettings::soundEnabled, &StartupSettings::renderDeviceEnabled, &StartupSettings::inputEnabled};
  return settings.*kFields[static_cast<std::size_t>(slot)];
}

}  // namespace

EngineServices::EngineServices() = default;

EngineServices::~EngineServices() { Shutdown(); }

void EngineServices::SetSubsystem(ServiceSlot slot, std::unique_ptr<ServiceSubsystem> subsystem) {
  const auto index = static_cast<std::size_t>(slot);
  // A running occupant is stopped before it is replaced, and the typed pointer is cleared so it
  // cannot outlive the object it points to.
  StopSubsystem(static_cast<int>(slot));
  if (slot == ServiceSlot::kInput) input_ = nullptr;
  if (slot == ServiceSlot::kSound) sound_ = nullptr;
  subsystems_[index] = std::move(subsystem);
}

void EngineServices::SetInputService(std::unique_ptr<InputService> input) {
  // Taken before the move empties the unique_ptr, and stored after SetSubsystem, which clears
  // input_.
  InputService* service = input.get();
  SetSubsystem(ServiceSlot::kInput, std::move(input));
  input_ = service;
}

void EngineServices::SetSoundSystem(std::unique_ptr<SoundSystem> sound) {
  SoundSystem* system = sound.get();
  SetSubsystem(ServiceSlot::kSound, std::move(sound));
  sound_ = system;
}

ServiceSubsystem* EngineServices::GetSubsystem(ServiceSlot slot) const {
  return subsystems_[static_cast<std::size_t>(slot)].get();
}

bool EngineServices::IsSubsystemRunning(ServiceSlot slot) const { return running_[static_cast<std::size_t>(slot)]; }

int EngineServices::Initialize(const StartupSettings* settings) {
  // FormatErrorMessage yields 0, so this records the text and fails in one step.
  if (!settings) return FormatErrorMessage("Error - No Startup Settings");
  // Later changes go to this copy only, never to the caller's settings.
  settings_ = *settings;
  for (int slot = 0; slot < kServiceSlotCount; ++slot) {
    std::int32_t& enabled = EnableField(settings_, slot);
    ServiceSubsystem* subsystem = subsystems_[static_cast<std::size_t>(slot)].get();
    // Running slots are skipped, so a repeated Initialize starts only what is not running.
    if (!enabled || running_[static_cast<std::size_t>(slot)]) continue;
    if (!subsystem) {
      // An enabled slot that was never handed over counts as disabled rather than as a failure.
      enabled = 0;
      continue;
    }
    // Cleared so the check below can tell whether Start wrote its own reason; only when it wrote
    // none is a generic text built from the name.
    ClearErrorMessage();
    if (!subsystem->Start(*this)) {
      if (GetErrorMessage()[0] == '\0') FormatErrorMessage("Error - Starting %s", subsystem->GetName());
      if (slot == static_cast<int>(ServiceSlot::kSound)) enabled = 0;
      // Stops the earlier slots in reverse order; the failing slot was never marked running, and
      // slots that never started are skipped by StopSubsystem.
      for (int started = slot - 1; started >= 0; --started) StopSubsystem(started);
      return 0;
    }
    running_[static_cast<std::size_t>(slot)] = true;
  }
  // Post effects need a render device; the save storage's result becomes Initialize's result.
  if (RenderDevice* device = GetRenderDevice()) postEffects_.Start(*device);
  return InitSaveStorage();
}

void EngineServices::StopSubsystem(int slot) {
  const auto index = static_cast<std::size_t>(slot);
  if (!running_[index]) return;
  subsystems_[index]->Stop();
  running_[index] = false;
}

int EngineServices::Shutdown() {
  // Queued commands and the current material point at resources about to go.
  renderQueue_.Reset();
  if (RenderDevice* device = GetRenderDevice()) device->Material().Forget();
  postEffects_.Stop();
  resources_.DeleteAll();
  // Subsystems stop only after the resources are deleted; StopSubsystem skips slots that are not
  // running, so the destructor's second Shutdown stops nothing again.
  for (int slot = 0; slot < kServiceSlotCount; ++slot) StopSubsystem(slot);
  textDatabase_.reset();
  return 1;
}

int EngineServices::SerializeLibrary(const std::string& path, int reading) {
  // Writing ends here; when reading, the text database is replaced only after the library was
  // read, so a failed read keeps the old one.
  if (!reading) return WriteResourceLibrary(path, resources_, libraryValue_);
  if (!ReadResourceLibrary(path, resources_, libraryValue_)) return 0;
  textDatabase_ = std::make_unique<TextDatabase>();
  textDatabase_->Read(GetTextDatabasePath(GetDataFolder(), path));
  return 1;
}

int EngineServices::BeginFrame() {
  RenderDevice* device = GetRenderDevice();
  if (!device) return 0;
  // Video pictures are uploaded before the frame begins, so this frame draws the current ones.
  resources_.GetVideoTextures().UploadFrames();
  return frameRender_.BeginFrame(*device);
}

int EngineServices::RenderFrame() {
  RenderDevice* device = GetRenderDevice();
  // No device counts as success here, unlike BeginFrame, which returns 0.
  if (!device) return 1;
  PostEffectActions actions;
  actions.blurLess = IsInputActionPressed(0, kBlurLessAction) != 0;
  actions.blurMore = IsInputActionPressed(0, kBlurMoreAction) != 0;
  actions.bloomMore = IsInputActionPressed(0, kBloomMoreAction) != 0;
  actions.bloomLess = IsInputActionPressed(0, kBloomLessAction) != 0;
  // Read without polling: a poll per terrain tile would eat the frame's presses.
  const bool terrainWireframe = GetInputActionValue(0, kTerrainWireframeAction) != 0;
  return frameRender_.RenderFrame(*device, actions, terrainWireframe);
}

int EngineServices::EndFrame() { return frameRender_.EndFrame(GetRenderDevice()); }

int EngineServices::PlayOverlayMovie(const std::string& name, const MovieSkipTest& skip) {
  // For name "intro" this opens the data folder + "Data/intro.mpg", as resolved by
  // ResolveFileToOpen.
  return tge::PlayOverlayMovie(*this, ResolveFileToOpen(GetDataFolder() + "Data/" + name + ".mpg"), skip);
}

const TextNode* EngineServices::FindTextEntry(const std::string& path) const {
  return textDatabase_ ? textDatabase_->FindNode(path) : nullptr;
}

std::string EngineServices::GetText(const std::string& path) const {
  const TextNode* entry = FindTextEntry(path);
  // A missing entry or database shows its key, never an empty text.
  return entry ? entry->GetText() : path;
}

void EngineServices::HandleInputMessage(const platform::WindowEvent& event) {
  if (input_) input_->OnEvent(event);
}

// The events that waited reach the devices first, so that what they hold
// is what the player holds now.
void EngineServices::DiscardWaitingInput() {
  // Pumping comes first; dropping first would leave the pumped events live.
  if (pump_ != nullptr) pump_->PumpEvents();
  if (input_ != nullptr) input_->DropWaitingInput();
}

void EngineServices::MarkHeldInput() {
  if (input_ != nullptr) input_->MarkHeldInput();
}

int EngineServices::PollInput(float timeStep) { return input_ ? input_->PollInput(timeStep) : 0; }

float EngineServices::GetInputActionValue(int player, int action) const {
  return input_ ? input_->GetInputActionValue(player, action) : 0.0f;
}

int EngineServices::IsInputActionPressed(int player, int action) const {
  return input_ ? input_->IsInputActionPressed(player, action) : 0;
}

int EngineServices::IsInputActionReleased(int player, int action) const {
  return input_ ? input_->IsInputActionReleased(player, action) : 0;
}

int EngineServices::IsInputPressed(int player, int input) const {
  return input_ ? input_->IsInputPressed(player, input) : 0;
}

std::uint32_t EngineServices::GetInputDeviceFlags(int player) const {
  return input_ ? input_->GetInputDeviceFlags(player) : 0;
}

ViewAction EngineServices::GetViewAction(int player, int action) const {
  return input_ ? input_->GetViewAction(player, action) : ViewAction{};
}

const InputState* EngineServices::GetFocusInput() const { return input_ ? input_->GetFocusInput() : nullptr; }

const char* EngineServices::GetInputName(int input) const { return input_ ? input_->GetInputName(input) : nullptr; }

int EngineServices::GetTypedCharacter() { return input_ ? input_->GetTypedCharacter() : 0; }

void EngineServices::StartSound(Resource* sound, int loop) {
  SoundPlayback* playback = PlaybackOf(sound);
  if (!playback) return;
  playback->Start(loop != 0);
  // Scale 1 leaves the group volume times the resource's own volume.
  UpdateSoundVolume(sound, 1.0f);
}

void EngineServices::StopSound(Resource* sound) {
  if (SoundPlayback* playback = PlaybackOf(sound)) playback->Stop();
}

void EngineServices::FadeOutSound(Resource* sound) {
  if (SoundPlayback* playback = PlaybackOf(sound)) playback->FadeOutAndStop();
}

void EngineServices::PauseSound(Resource* sound) {
  if (SoundPlayback* playback = PlaybackOf(sound)) playback->Pause();
}

void EngineServices::ResumeSound(Resource* sound) {
  if (SoundPlayback* playback = PlaybackOf(sound)) playback->Resume();
}

int EngineServices::IsSoundPlaying(Resource* sound) {
  SoundPlayback* playback = PlaybackOf(sound);
  return playback && playback->IsPlaying() ? 1 : 0;
}

void EngineServices::UpdateSoundVolume(Resource* sound, float scale) {
  SoundResource* resource = ResourceCast<SoundResource>(sound);
  if (!resource) return;
  // E.g. group volume 0.5, resource volume 0.8 and scale 1 give 0.4, which is then converted to an
  // attenuation.
  const float volume = soundGroups_.GetVolume(resource->group) * resource->volume * scale;
  ChangeVoice(sound, [volume](audio::Voice& voice) { voice.SetVolume(AttenuationFromVolume(volume)); });
}

void EngineServices::SetSoundPan(Resource* sound, float pan) {
  ChangeVoice(sound, [pan](audio::Voice& voice) { voice.SetPan(PanFromBalance(pan)); });
}

void EngineServices::SetSoundFrequency(Resource* sound, float ratio) {
  ChangeVoice(sound, [ratio](audio::Voice& voice) {
    voice.SetFrequency(FrequencyFromRatio(ratio, voice.BaseFrequency()));
  });
}

void EngineServices::SetSoundPosition(Resource* sound, const Vector3* position) {
  if (!position) return;
  ChangeVoice(sound, [position](audio::Voice& voice) { voice.SetPosition(ToAudioVector(*position)); });
}

void EngineServices::SetSoundDistances(Resource* sound, float minimum, float maximum) {
  ChangeVoice(sound, [=](audio::Voice& voice) { voice.SetDistances(minimum, maximum); });
}

void EngineServices::SetSoundConeOrientation(Resource* sound, const Vector3* direction) {
  if (!direction) return;
  ChangeVoice(sound, [direction](audio::Voice& voice) { voice.SetConeOrientation(ToAudioVector(*direction)); });
}

void EngineServices::SetSoundConeOutsideVolume(Resource* sound, float volume) {
  ChangeVoice(sound, [volume](audio::Voice& voice) { voice.SetConeOutsideVolume(ConeAttenuationFromVolume(volume)); });
}

void EngineServices::UpdateSoundListener(const ViewFrame* camera) {
  // Needs both the typed pointer and the running flag, so a sound system that was handed over but
  // not started, or was stopped, is left alone.
  if (sound_ && IsSubsystemRunning(ServiceSlot::kSound)) sound_->UpdateListener(camera);
}

bool CreateEngineServices() {
  // Creates only once; a repeated call keeps the existing object.
  if (!gServices) gServices = std::make_unique<EngineServices>();
  return true;
}

EngineServices* GetEngineServices() { return gServices.get(); }

ResourceRef AcquireServiceResource(const std::string& name, int type) {
  EngineServices* services = GetEngineServices();
  return services != nullptr ? services->GetResources().AcquireResource(name, type) : ResourceRef();
}

ResourceRef AcquireOptionalServiceResource(const std::string& name, int type) {
  EngineServices* services = GetEngineServices();
  return services != nullptr ? services->GetResources().AcquireOptionalResource(name, type) : ResourceRef();
}

Resource* AcquiredServiceResource(ResourceRef& ref, const std::string& name, int type) {
  // A ref that already holds a resource, or an empty name, skips the lookup; a failed lookup
  // leaves the ref empty, so the next call tries again.
  if (!ref && !name.empty()) ref = AcquireServiceResource(name, type);
  return ref.Get();
}

void DestroyEngineServices() {
  // Shuts down before the reset, so resources go before the subsystems stop.
  if (gServices) gServices->Shutdown();
  gServices.reset();
}

}  // namespace tge

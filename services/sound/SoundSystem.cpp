/*
 * Runs the audio device, the streaming thread and optional capture for one process. A pointer to
 * the running system is published only after a successful Start. Resources look it up when they
 * load, so sounds load nothing until Start succeeds and nothing after Stop begins.
 */
#include "services/sound/SoundSystem.h"

#include <algorithm>

#include "services/EngineServices.h"
#include "services/ErrorMessage.h"
#include "services/sound/SoundLevels.h"

namespace tge {
namespace {

SoundSystem* gRunning = nullptr;

}  // namespace

SoundSystem* GetRunningSoundSystem() { return gRunning; }

SoundSystem::~SoundSystem() { Stop(); }

bool SoundSystem::Start(EngineServices& services) {
  const StartupSettings& settings = services.GetSettings();
  // A negative frequency in the settings is passed to the device as 0.
  if (!device_.Open(static_cast<std::uint32_t>(std::max(settings.soundFrequency, 0)))) {
    return FormatErrorMessage("Error - Creating OpenAL Sound: %s\nStart the game with -s_e=0 to play without sound.",
                              device_.Error().c_str());
  }
  streams_ = std::make_shared<SoundStreamThread>(settings.soundVoiceLimit);
  streams_->Start();
  if (settings.soundCaptureEnabled) {
    // One second of mono sound; nothing reads it yet.
    const audio::PcmFormat format{1, static_cast<std::uint32_t>(std::max(settings.soundFrequency, 0)),
                                  static_cast<std::uint16_t>(settings.soundBitsPerSample)};
    // The capacity argument is the sample rate, which holds one second of frames.
    capture_.Open(format, format.sampleRate);
  }
  // Cleared so that the first listener update after a restart has zero velocity.
  previousEye_.reset();
  gRunning = this;
  return true;
}

void SoundSystem::Stop() {
  // Cleared first, so no resource finds the system while its thread and devices are closing.
  if (gRunning == this) gRunning = nullptr;
  if (streams_) streams_->Stop();
  capture_.Close();
  device_.Close();
}

void SoundSystem::UpdateListener(const ViewFrame* camera) {
  if (camera) {
    audio::Listener& listener = device_.GetListener();
    const Vector3& eye = camera->eye;
    const Vector3 from = previousEye_.value_or(eye);
    listener.SetPosition(ToAudioVector(eye));
    listener.SetOrientation(ToAudioVector(camera->forward), ToAudioVector(camera->up));
    // Velocity is displacement per update, not per second. An eye moving from (0,0,0) to (1,0,2)
    // gives (1,0,2).
    listener.SetVelocity({eye.x - from.x, eye.y - from.y, eye.z - from.z});
    previousEye_ = eye;
  }
  device_.CommitDeferredSettings();
}

}  // namespace tge

#define AL_ALEXT_PROTOTYPES
#include "platform/audio/AudioContext.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/audio/Voice.h"

namespace tge::audio {
namespace {

constexpr float kSpeedOfSoundMetres = 343.3f;
constexpr int kMixesToWait = 2;
constexpr auto kLongestMixWait = std::chrono::milliseconds(250);

void SetVector(ALenum parameter, const Vec3& v) {
  const Vec3 al = ToOpenAl(v);
  alListener3f(parameter, al.x, al.y, al.z);
}

}  // namespace

AudioContext::AudioContext(ALCdevice* device, ALCcontext* context)
    : device_(device),
      context_(context),
      reportsDisconnect_(alcIsExtensionPresent(device, "ALC_EXT_disconnect") == ALC_TRUE),
      hasDeviceClock_(alcIsExtensionPresent(device, "ALC_SOFT_device_clock") == ALC_TRUE) {
  auto lock = Lock();
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  ApplyListener();
}

AudioContext::~AudioContext() {
  if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

std::unique_lock<std::mutex> AudioContext::Lock() {
  std::unique_lock lock(mutex_);
  if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
  return lock;
}

void AudioContext::Register(Voice* voice) { voices_.push_back(voice); }

void AudioContext::FadeOutAll() {
  {
    auto lock = Lock();
    alListenerf(AL_GAIN, 0.0f);
  }
  WaitForMix();
}

void AudioContext::WaitForMix() {
  ALCint refresh = 0;
  alcGetIntegerv(device_, ALC_REFRESH, 1, &refresh);
  if (refresh <= 0 || !hasDeviceClock_) return;
  const auto clock = [this] {
    ALCint64SOFT nanoseconds = 0;
    alcGetInteger64vSOFT(device_, ALC_DEVICE_CLOCK_SOFT, 1, &nanoseconds);
    return nanoseconds;
  };
  const ALCint64SOFT until = clock() + kMixesToWait * 1'000'000'000LL / refresh;
  const auto giveUp = std::chrono::steady_clock::now() + kLongestMixWait;
  while (clock() < until && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void AudioContext::Unregister(Voice* voice) { std::erase(voices_, voice); }

void AudioContext::ApplyListener() const {
  SetVector(AL_POSITION, listener_.position);
  SetVector(AL_VELOCITY, listener_.velocity);
  const Vec3 front = ToOpenAl(listener_.front);
  const Vec3 top = ToOpenAl(listener_.top);
  const ALfloat orientation[6] = {front.x, front.y, front.z, top.x, top.y, top.z};
  alListenerfv(AL_ORIENTATION, orientation);
  alSpeedOfSound(kSpeedOfSoundMetres / listener_.distanceFactor);
  alDopplerFactor(listener_.dopplerFactor);
}

void AudioContext::Commit() {
  // Applied as one batch, so the mixer never hears the listener moved and
  // the voices not yet.
  alDeferUpdatesSOFT();
  listener_ = pendingListener_;
  ApplyListener();
  for (Voice* voice : voices_) voice->CommitDeferred(listener_);
  alProcessUpdatesSOFT();
}

bool AudioContext::IsConnected() const {
  if (!reportsDisconnect_) return true;
  ALCint connected = ALC_TRUE;
  alcGetIntegerv(device_, ALC_CONNECTED, 1, &connected);
  return connected != ALC_FALSE;
}

}  // namespace tge::audio

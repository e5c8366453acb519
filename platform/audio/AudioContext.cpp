/*
 * Wraps one OpenAL device and context; each Lock takes the mutex and makes the context current.
 * Voices register so that Commit can push the staged listener and each voice's deferred state to
 * the mixer as one batch. Sources given to Retire are kept until two mixes have passed, judged by
 * the device clock where the device has one and by the steady clock otherwise, and StopRetired
 * then deletes them. Close waits out and deletes all that remain. The define must come before the
 * AL headers so alext.h declares the extension functions used here.
 */
#define AL_ALEXT_PROTOTYPES
#include "platform/audio/AudioContext.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <thread>

#include "platform/audio/Voice.h"

namespace tge::audio {
namespace {

// In metres per second, divided by the listener's distanceFactor: at factor 2 OpenAL is told
// 171.65.
constexpr float kSpeedOfSoundMetres = 343.3f;
constexpr int kMixesToWait = 2;
// With a device clock, this steady deadline is a cap that ends the wait even if the device clock
// never reaches its mark.
constexpr auto kLongestMixWait = std::chrono::milliseconds(250);
// A mix's length where the device does not tell its refresh rate.
constexpr auto kUsualMix = std::chrono::milliseconds(20);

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
  // Locked so the context is current for the first AL calls.
  auto lock = Lock();
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  ApplyListener();
}

AudioContext::~AudioContext() {
  // Released as current before it is destroyed, and the device is closed last.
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
    // The lock is let go before waiting, so other threads can use the context while two mixes play
    // out the silence.
    auto lock = Lock();
    alListenerf(AL_GAIN, 0.0f);
  }
  WaitForMix();
}

void AudioContext::WaitForMix() {
  const MixDeadline deadline = TwoMixesFromNow();
  while (!HasPassed(deadline)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

AudioContext::MixDeadline AudioContext::TwoMixesFromNow() const {
  ALCint refresh = 0;
  alcGetIntegerv(device_, ALC_REFRESH, 1, &refresh);
  // Example: a refresh of 50 per second gives 20 ms mixes; 0, or no answer, falls back to
  // kUsualMix.
  const std::chrono::nanoseconds mix = refresh > 0 ? std::chrono::nanoseconds(1'000'000'000LL / refresh) : kUsualMix;
  const auto now = std::chrono::steady_clock::now();
  if (!hasDeviceClock_) return {std::nullopt, now + kMixesToWait * mix};
  return {DeviceClock() + kMixesToWait * mix.count(), now + kLongestMixWait};
}

// Either clock may end the wait.
bool AudioContext::HasPassed(const MixDeadline& deadline) const {
  return (deadline.deviceClock && DeviceClock() >= *deadline.deviceClock) ||
         std::chrono::steady_clock::now() >= deadline.steady;
}

std::int64_t AudioContext::DeviceClock() const {
  ALCint64SOFT nanoseconds = 0;
  alcGetInteger64vSOFT(device_, ALC_DEVICE_CLOCK_SOFT, 1, &nanoseconds);
  return nanoseconds;
}

void AudioContext::Retire(unsigned source, SourceData data) {
  retired_.push_back({source, std::move(data), TwoMixesFromNow()});
}

void AudioContext::DeleteSource(unsigned source, const SourceData& data) const {
  alSourceStop(source);
  alDeleteSources(1, &source);
  if (!data.ownBuffers.empty()) alDeleteBuffers(static_cast<ALsizei>(data.ownBuffers.size()), data.ownBuffers.data());
}

void AudioContext::StopRetired() { StopRetired(false); }

void AudioContext::FinishRetiring() {
  {
    auto lock = Lock();
    if (retired_.empty()) return;
  }
  // Waits outside the lock, then deletes every retired source, due or not.
  WaitForMix();
  StopRetired(true);
}

void AudioContext::Close() {
  {
    auto lock = Lock();
    closing_ = true;
  }
  FinishRetiring();
}

// The data the stopped sources shared (a sound buffer, whose deletion takes
// the lock) is let go after the lock.
void AudioContext::StopRetired(bool all) {
  std::vector<RetiredSource> stopped;
  auto lock = Lock();
  // stable_partition moves the due sources to the front in their old order; with all set, every
  // one goes.
  const auto firstKept = std::stable_partition(retired_.begin(), retired_.end(), [&](const RetiredSource& retired) {
    return all || HasPassed(retired.mixed);
  });
  std::move(retired_.begin(), firstKept, std::back_inserter(stopped));
  retired_.erase(retired_.begin(), firstKept);
  for (const RetiredSource& retired : stopped) DeleteSource(retired.source, retired.data);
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
  // Without ALC_EXT_disconnect a lost device cannot be seen, so it counts as connected.
  if (!reportsDisconnect_) return true;
  ALCint connected = ALC_TRUE;
  alcGetIntegerv(device_, ALC_CONNECTED, 1, &connected);
  return connected != ALC_FALSE;
}

}  // namespace tge::audio

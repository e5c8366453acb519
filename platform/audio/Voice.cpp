/*
 * Keeps one OpenAL source per voice and applies volume, pan and pitch to it at once, while
 * positional settings collect in pending_ until CommitDeferred writes them. A heard source that
 * goes, in ReleaseSource or FadeOut, is set to gain 0 and either retired to the context with what
 * it plays from or, when the context no longer takes retired sources, waited on for one mix and
 * deleted. Steps that wait on the context drop the lock first and take it again after.
 */
#include "platform/audio/Voice.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/audio/AudioContext.h"
#include "platform/audio/VolumeConversion.h"

namespace tge::audio {
namespace {

constexpr std::uint32_t kMinFrequency = 100;
constexpr std::uint32_t kMaxFrequency = 200000;

float Distance(const Vec3& a, const Vec3& b) {
  return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

void SetSourceVector(unsigned source, ALenum parameter, const Vec3& v) {
  alSource3f(source, parameter, v.x, v.y, v.z);
}

}  // namespace

Voice::Voice(std::shared_ptr<AudioContext> context, VoiceMode mode, std::uint16_t channels,
             std::uint32_t baseFrequency)
    : context_(std::move(context)),
      positional_(mode == VoiceMode::Positional && channels == 1),
      mono_(channels == 1),
      baseFrequency_(baseFrequency),
      frequency_(baseFrequency) {
  // Without a context no source is made, and every later call finds source_ 0.
  if (!context_) return;
  // Retired sources whose silence has been mixed are stopped before a new source is asked for;
  // StopRetired is called without the lock.
  context_->StopRetired();
  auto lock = context_->Lock();
  source_ = NewSource(lock);
  if (!source_) return;
  SetUpSource();
  if (positional_) {
    context_->Register(this);
    // A new positional voice is placed at once from its default settings and the committed
    // listener.
    CommitDeferred(context_->CommittedListener());
  }
}

Voice::~Voice() { ReleaseSource({}); }

unsigned Voice::NewSource(std::unique_lock<std::mutex>& lock) const {
  for (bool madeRoom = false;; madeRoom = true) {
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() == AL_NO_ERROR) return source;
    // A second failure means there is no room even with every retired source finished; the first
    // failure lets them finish, waiting without the lock, and then tries once more.
    if (madeRoom) return 0;
    lock.unlock();
    context_->FinishRetiring();
    lock = context_->Lock();
  }
}

// Plain voices sit on the listener (or at their pan direction) and ignore distance.
void Voice::SetUpSource() const {
  alSourcei(source_, AL_SOURCE_RELATIVE, positional_ ? AL_FALSE : AL_TRUE);
  alSourcef(source_, AL_ROLLOFF_FACTOR, positional_ ? 1.0f : 0.0f);
}

void Voice::ReleaseSource(SourceData data) {
  auto lock = Lock();
  if (!source_) return;
  context_->Unregister(this);
  if (Heard()) {
    fading_ = true;
    ApplyGain();
    if (context_->TakesRetired()) {
      context_->Retire(std::exchange(source_, 0), std::move(data));
      return;
    }
    WaitForMix(lock);
  }
  context_->DeleteSource(std::exchange(source_, 0), data);
}

// A positional voice starts from where it was last placed: its settings
// given since the device's last commit reach the source before it sounds.
void Voice::PlaySource() {
  CommitDeferred(context_->CommittedListener());
  alSourcePlay(source_);
}

// OpenAL ramps a gain change over the mix that takes it up; a stop or a
// pause cuts the sound off where it is. A voice that is silent already (muted
// by distance, faded before) needs no retiring.
bool Voice::Heard() const {
  ALint state = AL_STOPPED;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING && !muted_ && !fading_ && !DeviceLost();
}

void Voice::FadeOut() {
  auto lock = Lock();
  if (!source_) return;
  // Heard is read before fading_ is set; afterwards it would always be false and the source would
  // never be replaced.
  const bool heard = Heard();
  fading_ = true;
  ApplyGain();
  if (heard) ReplaceSource(lock);
}

void Voice::ReplaceSource(std::unique_lock<std::mutex>& lock) {
  // When the context is closing no fresh source is made, so the old one is kept, faded, and waited
  // on.
  ALuint fresh = context_->TakesRetired() ? NewSource(lock) : 0;
  std::optional<SourceData> data = fresh ? MoveDataTo(fresh) : std::nullopt;
  if (!data) {
    if (fresh) alDeleteSources(1, &fresh);
    WaitForMix(lock);
    return;
  }
  context_->Retire(std::exchange(source_, fresh), std::move(*data));
  // The fresh source starts from OpenAL's defaults, so every setting the voice holds is written to
  // it again.
  SetUpSource();
  ApplyGain();
  ApplyPan();
  ApplyPitch();
  CommitDeferred(context_->CommittedListener());
}

void Voice::WaitForMix(std::unique_lock<std::mutex>& lock) const {
  lock.unlock();
  context_->WaitForMix();
  lock = context_->Lock();
}

void Voice::EndFadeOut() {
  fading_ = false;
  ApplyGain();
}

// Decided by the context, which the voice keeps from its making to its end:
// its source changes under the lock, so it is read only with the lock held.
std::unique_lock<std::mutex> Voice::Lock() const {
  // An empty unique_lock owns no mutex, so its destructor unlocks nothing.
  return context_ ? context_->Lock() : std::unique_lock<std::mutex>();
}

void Voice::ApplyGain() const {
  alSourcef(source_, AL_GAIN, muted_ || fading_ ? 0.0f : GainFromVolume(volume_));
}

void Voice::ApplyPan() const {
  if (mono_ && !positional_) SetSourceVector(source_, AL_POSITION, PanDirection(pan_));
}

void Voice::SetVolume(std::int32_t volume) {
  auto lock = Lock();
  volume_ = std::clamp(volume, kMinVolume, kMaxVolume);
  if (source_) ApplyGain();
}

void Voice::SetPan(std::int32_t pan) {
  auto lock = Lock();
  pan_ = std::clamp(pan, kPanLeft, kPanRight);
  if (source_) ApplyPan();
}

void Voice::ApplyPitch() const {
  // Example: data at 22050 Hz set to 44100 Hz plays at pitch 2.0; with a base of 0 the pitch is
  // left alone.
  if (baseFrequency_ > 0) alSourcef(source_, AL_PITCH, static_cast<float>(frequency_) / baseFrequency_);
}

void Voice::SetFrequency(std::uint32_t hertz) {
  auto lock = Lock();
  // Example: 50 Hz is raised to 100; 0 restores the base rate.
  frequency_ = hertz == 0 ? baseFrequency_ : std::clamp(hertz, kMinFrequency, kMaxFrequency);
  if (source_) ApplyPitch();
}

template <typename Change>
void Voice::Defer(Change change) {
  // positional_ is fixed at construction, so it is read before the lock is taken.
  if (!positional_) return;
  auto lock = Lock();
  change(pending_);
}

void Voice::SetPosition(const Vec3& position) {
  if (IsFinite(position)) Defer([&](Settings3D& s) { s.position = position; });
}

void Voice::SetVelocity(const Vec3& velocity) {
  if (IsFinite(velocity)) Defer([&](Settings3D& s) { s.velocity = velocity; });
}

void Voice::SetDistances(float minimum, float maximum) {
  if (!std::isfinite(minimum) || !std::isfinite(maximum)) return;
  Defer([&](Settings3D& s) {
    s.minDistance = std::max(minimum, 0.0f);
    // Example: (-3, 2) gives minimum 0 and maximum 2; (5, 2) gives 5 and 5.
    s.maxDistance = std::max(maximum, s.minDistance);
  });
}

void Voice::SetConeOrientation(const Vec3& direction) {
  if (IsFinite(direction)) Defer([&](Settings3D& s) { s.coneDirection = direction; });
}

void Voice::SetConeAngles(float insideDegrees, float outsideDegrees) {
  if (!std::isfinite(insideDegrees) || !std::isfinite(outsideDegrees)) return;
  Defer([&](Settings3D& s) {
    s.coneInside = std::clamp(insideDegrees, 0.0f, 360.0f);
    // The outside angle is never narrower than the inside one: (90, 45) gives 90 and 90.
    s.coneOutside = std::clamp(outsideDegrees, s.coneInside, 360.0f);
  });
}

void Voice::SetConeOutsideVolume(std::int32_t volume) {
  Defer([&](Settings3D& s) { s.coneOutsideVolume = volume; });
}

bool Voice::IsMutedByDistance() const {
  auto lock = Lock();
  return muted_;
}

bool Voice::IsDeviceLost() const {
  auto lock = Lock();
  return DeviceLost();
}

// source_ is 0 on a voice without a context, so the context is never reached through null.
bool Voice::DeviceLost() const { return source_ && !context_->IsConnected(); }

void Voice::CommitDeferred(const ListenerSettings& listener) {
  if (!source_ || !positional_) return;
  const Settings3D& s = pending_;
  SetSourceVector(source_, AL_POSITION, ToOpenAl(s.position));
  SetSourceVector(source_, AL_VELOCITY, ToOpenAl(s.velocity));
  SetSourceVector(source_, AL_DIRECTION, ToOpenAl(s.coneDirection));
  alSourcef(source_, AL_REFERENCE_DISTANCE, s.minDistance);
  alSourcef(source_, AL_MAX_DISTANCE, s.maxDistance);
  alSourcef(source_, AL_ROLLOFF_FACTOR, listener.rolloffFactor);
  alSourcef(source_, AL_CONE_INNER_ANGLE, s.coneInside);
  alSourcef(source_, AL_CONE_OUTER_ANGLE, s.coneOutside);
  alSourcef(source_, AL_CONE_OUTER_GAIN, GainFromVolume(s.coneOutsideVolume));
  // OpenAL's clamped model holds the gain at the maximum distance; the
  // engine's sounds fall silent beyond it instead.
  muted_ = Distance(s.position, listener.position) > s.maxDistance;
  ApplyGain();
}

}  // namespace tge::audio

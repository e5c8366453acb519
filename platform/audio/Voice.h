// What every playing sound has, static or streamed: one OpenAL source with a
// volume, a pan, a playback frequency and, for positional voices, 3D settings.
// Volume, pan and frequency act at once; 3D settings wait for the device's
// CommitDeferredSettings, which applies them together with the listener, or
// for the voice alone when it starts to play.
// Positional voices use the inverse-distance-clamped model between their
// minimum and maximum distance and fall silent beyond the maximum; pan applies
// to mono voices that are not positional. Stereo data is never positioned: a
// stereo voice asked for in 3D plays as a plain one.
// A voice made by a disabled device does nothing and reports itself stopped.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/audio/SourceData.h"
#include "platform/audio/Vec3.h"

namespace tge::audio {

class AudioContext;
struct ListenerSettings;

enum class VoiceMode { Plain, Positional };

class Voice {
 public:
  virtual ~Voice();
  Voice(const Voice&) = delete;
  Voice& operator=(const Voice&) = delete;

  // Holds what it needs to play: always false on a disabled device. Asked
  // as the voice is made, before any other thread knows it.
  virtual bool IsReady() const { return source_ != 0; }

  // Hundredths of a decibel, see VolumeConversion.h.
  void SetVolume(std::int32_t volume);
  std::int32_t Volume() const { return volume_; }
  void SetPan(std::int32_t pan);
  std::int32_t Pan() const { return pan_; }
  // Playback rate in Hz, kept within 100 to 200000; 0 restores the data's own rate.
  void SetFrequency(std::uint32_t hertz);
  std::uint32_t Frequency() const { return frequency_; }
  std::uint32_t BaseFrequency() const { return baseFrequency_; }

  bool IsPositional() const { return positional_; }
  // Deferred 3D settings; ignored on plain voices and for non-finite values.
  void SetPosition(const Vec3& position);
  void SetVelocity(const Vec3& velocity);
  void SetDistances(float minimum, float maximum);
  void SetConeOrientation(const Vec3& direction);
  void SetConeAngles(float insideDegrees, float outsideDegrees);
  void SetConeOutsideVolume(std::int32_t volume);
  // True while the last commit found the voice beyond its maximum distance.
  bool IsMutedByDistance() const;

  // True once the output device is gone: nothing given to the voice plays
  // any more, and whoever feeds it should give up.
  bool IsDeviceLost() const;

  // Called by the device's commit, with the layer's lock held.
  void CommitDeferred(const ListenerSettings& listener);

  // A voice heard as its owner goes (deleted, unloaded, its world stopped, at
  // quit) fades to silence over one mix instead of stopping with a step (a
  // click). Nothing waits for the mix: the heard source is silenced and
  // retired to the device, which stops it once the silence has been mixed,
  // and the voice goes on with a fresh source that is stopped at the start
  // (a stream's queue empty). Deleting a heard voice retires its source the
  // same way. The owner then stops the voice as it would have anyway. It
  // stays silent, whatever its volume is set to, until it is played again.
  // Without the lock. A thread that feeds the voice must have let go of it
  // first: the source and a stream's buffers change under it.
  void FadeOut();

 protected:
  // `context` null makes a voice that does nothing.
  Voice(std::shared_ptr<AudioContext> context, VoiceMode mode, std::uint16_t channels,
        std::uint32_t baseFrequency);
  bool HasSource() const { return source_ != 0; }
  // Stops and deletes the source with `data`, or retires it when it is
  // heard; the derived voices call it first thing as they go.
  void ReleaseSource(SourceData data);
  unsigned Source() const { return source_; }
  // Plays the source after applying the voice's pending 3D settings; with the
  // lock held. A Play asked for by the voice's user ends a fade-out first
  // (EndFadeOut); the feeder's restart of a starved stream does not.
  void PlaySource();
  void EndFadeOut();
  // IsDeviceLost with the lock held.
  bool DeviceLost() const;
  // The layer's lock; none on a voice that does nothing. Every field that
  // changes after the voice is made is read and written with it held.
  std::unique_lock<std::mutex> Lock() const;

 private:
  struct Settings3D {
    Vec3 position;
    Vec3 velocity;
    float minDistance = 1.0f;
    float maxDistance = 1.0e9f;
    Vec3 coneDirection{0, 0, 1};
    float coneInside = 360.0f;
    float coneOutside = 360.0f;
    std::int32_t coneOutsideVolume = 0;
  };

  // With the lock held: puts what the voice plays from on the fresh source
  // `fresh` and returns what its own source keeps until it is deleted;
  // nothing when that cannot be done.
  virtual std::optional<SourceData> MoveDataTo(unsigned fresh) = 0;

  template <typename Change>
  void Defer(Change change);
  // With the lock held.
  bool Heard() const;
  // A new source, or 0 when none is to be had. Retired sources count
  // against OpenAL's limit on sources: when none is left, they are let
  // finish and make room.
  unsigned NewSource(std::unique_lock<std::mutex>& lock) const;
  // Retires the heard source and goes on with a fresh one.
  void ReplaceSource(std::unique_lock<std::mutex>& lock);
  // Waits for the mix without the lock, where no source can be retired.
  void WaitForMix(std::unique_lock<std::mutex>& lock) const;
  void SetUpSource() const;
  void ApplyGain() const;
  void ApplyPan() const;
  void ApplyPitch() const;

  std::shared_ptr<AudioContext> context_;
  unsigned source_ = 0;
  bool positional_ = false;
  bool mono_ = false;
  std::uint32_t baseFrequency_;
  std::uint32_t frequency_;
  std::int32_t volume_ = 0;
  std::int32_t pan_ = 0;
  bool muted_ = false;
  bool fading_ = false;
  Settings3D pending_;
};

}  // namespace tge::audio

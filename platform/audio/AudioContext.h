// The state an open audio device shares with its buffers, voices and listener:
// the OpenAL device and context, the one lock of the layer, the voices that
// take part in 3D commits and the listener's settings. Everything that reaches
// OpenAL does so holding Lock(), so the streaming thread and the main thread
// may use the layer at once. Internal to the audio layer.
#pragma once
#include <AL/alc.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/audio/SourceData.h"
#include "platform/audio/Vec3.h"

namespace tge::audio {

class Voice;

struct ListenerSettings {
  Vec3 position;
  Vec3 velocity;
  Vec3 front{0, 0, 1};
  Vec3 top{0, 1, 0};
  float distanceFactor = 1.0f;  // metres per engine unit
  float rolloffFactor = 1.0f;
  float dopplerFactor = 1.0f;
};

class AudioContext {
 public:
  AudioContext(ALCdevice* device, ALCcontext* context);
  ~AudioContext();
  AudioContext(const AudioContext&) = delete;
  AudioContext& operator=(const AudioContext&) = delete;

  // Holds the layer's lock with this context current on the calling thread.
  std::unique_lock<std::mutex> Lock();

  // Called with the lock held.
  void Register(Voice* voice);
  void Unregister(Voice* voice);
  ListenerSettings& PendingListener() { return pendingListener_; }
  const ListenerSettings& CommittedListener() const { return listener_; }
  void Commit();
  // Without the lock: returns once the mixer has mixed two of its updates
  // after the call (so a gain change has been heard in full), or after a
  // quarter of a second when it does not. A device without a clock of its
  // own is given two mixes' time by the steady clock.
  void WaitForMix();
  // Without the lock: silences the whole output over one mix, for a quit.
  void FadeOutAll();

  // A heard source that goes (its voice deleted, or faded out to stop) is
  // set to gain 0 and retired: it plays on, silent, until the mixer has
  // taken the gain change up, and only then is it stopped and deleted with
  // its data. Stopped at once it would be cut off where it stands (a click);
  // so it goes without a click and nobody waits for the mix.
  // Both with the lock held. Once the context is closing nothing is retired
  // any more: whoever asked waits for the mix itself.
  bool TakesRetired() const { return !closing_; }
  void Retire(unsigned source, SourceData data);
  // With the lock held: stops and deletes `source` and the buffers it owns.
  void DeleteSource(unsigned source, const SourceData& data) const;
  // Without the lock: stops the retired sources whose silence has been mixed.
  void StopRetired();
  // Without the lock: waits until every retired source's silence has been
  // mixed and stops them all; for when sources run out.
  void FinishRetiring();
  // Without the lock, as the device closes: finishes retiring for good.
  void Close();
  // Called with the lock held. False once the output is gone (unplugged, or
  // its sink failed): the device stops every source and plays nothing more.
  bool IsConnected() const;

 private:
  // Two mixes from now on the device's clock, when it has one, and when the
  // steady clock gives up on it (or stands in for it).
  struct MixDeadline {
    std::optional<std::int64_t> deviceClock;  // nanoseconds
    std::chrono::steady_clock::time_point steady;
  };
  struct RetiredSource {
    unsigned source;
    SourceData data;
    MixDeadline mixed;
  };

  void ApplyListener() const;
  MixDeadline TwoMixesFromNow() const;
  bool HasPassed(const MixDeadline& deadline) const;
  std::int64_t DeviceClock() const;
  void StopRetired(bool all);

  ALCdevice* device_;
  ALCcontext* context_;
  bool reportsDisconnect_;
  bool hasDeviceClock_;
  std::mutex mutex_;
  std::vector<Voice*> voices_;
  std::vector<RetiredSource> retired_;
  bool closing_ = false;
  ListenerSettings pendingListener_;
  ListenerSettings listener_;
};

// OpenAL's right-handed space has z pointing out of the screen.
inline Vec3 ToOpenAl(const Vec3& v) { return {v.x, v.y, -v.z}; }

}  // namespace tge::audio

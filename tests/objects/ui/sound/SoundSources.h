// OpenAL's sources as the sound tests see them: the test's context holds
// only the voices its sounds made, and the sources of sounds that went while
// heard, which play on at gain 0 until the device stops them.
#pragma once
#include <AL/al.h>

#include <vector>

namespace tge::test {

// The sources that are playing.
inline std::vector<ALuint> PlayingSources() {
  std::vector<ALuint> playing;
  for (ALuint source = 1; source < 256; ++source) {
    ALint state = AL_STOPPED;
    if (alIsSource(source) == AL_TRUE) alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) playing.push_back(source);
  }
  return playing;
}

// The gain the source is heard at; 0 for a source that is gone.
inline float SourceGain(ALuint source) {
  ALfloat gain = 0;
  if (alIsSource(source) == AL_TRUE) alGetSourcef(source, AL_GAIN, &gain);
  return gain;
}

// The sources that are playing and heard.
inline std::vector<ALuint> HeardSources() {
  std::vector<ALuint> heard = PlayingSources();
  std::erase_if(heard, [](ALuint source) { return SourceGain(source) == 0.0f; });
  return heard;
}

}  // namespace tge::test

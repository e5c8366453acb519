/*
 * Binds one shared SoundBuffer to the voice's source and plays it once or looping; every call
 * takes the layer's lock, and a source swapped in by a fade gets the same buffer and looping flag
 * through MoveDataTo.
 */
#include "platform/audio/StaticVoice.h"

#include <AL/al.h>

#include <algorithm>

namespace tge::audio {

// A buffer with id 0 comes from a disabled device, so the voice gets no context and does nothing.
StaticVoice::StaticVoice(std::shared_ptr<const SoundBuffer> buffer, VoiceMode mode)
    : Voice(buffer->Id() ? buffer->Context() : nullptr, mode, buffer->Format().channels,
            buffer->Format().sampleRate),
      buffer_(std::move(buffer)) {
  auto lock = Lock();
  if (HasSource()) alSourcei(Source(), AL_BUFFER, static_cast<ALint>(buffer_->Id()));
}

// The buffer goes with the source as shared data, so a retired source keeps it alive until it is
// deleted.
StaticVoice::~StaticVoice() { ReleaseSource({{}, buffer_}); }

std::optional<SourceData> StaticVoice::MoveDataTo(unsigned fresh) {
  alSourcei(fresh, AL_BUFFER, static_cast<ALint>(buffer_->Id()));
  alSourcei(fresh, AL_LOOPING, looping_ ? AL_TRUE : AL_FALSE);
  return SourceData{{}, buffer_};
}

void StaticVoice::Play(bool looping) {
  auto lock = Lock();
  looping_ = looping;
  if (!HasSource()) return;
  alSourcei(Source(), AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
  EndFadeOut();
  PlaySource();
}

void StaticVoice::Stop() {
  auto lock = Lock();
  if (IsPlayingLocked()) alSourcePause(Source());
}

bool StaticVoice::IsPlaying() const {
  auto lock = Lock();
  return IsPlayingLocked();
}

bool StaticVoice::IsPlayingLocked() const {
  if (!HasSource()) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(Source(), AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

void StaticVoice::SetPlayPosition(std::uint32_t byteOffset) {
  auto lock = Lock();
  const std::uint32_t frame = std::max(buffer_->Format().FrameBytes(), 1u);
  const std::uint32_t last = buffer_->Bytes() > 0 ? buffer_->Bytes() - frame : 0;
  // Example: 4-byte frames, 1000 bytes, offset 1003: rounded down to 1000, then held at the last
  // frame, 996.
  const std::uint32_t offset = std::min(byteOffset - byteOffset % frame, last);
  if (HasSource()) alSourcei(Source(), AL_BYTE_OFFSET, static_cast<ALint>(offset));
}

std::uint32_t StaticVoice::PlayPosition() const {
  auto lock = Lock();
  ALint offset = 0;
  if (HasSource()) alGetSourcei(Source(), AL_BYTE_OFFSET, &offset);
  return static_cast<std::uint32_t>(std::max(offset, 0));
}

}  // namespace tge::audio

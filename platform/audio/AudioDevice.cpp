/*
 * Opens OpenAL's default output into a shared AudioContext and hands out buffers, voices and the
 * listener bound to it, or disabled ones when there is no context. Each failure goes through Fail,
 * which stores the reason in error_ and yields null so that a factory can return it at once.
 */
#include "platform/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdlib>

#include "platform/audio/AudioContext.h"
#include "platform/audio/OpenAlFormat.h"

namespace tge::audio {
namespace {

// Which output OpenAL tried: its default device, on the back-ends the
// environment names or on all it has.
std::string OutputTried() {
  const ALCchar* device = alcGetString(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER);
  std::string tried = device != nullptr && *device != '\0' ? "the default device \"" + std::string(device) + "\""
                                                            : "the default device";
  const char* drivers = std::getenv("ALSOFT_DRIVERS");
  if (drivers != nullptr && *drivers != '\0') return tried + " of the back-ends ALSOFT_DRIVERS=" + drivers + " names";
  return tried + " of every back-end OpenAL has (ALSOFT_DRIVERS chooses them)";
}

}  // namespace

AudioDevice::~AudioDevice() { Close(); }

std::nullptr_t AudioDevice::Fail(std::string message) {
  error_ = "Audio: " + std::move(message);
  return nullptr;
}

bool AudioDevice::Open(std::uint32_t mixFrequency) {
  Close();
  error_.clear();
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    Fail("no OpenAL output device could be opened; tried " + OutputTried());
    return false;
  }
  // The zero ends the attribute list; with mixFrequency 0 no list is passed and the device picks
  // its own rate.
  const ALCint attributes[] = {ALC_FREQUENCY, static_cast<ALCint>(mixFrequency), 0};
  ALCcontext* context = alcCreateContext(device, mixFrequency ? attributes : nullptr);
  if (!context) {
    // Nothing else owns the opened device yet, so it is closed here.
    alcCloseDevice(device);
    Fail("the audio output device refused a context");
    return false;
  }
  context_ = std::make_shared<AudioContext>(device, context);
  listener_ = Listener(context_);
  return true;
}

void AudioDevice::Close() {
  // The context closes before the listener and this pointer let go of it, so retiring is finished
  // while it is still whole; buffers and voices may hold it afterwards.
  if (context_) context_->Close();
  listener_ = Listener(nullptr);
  context_.reset();
}

void AudioDevice::FadeOut() {
  if (context_) context_->FadeOutAll();
}

std::string AudioDevice::DeviceName() const {
  if (!context_) return {};
  auto lock = context_->Lock();
  const ALCchar* name = alcGetString(alcGetContextsDevice(alcGetCurrentContext()),
                                     ALC_DEVICE_SPECIFIER);
  return name ? name : "";
}

std::shared_ptr<SoundBuffer> AudioDevice::CreateBuffer(const PcmFormat& format,
                                                       std::span<const std::uint8_t> pcm) {
  if (!format.IsPlayable()) return Fail("sound format is not 8- or 16-bit mono or stereo PCM");
  // Example: 16-bit stereo has 4-byte frames, so 10 bytes are refused (10 % 4 = 2); the INT32_MAX
  // bound keeps the size within the ALsizei it is cast to.
  if (pcm.empty() || pcm.size() % format.FrameBytes() != 0 || pcm.size() > INT32_MAX)
    return Fail("sound data is empty or not whole sample frames");
  const auto bytes = static_cast<std::uint32_t>(pcm.size());
  // Disabled device: the buffer carries the checked format and size but no context and id 0, which
  // makes voices on it do nothing.
  if (!context_) return std::make_shared<SoundBuffer>(nullptr, 0, format, bytes);

  auto lock = context_->Lock();
  // Clears any earlier error so that the check below reads only alGenBuffers'.
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) return Fail("no sound buffer could be made");
  alBufferData(buffer, OpenAlFormat(format), pcm.data(), static_cast<ALsizei>(bytes),
               static_cast<ALsizei>(format.sampleRate));
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    return Fail("the sound data was refused");
  }
  return std::make_shared<SoundBuffer>(context_, buffer, format, bytes);
}

template <typename VoiceType>
std::unique_ptr<VoiceType> AudioDevice::Checked(std::unique_ptr<VoiceType> voice) {
  // On a disabled device the voice is never ready, yet it is returned as a voice that does
  // nothing; only an open device treats that as a failure.
  if (context_ && !voice->IsReady()) return Fail("no more voices can be made");
  return voice;
}

std::unique_ptr<StaticVoice> AudioDevice::CreateVoice(std::shared_ptr<const SoundBuffer> buffer,
                                                      VoiceMode mode) {
  if (!buffer) return Fail("a voice needs a sound buffer");
  return Checked(std::make_unique<StaticVoice>(std::move(buffer), mode));
}

std::unique_ptr<StreamVoice> AudioDevice::CreateStreamVoice(const PcmFormat& format,
                                                            VoiceMode mode,
                                                            std::size_t bufferCount) {
  if (!format.IsPlayable()) return Fail("sound format is not 8- or 16-bit mono or stereo PCM");
  if (bufferCount < 2) return Fail("a stream needs at least two buffers");
  return Checked(std::make_unique<StreamVoice>(context_, format, mode, bufferCount));
}

void AudioDevice::CommitDeferredSettings() {
  if (!context_) return;
  {
    auto lock = context_->Lock();
    context_->Commit();
  }
  // StopRetired is called without the lock, so the scope above has to end first.
  context_->StopRetired();
}

}  // namespace tge::audio

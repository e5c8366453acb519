/*
 * Loads sound resources onto the running sound system in one of three ways: an instance shares its
 * source's decoded data through its own voice, a static sound decodes the whole WAVE file into one
 * buffer, and a streamed sound keeps its file open and hands it to a SoundStream. Whichever way
 * succeeds sets playback_, and that pointer alone marks the sound as loaded. Unloading and
 * releasing both fade a heard sound out through FadeOutAndStop before it stops.
 */
#include "services/sound/SoundResource.h"

#include <algorithm>

#include "core/files/SerializeStream.h"
#include "core/files/StdioFileSystem.h"
#include "platform/audio/WaveFile.h"
#include "services/ErrorMessage.h"
#include "services/sound/SoundBuffer.h"
#include "services/sound/SoundStream.h"
#include "services/sound/SoundSystem.h"

namespace tge {
namespace {

// Null when the file cannot be opened, so callers can report the missing file before trying to
// parse anything.
std::unique_ptr<SerializeStream> OpenSoundFile(const std::string& path, FileSystem* fileSystem) {
  auto file = std::make_unique<SerializeStream>();
  file->SetFileSystem(fileSystem);
  if (!file->Open(path, "rb")) return nullptr;
  return file;
}

// A negative size gives an empty buffer, and a short read also leaves it empty, so WaveFile::Parse
// fails on it instead of parsing a partial file.
std::vector<std::uint8_t> ReadWhole(SerializeStream& file) {
  const std::int64_t size = file.GetSize();
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max<std::int64_t>(size, 0)));
  if (file.SerializeBytes(bytes.data(), bytes.size()) != bytes.size()) bytes.clear();
  return bytes;
}

}  // namespace

// Unloading here fades and stops a playing sound before its voice and data are freed.
SoundResource::~SoundResource() { Unload(); }

audio::VoiceMode SoundResource::GetVoiceMode() const {
  return flags & k3D ? audio::VoiceMode::Positional : audio::VoiceMode::Plain;
}

int SoundResource::LoadData() {
  SoundSystem* system = GetRunningSoundSystem();
  // Already loaded (playback_ set) or no sound system: success with nothing done, so repeated Load
  // calls are cheap.
  if (!system || playback_) return 1;
  // An instance made by Duplicate never reads the file and only borrows its source's decoded
  // buffer.
  if (GetSource()) return LoadDuplicate(*system);
  return flags & kStreamed ? LoadStreamed(*system) : LoadStatic(*system);
}

int SoundResource::LoadDuplicate(SoundSystem& system) {
  auto* source = static_cast<SoundResource*>(GetSource());
  // The source is loaded first. A streamed source never sets data_, so an instance of one fails
  // here.
  if (!source->Load() || !source->data_) return 0;
  // A fresh voice on the shared buffer lets several holders play the same sound at once. data_
  // keeps the buffer alive even after the source unloads.
  std::unique_ptr<audio::StaticVoice> voice = system.GetDevice().CreateVoice(source->data_, GetVoiceMode());
  if (!voice) return FormatErrorMessage("Create Sound Buffer");
  data_ = source->data_;
  length = source->length;
  playback_ = std::make_unique<SoundBuffer>(std::move(voice));
  return 1;
}

int SoundResource::LoadStatic(SoundSystem& system) {
  const std::string path = GetDataPath();
  // Static sounds are read whole through the general file system, while streams in LoadStreamed
  // open through the disk file system.
  std::unique_ptr<SerializeStream> file = OpenSoundFile(path, tge::GetFileSystem());
  if (!file) {
    SayMissingFile(path);
    // File and format failures are wrapped in KeepFileFailure; device failures below are returned
    // without it.
    return KeepFileFailure(FormatErrorMessage("File Open"));
  }
  const std::vector<std::uint8_t> bytes = ReadWhole(*file);
  audio::WaveFile wave;
  if (!wave.Parse(bytes)) {
    return KeepFileFailure(FormatErrorMessage("Sound %s: %s", path.c_str(), wave.Error().c_str()));
  }
  audio::AudioDevice& device = system.GetDevice();
  std::shared_ptr<audio::SoundBuffer> data = device.CreateBuffer(wave.Format(), wave.DecodeAll(bytes));
  // No voice is tried when the buffer could not be made, so both failures end in the same error.
  std::unique_ptr<audio::StaticVoice> voice = data ? device.CreateVoice(data, GetVoiceMode()) : nullptr;
  if (!voice) return FormatErrorMessage("Create Sound Buffer");
  length = static_cast<float>(wave.LengthSeconds());
  data_ = std::move(data);
  playback_ = std::make_unique<SoundBuffer>(std::move(voice));
  return 1;
}

int SoundResource::LoadStreamed(SoundSystem& system) {
  const std::string path = GetDataPath();
  std::unique_ptr<SerializeStream> file = OpenSoundFile(path, GetDiskFileSystem());
  if (!file) {
    SayMissingFile(path, WhyNotReadable(path));
    return KeepFileFailure(FormatErrorMessage("File Open"));
  }
  audio::WaveFile wave;
  if (!SoundStream::ReadHeader(*file, path, wave)) return KeepFileFailure(0);
  if (!SoundStream::IsLongEnough(wave)) {
    // A file too short to stream loses its streamed flag for good and is loaded statically. From
    // then on NeedsInstance gives further holders their own instances.
    flags &= static_cast<std::uint16_t>(~kStreamed);
    return LoadStatic(system);
  }
  std::unique_ptr<audio::StreamVoice> voice = system.GetDevice().CreateStreamVoice(wave.Format(), GetVoiceMode());
  if (!voice) return FormatErrorMessage("Create Sound Buffer");
  length = static_cast<float>(wave.LengthSeconds());
  // The stream takes ownership of the open file and reads from it for as long as it plays.
  playback_ = std::make_unique<SoundStream>(std::move(file), wave, std::move(voice), system.GetStreamThread());
  return 1;
}

int SoundResource::UnloadData() {
  // The stream may be on the streaming thread's list, so it is stopped before it is destroyed.
  // Instances keep their own reference to the decoded buffer after data_ is reset.
  if (playback_) playback_->FadeOutAndStop();
  playback_.reset();
  data_.reset();
  return 1;
}

// The first holder of a static sound uses the registered resource itself, and each later holder
// gets an instance. Streamed sounds are never duplicated.
bool SoundResource::NeedsInstance() const { return GetReferenceCount() > 0 && !(flags & kStreamed); }

std::unique_ptr<Resource> SoundResource::Duplicate() {
  auto instance = std::make_unique<SoundResource>();
  instance->SetName(GetName());
  // Only settings are copied. The instance has no playback until its own first load.
  instance->SetFileName(GetFileName());
  instance->flags = flags;
  instance->group = group;
  instance->length = length;
  instance->volume = volume;
  return instance;
}

// The sound stops but stays loaded, so the next holder can start it without reloading.
void SoundResource::OnRelease() {
  if (playback_) playback_->FadeOutAndStop();
}

SoundPlayback* SoundResource::GetLoadedPlayback() {
  // The result of Load is ignored. A failed load leaves playback_ null, which is what the caller
  // sees.
  Load();
  return playback_.get();
}

bool SoundResource::SerializeFields(SerializeStream& stream, const ResourceDatabase&) {
  stream.SerializeWords(&flags, 1);
  stream.SerializeWords(&group, 1);
  stream.Serialize(length);
  // Streams older than version 3 hold no volume, and the field keeps its default of 1.0.
  if (stream.GetVersion() >= 3) stream.Serialize(volume);
  return true;
}

}  // namespace tge

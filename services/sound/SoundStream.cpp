/*
 * Plays a streamed WAVE file through a voice with a fixed set of buffers. It reads and decodes one
 * piece of the data chunk per free buffer, each time a buffer frees up. Start and Resume put the
 * stream on the streaming thread's list, and the thread then calls Feed. Stop, Pause and the
 * destructor take it off before touching the file or voice, so the two threads never work on the
 * stream at once. readBytes_ counts the encoded bytes consumed, and AtEnd compares it with the
 * data size to decide when to loop or finish.
 */
#include "services/sound/SoundStream.h"

#include <algorithm>

#include "core/files/SerializeStream.h"
#include "services/ErrorMessage.h"
#include "services/sound/SoundStreamThread.h"

namespace tge {
namespace {

constexpr std::uint32_t kAdpcmBlocksPerPiece = 8;

}  // namespace

std::uint32_t SoundStream::PieceBytes(const audio::WaveFile& wave) {
  if (wave.Encoding() == audio::WaveEncoding::MsAdpcm) return kAdpcmBlocksPerPiece * wave.DecodedBlockBytes();
  const std::uint64_t perSecond = wave.Format().BytesPerSecond();
  const std::uint64_t total = wave.DecodedBytes();
  // Example: 44100 Hz stereo 16-bit is 176400 bytes a second. For 3.5 s (617400 bytes) there are 3
  // whole seconds, so the remaining 88200 bytes are spread as 29400 more per piece. That gives
  // 205800-byte pieces that divide the data exactly into three.
  const std::uint64_t pieces = total / perSecond;
  std::uint64_t piece = perSecond + (pieces ? total % perSecond / pieces : 0);
  // Even, as the data was laid out for, and whole frames, so that no piece
  // starts inside a frame.
  piece -= piece % std::max<std::uint32_t>(2, wave.Format().FrameBytes());
  return static_cast<std::uint32_t>(piece);
}

bool SoundStream::IsLongEnough(const audio::WaveFile& wave) {
  // Both conditions must hold. A long file with very large ADPCM pieces can still fail the second
  // one.
  return wave.LengthSeconds() >= 1.0 && wave.DecodedBytes() >= 2ull * PieceBytes(wave);
}

bool SoundStream::ReadHeader(SerializeStream& file, const std::string& path, audio::WaveFile& wave) {
  const std::int64_t size = file.GetSize();
  // An empty or unsized file is refused before the parser sees it.
  if (size <= 0) return FormatErrorMessage("Sound %s: empty file", path.c_str());
  // Chunks the reader does not need are stepped over, never read.
  const auto readAt = [&file](std::uint64_t offset, std::span<std::uint8_t> into) {
    return file.Seek(static_cast<std::int64_t>(offset), kSeekStart) == 0 &&
           file.SerializeBytes(into.data(), into.size()) == into.size();
  };
  if (wave.Parse(readAt, static_cast<std::uint64_t>(size))) return true;
  return FormatErrorMessage("Sound %s: %s", path.c_str(), wave.Error().c_str());
}

SoundStream::SoundStream(std::unique_ptr<SerializeStream> file, const audio::WaveFile& wave,
                         std::unique_ptr<audio::StreamVoice> voice, std::shared_ptr<SoundStreamThread> thread)
    : file_(std::move(file)),
      wave_(wave),
      voice_(std::move(voice)),
      thread_(std::move(thread)),
      pieceEncodedBytes_(PieceBytes(wave) / wave.DecodedBlockBytes() * wave.EncodedBlockBytes()),
      pieceDecodedBytes_(PieceBytes(wave)) {
  // Fills the buffers before the first Start, so playback begins with sound already queued.
  Rewind();
}

// Removing the stream under the list's lock makes sure the thread is not in the middle of feeding
// it and cannot reach it after it is freed.
SoundStream::~SoundStream() { thread_->Remove(this); }

void SoundStream::Start(bool loop) {
  if (IsPlaying()) return;
  loop_ = loop;
  // The voice starts only if the list had room, so a refused Start stays silent rather than
  // playing unfed.
  if (thread_->Add(this, true)) voice_->Play();
}

void SoundStream::Stop() {
  if (!IsPlaying()) return;
  // Taken off the list before Rewind touches the file and voice, which the thread would otherwise
  // be using.
  thread_->Remove(this);
  Rewind();
}

void SoundStream::FadeOutAndStop() {
  thread_->Remove(this);
  voice_->FadeOut();
  Stop();
}

void SoundStream::Pause() {
  if (!IsPlaying()) return;
  thread_->Remove(this);
  voice_->Pause();
}

void SoundStream::Resume() {
  if (IsPlaying()) return;
  // The limit is not checked, so a paused stream always gets its place back.
  thread_->Add(this, false);
  voice_->Play();
}

bool SoundStream::Feed() {
  // A lost device counts as done, so the thread takes the stream off the list without reading
  // more.
  if (voice_->IsDeviceLost()) return true;
  FillFreeBuffers();
  // A non-looping stream is done only when it is at the end of the data and the voice has played
  // every queued buffer.
  return !loop_ && AtEnd() && voice_->QueuedBuffers() == 0;
}

void SoundStream::Rewind() {
  voice_->Stop();
  SeekToData();
  FillFreeBuffers();
}

void SoundStream::FillFreeBuffers() {
  // One piece a buffer at most, so that a voice which frees its buffers as
  // fast as they are queued cannot hold the streaming thread.
  for (std::size_t pieces = voice_->BufferCount(); pieces > 0 && voice_->FreeBuffers() > 0; --pieces) {
    if (!QueueNextPiece()) return;
  }
}

void SoundStream::SeekToData() {
  file_->Seek(static_cast<std::int64_t>(wave_.DataOffset()), kSeekStart);
  readBytes_ = 0;
}

bool SoundStream::QueueNextPiece() {
  // A looping stream goes back to the start of the data. IsLongEnough guarantees there is a piece
  // to read there.
  if (AtEnd() && loop_) SeekToData();
  if (AtEnd()) return false;
  // The last piece is shorter, holding only the data left.
  encoded_.resize(std::min(pieceEncodedBytes_, wave_.DataBytes() - readBytes_));
  if (file_->SerializeBytes(encoded_.data(), encoded_.size()) != encoded_.size()) {
    // The file changed under the stream: it ends here.
    readBytes_ = wave_.DataBytes();
    return false;
  }
  readBytes_ += static_cast<std::uint32_t>(encoded_.size());
  decoded_.resize(pieceDecodedBytes_);
  // AtEnd tells the decoder this is the final piece of the data.
  const audio::WaveFile::DecodeResult result = wave_.Decode(encoded_, decoded_, AtEnd());
  return result.produced > 0 && voice_->Queue({decoded_.data(), result.produced});
}

}  // namespace tge

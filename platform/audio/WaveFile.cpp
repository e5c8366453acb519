/*
 * Walks a RIFF/WAVE file's chunks through a read callback, or an in-memory span wrapped as one,
 * keeps the format and the place of the data chunk, and turns data-chunk bytes into PCM. Parse
 * resets every field, then steps over chunks until it has seen the format chunk and then the data
 * chunk. ReadFormat, with ReadSubFormat for the extensible header, sets the encoding, the decoded
 * format and the encoded and decoded block sizes. DecodedBytes, LengthSeconds, Decode and
 * DecodeAll all read those fields, and while the encoded block size is still zero they give zero
 * or empty results.
 */
#include "platform/audio/WaveFile.h"

#include <algorithm>
#include <cstring>

#include "platform/audio/AdpcmDecoder.h"

namespace tge::audio {
namespace {

// A chunk header is a four-byte tag followed by a four-byte little-endian size, which does not
// count the header itself.
constexpr std::size_t kChunkHeaderBytes = 8;
// "RIFF", the four-byte RIFF size (never read), then "WAVE".
constexpr std::size_t kRiffHeaderBytes = 12;
// The common fields: tag at byte 0, channels at 2, rate at 4, block size at 12 and bits at 14; the
// four bytes at 8 are not read.
constexpr std::size_t kMinFormatBytes = 16;
// The extensible header: the common fields, an extension of at least 22
// bytes (valid bits, channel mask) and a sub-format GUID at byte 24. A
// format with a plain tag has a GUID that starts with the tag and ends in
// these 14 bytes.
constexpr std::uint16_t kExtensibleTag = 0xFFFE;
constexpr std::size_t kExtensibleFormatBytes = 40;
constexpr std::uint16_t kMinExtensionBytes = 22;
constexpr std::size_t kSubFormatAt = 24;
constexpr std::uint8_t kPlainSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                  0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Little-endian: bytes {0x34, 0x12} give 0x1234.
std::uint16_t ReadU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t ReadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Compares only the four tag characters; the literal's terminating NUL is not compared.
bool TagIs(const std::uint8_t* p, const char (&tag)[5]) { return std::memcmp(p, tag, 4) == 0; }

}  // namespace

// Returns false so that callers can write `return Fail(...)` on any failing path.
bool WaveFile::Fail(std::string message) {
  error_ = "WAVE: " + std::move(message);
  return false;
}

// Reset first, so a failed parse leaves no fields from an earlier successful one.
bool WaveFile::Parse(const ReadAt& read, std::uint64_t fileSize) {
  *this = WaveFile{};
  std::uint8_t riff[kRiffHeaderBytes];
  if (fileSize < kRiffHeaderBytes) return Fail("file too short for a RIFF header");
  if (!read(0, riff)) return Fail("the RIFF header could not be read");
  if (!TagIs(riff, "RIFF") || !TagIs(riff + 8, "WAVE")) return Fail("not a RIFF/WAVE file");

  bool haveFormat = false;
  std::uint64_t pos = kRiffHeaderBytes;
  // The loop continues while a whole chunk header fits before fileSize, so pos never exceeds
  // fileSize inside the loop and `fileSize - pos` below cannot wrap.
  while (pos + kChunkHeaderBytes <= fileSize) {
    std::uint8_t header[kChunkHeaderBytes];
    // When reading from a buffer that holds only the file's beginning, this read fails once the
    // walk passes the end of the buffer.
    if (!read(pos, header)) return Fail("no data chunk in the bytes read");
    const std::uint32_t size = ReadU32(header + 4);
    pos += kChunkHeaderBytes;
    if (TagIs(header, "data")) {
      if (!haveFormat) return Fail("data chunk before the format chunk");
      // Example: fileSize 100, pos 60 after the header, size 50 gives 50 > 40, so the chunk is
      // refused.
      if (size > fileSize - pos) return Fail("data chunk runs past the end of the file");
      dataOffset_ = pos;
      dataBytes_ = size;
      // PCM data shorter than one frame, or an ADPCM piece too small to hold a frame, decodes to
      // nothing.
      if (DecodedBytes() == 0) return Fail("data chunk holds no whole sample");
      return true;
    }
    // Every other chunk is checked the same way before it is stepped over, so a bad size cannot
    // move pos far past the end.
    if (size > fileSize - pos) return Fail("chunk runs past the end of the file");
    if (TagIs(header, "fmt ")) {
      // Only the common fields and an extensible header's sub-format are
      // used; what follows them is not read.
      std::uint8_t format[kExtensibleFormatBytes];
      if (size < kMinFormatBytes) return Fail("format chunk too short");
      // Reads min(size, 40) bytes: a 16-byte plain record is read whole, and a longer one is cut
      // to the extensible header's 40.
      const std::span<std::uint8_t> record(format, std::min<std::size_t>(size, sizeof format));
      if (!read(pos, record)) return Fail("format chunk lies beyond the bytes read");
      if (!ReadFormat(record)) return false;
      haveFormat = true;
    }
    // Chunks are padded to an even size; a missing pad at the very end is harmless.
    pos += std::uint64_t{size} + (size & 1u);
  }
  return Fail("no data chunk in the file");
}

// fileSize may exceed bytes.size() when only the file's beginning is given; chunk sizes are
// checked against fileSize, and reads past the buffer fail.
bool WaveFile::Parse(std::span<const std::uint8_t> bytes, std::uint64_t fileSize) {
  if (fileSize < bytes.size()) {
    *this = WaveFile{};
    return Fail("file size is smaller than the bytes given");
  }
  return Parse(
      [bytes](std::uint64_t offset, std::span<std::uint8_t> into) {
        // Both tests avoid overflow: offset is bounded first, and only then is `bytes.size() -
        // offset` taken.
        if (offset > bytes.size() || into.size() > bytes.size() - offset) return false;
        std::memcpy(into.data(), bytes.data() + offset, into.size());
        return true;
      },
      fileSize);
}

// For the extensible tag, the tag is replaced by the sub-format's tag, and all other fields are
// then read from the common positions.
bool WaveFile::ReadFormat(std::span<const std::uint8_t> chunk) {
  if (chunk.size() < kMinFormatBytes) return Fail("format chunk too short");
  const std::uint8_t* p = chunk.data();
  std::uint16_t tag = ReadU16(p);
  if (tag == kExtensibleTag && !ReadSubFormat(chunk, tag)) return false;
  const std::uint16_t channels = ReadU16(p + 2);
  const std::uint32_t rate = ReadU32(p + 4);
  const std::uint16_t blockAlign = ReadU16(p + 12);
  const std::uint16_t bits = ReadU16(p + 14);
  if (channels != 1 && channels != 2) return Fail("only mono and stereo are supported");
  if (rate == 0) return Fail("sample rate is 0");

  if (tag == static_cast<std::uint16_t>(WaveEncoding::Pcm)) {
    if (bits != 8 && bits != 16) return Fail("PCM must have 8 or 16 bits per sample");
    // Block size must be a whole frame: stereo 16-bit needs 2 * 16 / 8 = 4.
    if (blockAlign != channels * bits / 8) return Fail("PCM block size does not match its format");
    encoding_ = WaveEncoding::Pcm;
    format_ = {channels, rate, bits};
    // PCM is passed through unchanged, so a block is one frame both encoded and decoded.
    encodedBlockBytes_ = decodedBlockBytes_ = blockAlign;
    return true;
  }
  if (tag == static_cast<std::uint16_t>(WaveEncoding::MsAdpcm)) {
    if (bits != 4) return Fail("ADPCM must have 4 bits per sample");
    // A block must hold more than the per-channel headers. Its decoded size is
    // AdpcmDecoder::FramesInBlock frames of 16-bit samples.
    if (blockAlign <= AdpcmDecoder::kHeaderBytesPerChannel * channels)
      return Fail("ADPCM block too small for its header");
    encoding_ = WaveEncoding::MsAdpcm;
    format_ = {channels, rate, 16};
    encodedBlockBytes_ = blockAlign;
    decodedBlockBytes_ = AdpcmDecoder::FramesInBlock(blockAlign, channels) * format_.FrameBytes();
    return true;
  }
  return Fail("format " + std::to_string(tag) + " is neither PCM nor Microsoft ADPCM");
}

// The extensible header holds the plain formats in another wrapper: the
// common fields mean what they mean in a plain header (the bits are the
// container's, which is what the data holds), and the format's tag comes
// from the sub-format.
bool WaveFile::ReadSubFormat(std::span<const std::uint8_t> chunk, std::uint16_t& tag) {
  // Needs the whole 40-byte record, and an extension size (the 16-bit value at byte 16) of at
  // least 22.
  if (chunk.size() < kExtensibleFormatBytes || ReadU16(chunk.data() + kMinFormatBytes) < kMinExtensionBytes)
    return Fail("extensible format chunk too short for its sub-format");
  const std::uint8_t* subFormat = chunk.data() + kSubFormatAt;
  // The sub-format's first two bytes carry the tag, so only bytes 2 to 15 are compared with the
  // fixed tail.
  if (std::memcmp(subFormat + 2, kPlainSubFormatTail, sizeof kPlainSubFormatTail) != 0)
    return Fail("extensible sub-format is neither PCM nor Microsoft ADPCM");
  tag = ReadU16(subFormat);
  return true;
}

// PCM rounds down to whole frames: with 4-byte frames, 10 bytes give 8. ADPCM counts the frames
// that FramesInBlock finds in a block of that length, which may be a short final block.
std::size_t WaveFile::DecodedSizeOfBlock(std::size_t encodedBytes) const {
  if (encoding_ == WaveEncoding::Pcm) return encodedBytes - encodedBytes % encodedBlockBytes_;
  return std::size_t{AdpcmDecoder::FramesInBlock(static_cast<std::uint32_t>(encodedBytes),
                                                 format_.channels)} *
         format_.FrameBytes();
}

// Whole blocks times their decoded size, plus the decoded size of the trailing part block. For
// 16-bit stereo PCM with 1002 data bytes: 250 blocks * 4 = 1000, plus 0 for the 2 bytes left,
// gives 1000.
std::uint64_t WaveFile::DecodedBytes() const {
  if (encodedBlockBytes_ == 0) return 0;
  const std::uint64_t blocks = dataBytes_ / encodedBlockBytes_;
  return blocks * decodedBlockBytes_ + DecodedSizeOfBlock(dataBytes_ % encodedBlockBytes_);
}

double WaveFile::LengthSeconds() const {
  const std::uint32_t perSecond = format_.BytesPerSecond();
  return perSecond == 0 ? 0.0 : static_cast<double>(DecodedBytes()) / perSecond;
}

WaveFile::DecodeResult WaveFile::Decode(std::span<const std::uint8_t> encoded,
                                        std::span<std::uint8_t> out, bool final) const {
  DecodeResult result;
  // Before a successful format read, nothing is consumed or produced.
  if (encodedBlockBytes_ == 0) return result;
  if (encoding_ == WaveEncoding::Pcm) {
    const std::size_t bytes = std::min(encoded.size(), out.size());
    // With 4-byte frames, 10 encoded bytes and 100 bytes of room, this copies and consumes 8
    // bytes.
    result.consumed = result.produced = bytes - bytes % encodedBlockBytes_;
    std::copy_n(encoded.begin(), result.produced, out.begin());
    // A part frame that ends the data is dropped, as DecodedBytes counts it.
    if (final && encoded.size() - result.consumed < encodedBlockBytes_)
      result.consumed = encoded.size();
    return result;
  }
  while (result.consumed < encoded.size()) {
    const std::size_t left = encoded.size() - result.consumed;
    // A short block is decoded only when final says it ends the data; otherwise the caller is
    // expected to supply more bytes.
    if (left < encodedBlockBytes_ && !final) break;
    const std::size_t blockBytes = std::min<std::size_t>(left, encodedBlockBytes_);
    const std::size_t decoded = DecodedSizeOfBlock(blockBytes);
    // Stops when the block's output does not fit, so consumed stays on a block boundary for the
    // next call.
    if (decoded > out.size() - result.produced) break;
    // 16-bit output is written little-endian through a sample buffer so that
    // `out` needs no particular alignment.
    std::vector<std::int16_t> samples(decoded / 2);
    AdpcmDecoder::DecodeBlock(encoded.subspan(result.consumed, blockBytes), format_.channels,
                              samples);
    for (std::int16_t s : samples) {
      out[result.produced++] = static_cast<std::uint8_t>(s & 0xFF);
      out[result.produced++] = static_cast<std::uint8_t>((s >> 8) & 0xFF);
    }
    // Advanced only after the block is written, so produced and consumed always describe whole
    // blocks.
    result.consumed += blockBytes;
  }
  return result;
}

std::vector<std::uint8_t> WaveFile::DecodeAll(std::span<const std::uint8_t> file) const {
  // A file shorter than the data chunk's end yields an empty vector.
  if (dataOffset_ + dataBytes_ > file.size()) return {};
  std::vector<std::uint8_t> pcm(DecodedBytes());
  // final is true, so a short last block is decoded as well, matching the count in DecodedBytes.
  Decode(file.subspan(dataOffset_, dataBytes_), pcm, true);
  return pcm;
}

}  // namespace tge::audio

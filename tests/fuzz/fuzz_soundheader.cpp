// Fuzzes a streamed sound's header as the engine reads it: SoundStream
// walks the file's chunks through WaveFile::Parse, reading each chunk's
// header and the format record and seeking past everything else.
// The first three bytes give the count of zero bytes (below 256 kB)
// that follow the rest of the input in the file, so that the pieces read
// are shorter than the file. An accepted header must describe data that
// lies in the file and decodes in whole blocks.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/files/SerializeStream.h"
#include "platform/audio/WaveFile.h"
#include "services/sound/SoundStream.h"
#include "tests/fuzz/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kTailBytes = 3;
  if (size < kTailBytes) return 0;
  const std::size_t tail = data[0] | data[1] << 8 | (data[2] & 0x03) << 16;
  std::vector<std::uint8_t> bytes(size - kTailBytes + tail);
  std::copy(data + kTailBytes, data + size, bytes.begin());
  tge::fuzz::BytesFileSystem fileSystem(std::move(bytes));
  tge::SerializeStream file;
  file.SetFileSystem(&fileSystem);
  if (!file.Open("fuzz.wav", "rb")) return 0;
  tge::audio::WaveFile wave;
  if (!tge::SoundStream::ReadHeader(file, "fuzz.wav", wave)) return 0;
  const auto fileSize = static_cast<std::uint64_t>(file.GetSize());
  if (wave.DataOffset() + wave.DataBytes() > fileSize) __builtin_trap();
  if (wave.EncodedBlockBytes() == 0 || wave.DecodedBlockBytes() == 0 || wave.DecodedBytes() == 0) __builtin_trap();
  return 0;
}

// Fuzzes the video reader as the video resource and the overlay movie run
// it: the input is written to a file that MediaFile opens with its audio,
// then a few pictures are decoded and the audio met on the way is taken.
// Seeds are small movies written with the encoder libraries
// (tools/tge_fuzz_seeds) and three from other encoders whose picture sizes
// once made the converter write past the picture (tests/data/video).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/video/MediaFile.h"
#include "tests/fuzz/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr int kPictures = 8;
  const std::string path = tge::fuzz::WriteScratchFile("fuzz.mpg", data, size).string();
  std::string error;
  std::unique_ptr<tge::video::MediaFile> file = tge::video::MediaFile::Open(path, true, error);
  if (!file) return 0;
  const tge::video::MediaInfo& info = file->Info();
  tge::video::VideoFrame frame;
  std::vector<std::uint8_t> audio;
  for (int i = 0; i < kPictures && file->NextFrame(frame); ++i) {
    if (frame.width != info.width || frame.height != info.height || !frame.bgra || frame.pitch < frame.width * 4) {
      __builtin_trap();
    }
    file->TakeAudio(audio);
  }
  if (file->Rewind()) file->NextFrame(frame);
  return 0;
}

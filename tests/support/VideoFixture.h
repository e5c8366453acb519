// Writes the small movie the video tests play: an MPEG-1 program stream
// (.mpg) whose picture is red over blue, swapped from half time on, with an
// MP2 tone; or the same pictures in MPEG-2 (a program stream too) or in
// Theora (an Ogg file, without the tone). Made at test time with the
// system's encoders, so no binary fixture is kept.
#pragma once
#include <string>

namespace tge::tools {

enum class MovieCodec { Mpeg1, Mpeg2, Theora };

struct TestMovie {
  int width = 64;
  int height = 48;
  int framesPerSecond = 25;
  double seconds = 1.0;
  bool withTone = true;
  MovieCodec codec = MovieCodec::Mpeg1;
  // Pictures from one key picture to the next.
  int pictureGroup = 12;
  // Bytes of a program stream's packs; 0 takes the muxer's own size, whose
  // packs hold several pictures and stretches of sound.
  int packSize = kSmallPacks;
  static constexpr int kSmallPacks = 64;
};

// False, with the reason in `error`, when the file cannot be written.
bool WriteTestMovie(const std::string& path, const TestMovie& movie, std::string& error);

}  // namespace tge::tools

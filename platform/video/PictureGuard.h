// Reads the picture size each packet of a video stream declares, with the
// library's parser for the codec, before any decoder sees the packet: some
// decoders size tables by a declared picture before they weigh it against
// their own limit, so a stream declaring a picture far beyond its file
// would cost that much. Streams of a codec without a parser are left to the
// decoder's limit. Only the movie decoder includes this.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/video/AvHandles.h"

struct AVCodecParserContext;

namespace tge::video {

// A picture of no known size fits.
bool PictureFits(int width, int height, std::int64_t maxPixels);

class PictureGuard {
 public:
  PictureGuard(const AVCodecParameters& stream, std::int64_t maxPixels);
  ~PictureGuard();
  PictureGuard(const PictureGuard&) = delete;
  PictureGuard& operator=(const PictureGuard&) = delete;

  // False once the stream has declared a picture over the limit.
  bool Fits(const AVPacket& packet);

 private:
  struct ParserCloser {
    void operator()(AVCodecParserContext* parser) const;
  };
  std::unique_ptr<AVCodecParserContext, ParserCloser> parser_;
  CodecPtr context_;
  const std::int64_t maxPixels_;
};

}  // namespace tge::video

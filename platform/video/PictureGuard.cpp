/*
 * Runs each packet of a video stream through the codec's parser and checks every picture size it
 * has learned against a pixel limit. The constructor copies the stream's parameters into a context
 * so the parser sees the stream's header. Without a parser or context, every packet fits.
 */
#include "platform/video/PictureGuard.h"

namespace tge::video {

// A side of zero or less counts as unknown. The product is taken in 64 bits: 65536 x 65536 would
// overflow an int.
bool PictureFits(int width, int height, std::int64_t maxPixels) {
  return width <= 0 || height <= 0 || std::int64_t(width) * height <= maxPixels;
}

void PictureGuard::ParserCloser::operator()(AVCodecParserContext* parser) const { av_parser_close(parser); }

PictureGuard::PictureGuard(const AVCodecParameters& stream, std::int64_t maxPixels)
    : parser_(av_parser_init(stream.codec_id)), context_(avcodec_alloc_context3(nullptr)), maxPixels_(maxPixels) {
  // The parser reads the stream's own header (a length-prefixed H.264 one
  // needs it to find its units); packets come whole from the demuxer.
  if (!context_ || avcodec_parameters_to_context(context_.get(), &stream) < 0) parser_.reset();
  if (parser_) parser_->flags |= PARSER_FLAG_COMPLETE_FRAMES;
}

PictureGuard::~PictureGuard() = default;

bool PictureGuard::Fits(const AVPacket& packet) {
  if (!parser_) return true;
  const std::uint8_t* data = packet.data;
  int left = packet.size;
  while (left > 0) {
    std::uint8_t* out = nullptr;
    int outSize = 0;
    const int used = av_parser_parse2(parser_.get(), context_.get(), &out, &outSize, data, left, AV_NOPTS_VALUE,
                                      AV_NOPTS_VALUE, 0);
    // A call that consumes nothing ends the loop, which would otherwise never finish.
    if (used <= 0) break;
    data += used;
    left -= used;
  }
  // Sizes stay from earlier packets, so once one is too big every later check fails.
  return PictureFits(parser_->width, parser_->height, maxPixels_) &&
         PictureFits(parser_->coded_width, parser_->coded_height, maxPixels_) &&
         PictureFits(context_->width, context_->height, maxPixels_) &&
         PictureFits(context_->coded_width, context_->coded_height, maxPixels_);
}

}  // namespace tge::video

/*
 * Writes a synthetic test movie with FFmpeg's libav libraries. MovieWriter opens a muxer for the
 * chosen codec's container, adds a video track and, on request, an MP2 stereo tone track. It then
 * hands frames to the encoders in timestamp order, flushes both and writes the trailer. Each
 * picture is half red and half blue, and the halves swap at the movie's midpoint. The first
 * failure stores its text in the caller's error string and makes every step return false.
 */
#include "tests/support/VideoFixture.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/video/AvHandles.h"

namespace tge::tools {
namespace {

// Deleter for output_, so each early return releases the muxer; the file handle is closed only if
// avio_open got that far.
struct OutputCloser {
  void operator()(AVFormatContext* context) const {
    if (context->pb) avio_closep(&context->pb);
    avformat_free_context(context);
  }
};

using video::CodecPtr;
using video::FramePtr;

constexpr int kSampleRate = 44100;
constexpr double kToneHz = 440.0;
// BT.601 studio-range Y, U, V of pure red and pure blue.
struct Yuv {
  std::uint8_t y, u, v;
};
constexpr Yuv kRed{81, 90, 240};
constexpr Yuv kBlue{41, 240, 110};

// next and end count pictures for video (time base 1/fps) and samples for audio (time base
// 1/44100). One second at 25 fps gives end 25 for video and 44100 for audio.
struct Track {
  CodecPtr codec;
  AVStream* stream = nullptr;
  FramePtr frame{av_frame_alloc()};
  std::int64_t next = 0;  // in the codec's time base
  std::int64_t end = 0;
};

// Holds references to the movie and the error string, so it must not outlive them; WriteTestMovie
// uses it as a temporary.
class MovieWriter {
 public:
  MovieWriter(const TestMovie& movie, std::string& error) : movie_(movie), error_(error) {}
  bool Write(const std::string& path);

 private:
  // Always returns false, which lets a check read `return ok || Fail(...)`.
  bool Fail(const char* what) {
    error_ = what;
    return false;
  }
  bool AddVideo();
  bool AddAudio();
  bool OpenTrack(Track& track, const AVCodec* codec);
  bool WriteNextVideo();
  bool WriteNextAudio();
  bool Encode(Track& track, AVFrame* frame);

  const TestMovie& movie_;
  std::string& error_;
  std::unique_ptr<AVFormatContext, OutputCloser> output_;
  video::PacketPtr packet_{av_packet_alloc()};
  Track video_, audio_;
};

struct CodecChoice {
  AVCodecID id;
  const char* container;
};

// Mpeg1 and any unlisted value both give MPEG-1 in an MPEG program stream.
CodecChoice ChoiceOf(MovieCodec codec) {
  switch (codec) {
    case MovieCodec::Mpeg2:
      return {AV_CODEC_ID_MPEG2VIDEO, "mpeg"};
    case MovieCodec::Theora:
      return {AV_CODEC_ID_THEORA, "ogg"};
    case MovieCodec::Mpeg1:
      break;
  }
  return {AV_CODEC_ID_MPEG1VIDEO, "mpeg"};
}

// Must run after the codec context is configured, because the stream copies its parameters. The
// muxer may change the stream's time base while writing the header, which is why Encode rescales
// packet timestamps.
bool MovieWriter::OpenTrack(Track& track, const AVCodec* codec) {
  // Ogg carries the codec's headers apart from its packets.
  if (output_->oformat->flags & AVFMT_GLOBALHEADER) track.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(track.codec.get(), codec, nullptr) < 0) return Fail("cannot open an encoder");
  track.stream = avformat_new_stream(output_.get(), nullptr);
  if (!track.stream || !track.frame) return Fail("out of memory");
  track.stream->time_base = track.codec->time_base;
  if (avcodec_parameters_from_context(track.stream->codecpar, track.codec.get()) < 0) return Fail("codec parameters");
  return true;
}

bool MovieWriter::AddVideo() {
  const AVCodec* codec = avcodec_find_encoder(ChoiceOf(movie_.codec).id);
  if (!codec) return Fail("no encoder for the movie's codec");
  video_.codec.reset(avcodec_alloc_context3(codec));
  AVCodecContext* c = video_.codec.get();
  c->width = movie_.width;
  c->height = movie_.height;
  c->time_base = AVRational{1, movie_.framesPerSecond};
  c->framerate = AVRational{movie_.framesPerSecond, 1};
  c->pix_fmt = AV_PIX_FMT_YUV420P;
  c->gop_size = movie_.pictureGroup;
  c->max_b_frames = 0;
  c->bit_rate = 1'000'000;
  c->qmax = 4;
  // For example, 1.0 second at 25 fps gives 25 pictures.
  video_.end = std::llround(movie_.seconds * movie_.framesPerSecond);
  if (!OpenTrack(video_, codec)) return false;
  AVFrame* f = video_.frame.get();
  f->format = c->pix_fmt;
  f->width = c->width;
  f->height = c->height;
  return av_frame_get_buffer(f, 0) == 0 || Fail("picture buffer");
}

// Interleaved signed 16-bit stereo. The frame's sample count comes from the encoder's frame_size,
// which is only known once OpenTrack has opened it.
bool MovieWriter::AddAudio() {
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MP2);
  if (!codec) return Fail("no MP2 encoder");
  audio_.codec.reset(avcodec_alloc_context3(codec));
  AVCodecContext* c = audio_.codec.get();
  c->sample_fmt = AV_SAMPLE_FMT_S16;
  c->sample_rate = kSampleRate;
  c->bit_rate = 128'000;
  c->time_base = AVRational{1, kSampleRate};
  const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  if (av_channel_layout_copy(&c->ch_layout, &stereo) < 0) return Fail("channel layout");
  audio_.end = std::llround(movie_.seconds * kSampleRate);
  if (!OpenTrack(audio_, codec)) return false;
  AVFrame* f = audio_.frame.get();
  f->format = c->sample_fmt;
  f->sample_rate = c->sample_rate;
  f->nb_samples = c->frame_size;
  if (av_channel_layout_copy(&f->ch_layout, &c->ch_layout) < 0) return Fail("channel layout");
  return av_frame_get_buffer(f, 0) == 0 || Fail("sound buffer");
}

// A null frame flushes the encoder. Every packet ready is passed to the muxer. EAGAIN (needs more
// input) and EOF (fully flushed) both count as success.
bool MovieWriter::Encode(Track& track, AVFrame* frame) {
  if (avcodec_send_frame(track.codec.get(), frame) < 0) return Fail("encoding");
  AVPacket* packet = packet_.get();
  int result = 0;
  while ((result = avcodec_receive_packet(track.codec.get(), packet)) == 0) {
    av_packet_rescale_ts(packet, track.codec->time_base, track.stream->time_base);
    packet->stream_index = track.stream->index;
    if (av_interleaved_write_frame(output_.get(), packet) < 0) return Fail("writing a packet");
  }
  return result == AVERROR(EAGAIN) || result == AVERROR_EOF || Fail("encoding");
}

// av_frame_make_writable is needed because the encoder may still hold the previous picture's
// buffer.
bool MovieWriter::WriteNextVideo() {
  AVFrame* f = video_.frame.get();
  if (av_frame_make_writable(f) < 0) return Fail("picture buffer");
  // With end 25 the halves swap from picture 13 onward, since 13*2 >= 25.
  const bool swapped = video_.next * 2 >= video_.end;
  for (int y = 0; y < f->height; ++y) {
    const Yuv& colour = (y < f->height / 2) != swapped ? kRed : kBlue;
    std::fill_n(f->data[0] + y * f->linesize[0], f->width, colour.y);
    // 4:2:0 chroma planes have half the rows and half the width, rounded up, so each chroma row is
    // written once, on even luma rows.
    if (y % 2 == 0) {
      std::fill_n(f->data[1] + (y / 2) * f->linesize[1], (f->width + 1) / 2, colour.u);
      std::fill_n(f->data[2] + (y / 2) * f->linesize[2], (f->width + 1) / 2, colour.v);
    }
  }
  f->pts = video_.next++;
  return Encode(video_, f);
}

bool MovieWriter::WriteNextAudio() {
  AVFrame* f = audio_.frame.get();
  if (av_frame_make_writable(f) < 0) return Fail("sound buffer");
  auto* samples = reinterpret_cast<std::int16_t*>(f->data[0]);
  for (int i = 0; i < f->nb_samples; ++i) {
    // The phase comes from the absolute sample index, so the tone stays continuous across frames.
    const double t = double(audio_.next + i) / kSampleRate;
    const auto value = std::int16_t(8000.0 * std::sin(2.0 * M_PI * kToneHz * t));
    samples[2 * i] = samples[2 * i + 1] = value;
  }
  f->pts = audio_.next;
  audio_.next += f->nb_samples;
  return Encode(audio_, f);
}

// The order matters: both streams must exist before the header is written, and the file must be
// open before that.
bool MovieWriter::Write(const std::string& path) {
  AVFormatContext* output = nullptr;
  const CodecChoice choice = ChoiceOf(movie_.codec);
  if (movie_.withTone && choice.id == AV_CODEC_ID_THEORA) return Fail("a Theora movie has no tone");
  if (avformat_alloc_output_context2(&output, nullptr, choice.container, path.c_str()) < 0) return Fail("no muxer");
  output_.reset(output);
  // Small packs, the default, start every picture in a packet of its own
  // with its time stamp, which the reader's duration estimate is made from.
  if (movie_.packSize > 0) output->packet_size = movie_.packSize;
  if (!packet_ || !AddVideo() || (movie_.withTone && !AddAudio())) return false;
  if (avio_open(&output->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return Fail("cannot create the file");
  if (avformat_write_header(output, nullptr) < 0) return Fail("writing the header");
  for (;;) {
    const bool videoLeft = video_.next < video_.end;
    const bool audioLeft = audio_.codec && audio_.next < audio_.end;
    if (!videoLeft && !audioLeft) break;
    // Whichever track's next timestamp is earlier goes first, with video winning ties. Video at
    // 0.04 s against audio at 1152/44100 ≈ 0.026 s sends audio.
    const bool videoFirst =
        videoLeft && (!audioLeft || av_compare_ts(video_.next, video_.codec->time_base, audio_.next,
                                                  audio_.codec->time_base) <= 0);
    if (!(videoFirst ? WriteNextVideo() : WriteNextAudio())) return false;
  }
  // Drains the packets each encoder still holds; the audio encoder is flushed only if its track
  // was added.
  if (!Encode(video_, nullptr) || (audio_.codec && !Encode(audio_, nullptr))) return false;
  return av_write_trailer(output) == 0 || Fail("writing the trailer");
}

}  // namespace

bool WriteTestMovie(const std::string& path, const TestMovie& movie, std::string& error) {
  // The muxer's advice on players' buffer sizes means nothing to the tests.
  av_log_set_level(AV_LOG_ERROR);
  return MovieWriter(movie, error).Write(path);
}

}  // namespace tge::tools

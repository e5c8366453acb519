#include "platform/video/MediaFile.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>

#include "platform/image/Image.h"
#include "platform/video/AvHandles.h"
#include "platform/video/PictureGuard.h"

namespace tge::video {
namespace {

struct FormatCloser {
  void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct ScalerFreer {
  void operator()(SwsContext* context) const { sws_freeContext(context); }
};
struct ResamplerFreer {
  void operator()(SwrContext* context) const { swr_free(&context); }
};

using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;

// Picture rows are aligned for the converter's widest stores: a row's
// pitch is a multiple of this, and the block has this much room at its end.
constexpr int kPictureAlignment = 64;
// Any picture up to full HD is allowed however small its file; a larger one
// needs a byte of file for every this many of its pixels.
constexpr std::int64_t kFreePicturePixels = 1920 * 1088;
constexpr std::int64_t kPixelsPerFileByte = 32;
// Bytes, packets and stream time read ahead to learn the streams: by FFmpeg
// as it probes, and by the guards before it does.
constexpr std::int64_t kProbeBytes = 1 << 20;
constexpr int kProbePackets = 2500;
constexpr std::int64_t kProbeMicroseconds = 2'000'000;

// What each decoder is opened with, the probing ones included: one thread
// (the player already decodes on a thread of its own, and a single thread
// is what it joins), and no picture larger than the file may have.
struct DecoderOptions {
  std::int64_t maxPixels = 0;

  AVDictionary* Make() const {
    AVDictionary* options = nullptr;
    av_dict_set_int(&options, "threads", 1, 0);
    av_dict_set_int(&options, "max_pixels", maxPixels, 0);
    return options;
  }
};

struct DictionaryList {
  std::vector<AVDictionary*> entries;
  ~DictionaryList() {
    for (AVDictionary*& entry : entries) av_dict_free(&entry);
  }
};

std::string Describe(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// What a stream holds, for a refusal: a picture's size and pixel layout.
std::string StreamContent(const AVCodecParameters& stream) {
  if (stream.codec_type != AVMEDIA_TYPE_VIDEO) return "its sound";
  const char* layout = av_get_pix_fmt_name(AVPixelFormat(stream.format));
  return "a picture of " + std::to_string(stream.width) + " x " + std::to_string(stream.height) + " in " +
         (layout ? layout : "an unknown layout");
}

// Null, with what refused the stream in `refusal`: no decoder for its
// codec, or the decoder the library has cannot open what the stream holds.
CodecPtr OpenDecoder(const AVStream& stream, const DecoderOptions& settings, std::string& refusal) {
  const AVCodecParameters& parameters = *stream.codecpar;
  const AVCodec* codec = avcodec_find_decoder(parameters.codec_id);
  if (!codec) {
    refusal = std::string("no decoder for the ") + avcodec_get_name(parameters.codec_id) + " stream";
    return nullptr;
  }
  CodecPtr context(avcodec_alloc_context3(codec));
  int code = context ? avcodec_parameters_to_context(context.get(), &parameters) : AVERROR(ENOMEM);
  if (code >= 0) {
    context->pkt_timebase = stream.time_base;
    AVDictionary* options = settings.Make();
    code = avcodec_open2(context.get(), codec, &options);
    av_dict_free(&options);
  }
  if (code >= 0) return context;
  refusal = std::string("the decoder library's ") + codec->name + " decoder could not open " +
            StreamContent(parameters) + " (" + Describe(code) + ")";
  return nullptr;
}

// A stream whose declared picture exceeds the limit is refused before
// anything is decoded at its size.
bool StreamsFit(const AVFormatContext& format, std::int64_t maxPixels) {
  for (unsigned i = 0; i < format.nb_streams; ++i) {
    const AVCodecParameters& stream = *format.streams[i]->codecpar;
    if (!PictureFits(stream.width, stream.height, maxPixels)) return false;
  }
  return true;
}

int FirstAudioStream(const AVFormatContext& format) {
  for (unsigned i = 0; i < format.nb_streams; ++i) {
    if (format.streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) return int(i);
  }
  return -1;
}

double Seconds(std::int64_t value, AVRational base) { return double(value) * av_q2d(base); }

// A packet of the file, to be found again after a seek.
struct PacketMark {
  int stream = -1;
  std::int64_t pts = AV_NOPTS_VALUE;
  std::int64_t position = -1;
  // What a seek by time finds it by: its decoding time, which containers
  // search by (a decoder's guess where the file gives none, so it is not
  // compared).
  std::int64_t seekStamp = AV_NOPTS_VALUE;

  static PacketMark Of(const AVPacket& packet) {
    return {packet.stream_index, packet.pts, packet.pos, packet.dts != AV_NOPTS_VALUE ? packet.dts : packet.pts};
  }
  // Known by its time or its place in the file.
  bool CanBeFound() const { return seekStamp != AV_NOPTS_VALUE && (pts != AV_NOPTS_VALUE || position >= 0); }
  bool SamePacket(const PacketMark& other) const {
    return stream == other.stream && pts == other.pts && position == other.position;
  }
};

}  // namespace

struct MediaFile::Streams {
  std::string path;
  DecoderOptions settings;
  FormatPtr format;
  int videoIndex = -1;
  CodecPtr video;
  int audioIndex = -1;
  CodecPtr audio;
  FramePtr frame{av_frame_alloc()};
  PacketPtr packet{av_packet_alloc()};
  std::unique_ptr<PictureGuard> guard;
  std::unique_ptr<SwsContext, ScalerFreer> scaler;
  std::unique_ptr<SwrContext, ResamplerFreer> resampler;
  // What the resampler was set up to take: a stream whose frames change
  // any of it part way has those frames dropped, not read past their planes.
  AVSampleFormat audioSampleFormat = AV_SAMPLE_FMT_NONE;
  int audioChannels = 0;
  int audioRate = 0;
  bool draining = false;
  // The first packet the file gave, where a rewind starts again; and
  // whether `packet` holds it, read back by the rewind and not fed yet.
  PacketMark first;
  // Where the container's packets begin in the file (-1 when unknown), and
  // the lowest place of a packet read from it.
  std::int64_t dataStart = -1;
  std::int64_t lowestPosition = std::numeric_limits<std::int64_t>::max();
  bool packetHeld = false;

  bool ResamplerTakes(const AVFrame& frame) const {
    return frame.format == audioSampleFormat && frame.ch_layout.nb_channels == audioChannels &&
           frame.sample_rate == audioRate;
  }

  const AVStream& VideoStream() const { return *format->streams[videoIndex]; }

  // Back to where the first packet is read again with none skipped: by
  // time to it when no packet lies before it in the file, else by bytes to
  // where the packets begin, where the container allows that.
  bool SeekBack() {
    AVFormatContext* context = format.get();
    if (first.CanBeFound() && first.position >= 0 && first.position <= lowestPosition) {
      return av_seek_frame(context, first.stream, first.seekStamp, AVSEEK_FLAG_BACKWARD) >= 0;
    }
    return dataStart >= 0 && (context->iformat->flags & AVFMT_NO_BYTE_SEEK) == 0 &&
           av_seek_frame(context, -1, dataStart, AVSEEK_FLAG_BYTE) >= 0;
  }
};

namespace {

bool OpenAudio(MediaFile::Streams& streams, const DecoderOptions& settings, audio::PcmFormat& out) {
  streams.audioIndex = FirstAudioStream(*streams.format);
  if (streams.audioIndex < 0) return false;
  std::string refusal;
  streams.audio = OpenDecoder(*streams.format->streams[streams.audioIndex], settings, refusal);
  AVCodecContext* decoder = streams.audio.get();
  if (!decoder || decoder->sample_rate <= 0 || decoder->ch_layout.nb_channels <= 0) return false;
  AVChannelLayout layout;
  av_channel_layout_default(&layout, std::min(decoder->ch_layout.nb_channels, 2));
  SwrContext* resampler = nullptr;
  if (swr_alloc_set_opts2(&resampler, &layout, AV_SAMPLE_FMT_S16, decoder->sample_rate, &decoder->ch_layout,
                          decoder->sample_fmt, decoder->sample_rate, 0, nullptr) < 0) {
    return false;
  }
  streams.resampler.reset(resampler);
  if (swr_init(resampler) < 0) return false;
  streams.audioSampleFormat = decoder->sample_fmt;
  streams.audioChannels = decoder->ch_layout.nb_channels;
  streams.audioRate = decoder->sample_rate;
  out.channels = std::uint16_t(layout.nb_channels);
  out.sampleRate = std::uint32_t(decoder->sample_rate);
  out.bitsPerSample = 16;
  return true;
}

// The frame's old block is kept while the picture size stays.
bool AllocatePicture(const MediaInfo& info, VideoFrame& out) {
  if (out.bgra && out.width == info.width && out.height == info.height) return true;
  out.bgra.reset();
  out.width = out.height = out.pitch = 0;
  std::uint8_t* planes[4] = {};
  int pitches[4] = {};
  if (info.width <= 0 || info.height <= 0 ||
      av_image_alloc(planes, pitches, info.width, info.height, AV_PIX_FMT_BGRA, kPictureAlignment) < 0) {
    return false;
  }
  out.bgra.reset(planes[0]);
  out.width = info.width;
  out.height = info.height;
  out.pitch = pitches[0];
  return true;
}

bool ScalePicture(MediaFile::Streams& streams, const AVFrame& frame, VideoFrame& out) {
  streams.scaler.reset(sws_getCachedContext(streams.scaler.release(), frame.width, frame.height,
                                            AVPixelFormat(frame.format), out.width, out.height, AV_PIX_FMT_BGRA,
                                            SWS_BILINEAR, nullptr, nullptr, nullptr));
  if (!streams.scaler) return false;
  std::uint8_t* planes[4] = {out.bgra.get(), nullptr, nullptr, nullptr};
  const int pitches[4] = {out.pitch, 0, 0, 0};
  return sws_scale(streams.scaler.get(), frame.data, frame.linesize, 0, frame.height, planes, pitches) > 0;
}

}  // namespace

std::int64_t MediaFile::MaxPicturePixels(std::uint64_t fileBytes) {
  const std::uint64_t grown = std::min<std::uint64_t>(fileBytes, image::kMaxPixels) * kPixelsPerFileByte;
  return std::int64_t(std::min<std::uint64_t>(image::kMaxPixels, std::max<std::uint64_t>(kFreePicturePixels, grown)));
}

namespace {

FormatPtr OpenFormat(const std::string& path, std::string& error) {
  AVFormatContext* format = nullptr;
  AVDictionary* options = nullptr;
  // Local files only: a playlist in the data must not reach out to a network.
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  av_dict_set_int(&options, "probesize", kProbeBytes, 0);
  av_dict_set_int(&options, "analyzeduration", kProbeMicroseconds, 0);
  const int code = avformat_open_input(&format, path.c_str(), nullptr, &options);
  av_dict_free(&options);
  if (code < 0) error = path + ": " + Describe(code);
  return FormatPtr(format);
}

// Learns the streams, every probing decoder bound to the picture limit.
bool FindStreams(AVFormatContext& format, const DecoderOptions& settings) {
  DictionaryList options;
  for (unsigned i = 0; i < format.nb_streams; ++i) options.entries.push_back(settings.Make());
  return avformat_find_stream_info(&format, options.entries.empty() ? nullptr : options.entries.data()) >= 0;
}

// A stream with no header of its own declares its pictures only in its
// data: the packets the probe would decode are read through guards first,
// so that none declaring a picture over the limit reaches a decoder.
bool ProbedPicturesFit(AVFormatContext& format, std::int64_t maxPixels) {
  std::vector<std::unique_ptr<PictureGuard>> guards;
  PacketPtr packet(av_packet_alloc());
  if (!packet) return false;
  std::int64_t bytes = 0;
  for (int count = 0; count < kProbePackets && bytes < kProbeBytes && av_read_frame(&format, packet.get()) >= 0;
       ++count) {
    bytes += packet->size;
    const auto index = std::size_t(packet->stream_index);
    const AVCodecParameters& stream = *format.streams[index]->codecpar;
    bool fits = true;
    if (stream.codec_type == AVMEDIA_TYPE_VIDEO) {
      if (guards.size() <= index) guards.resize(index + 1);
      if (!guards[index]) guards[index] = std::make_unique<PictureGuard>(stream, maxPixels);
      fits = guards[index]->Fits(*packet);
    }
    av_packet_unref(packet.get());
    if (!fits) return false;
  }
  return true;
}

// Whether every picture the file declares, in its header or in the data
// the probe reads, fits the limit; read on a context of its own, as the
// packets it takes are gone from it.
bool DeclaredPicturesFit(const std::string& path, std::int64_t maxPixels, std::string& error) {
  FormatPtr scan = OpenFormat(path, error);
  if (!scan) return false;
  if (StreamsFit(*scan, maxPixels) && ProbedPicturesFit(*scan, maxPixels)) return true;
  error = path + ": a picture too large for a file of its size";
  return false;
}

// The file opened with its streams learnt, once its declared pictures are
// known to fit, and where its packets begin; null with the reason in `error`.
FormatPtr OpenContainer(const std::string& path, const DecoderOptions& settings, std::int64_t& dataStart,
                        std::string& error) {
  if (!DeclaredPicturesFit(path, settings.maxPixels, error)) return nullptr;
  FormatPtr format = OpenFormat(path, error);
  dataStart = format && format->pb ? avio_tell(format->pb) : -1;
  if (format && !FindStreams(*format, settings)) {
    error = path + ": unreadable stream information";
    return nullptr;
  }
  return format;
}

// The same streams of the same codecs, in the same order.
bool SameStreams(const AVFormatContext& a, const AVFormatContext& b) {
  if (a.nb_streams != b.nb_streams) return false;
  for (unsigned i = 0; i < a.nb_streams; ++i) {
    const AVCodecParameters& one = *a.streams[i]->codecpar;
    const AVCodecParameters& other = *b.streams[i]->codecpar;
    if (one.codec_type != other.codec_type || one.codec_id != other.codec_id) return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<MediaFile> MediaFile::Open(const std::string& path, bool withAudio, std::string& error) {
  // Damaged data is still reported; the library's notes and warnings are not.
  av_log_set_level(AV_LOG_ERROR);
  std::error_code sizeUnknown;
  const std::uintmax_t fileBytes = std::filesystem::file_size(path, sizeUnknown);
  if (sizeUnknown) {
    error = path + ": " + sizeUnknown.message();
    return nullptr;
  }
  const DecoderOptions settings{MaxPicturePixels(fileBytes)};
  auto streams = std::make_unique<Streams>();
  streams->path = path;
  streams->settings = settings;
  streams->format = OpenContainer(path, settings, streams->dataStart, error);
  AVFormatContext* format = streams->format.get();
  if (!format) return nullptr;
  if (!streams->frame || !streams->packet) {
    error = path + ": out of memory";
    return nullptr;
  }
  streams->videoIndex = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (streams->videoIndex < 0) {
    error = path + ": no video stream";
    return nullptr;
  }
  const AVCodecParameters& picture = *streams->VideoStream().codecpar;
  if (!PictureFits(picture.width, picture.height, settings.maxPixels)) {
    error = path + ": a picture too large for a file of its size";
    return nullptr;
  }
  std::string refusal;
  streams->video = OpenDecoder(streams->VideoStream(), settings, refusal);
  if (!streams->video) {
    error = path + ": " + refusal;
    return nullptr;
  }
  streams->guard = std::make_unique<PictureGuard>(picture, settings.maxPixels);
  // Each picture becomes a texture: a size no image may have is refused
  // before a frame is decoded at it.
  const int width = streams->video->width;
  const int height = streams->video->height;
  std::string sizeError;
  if (width > 0 && height > 0 && !image::CheckImageSize(width, height, 1, sizeError)) {
    error = path + ": " + sizeError;
    return nullptr;
  }
  std::unique_ptr<MediaFile> file(new MediaFile(std::move(streams)));
  if (withAudio && !OpenAudio(*file->streams_, settings, file->info_.audioFormat)) {
    file->streams_->audioIndex = -1;
    file->streams_->audio.reset();
    file->info_.audioFormat = {};
  }
  return file;
}

MediaFile::MediaFile(std::unique_ptr<Streams> streams) : streams_(std::move(streams)) {
  const AVStream& stream = streams_->VideoStream();
  info_.width = std::max(0, streams_->video->width);
  info_.height = std::max(0, streams_->video->height);
  if (streams_->format->duration != AV_NOPTS_VALUE && streams_->format->duration > 0) {
    info_.duration = Seconds(streams_->format->duration, AVRational{1, AV_TIME_BASE});
  } else if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0) {
    info_.duration = Seconds(stream.duration, stream.time_base);
  }
  const AVRational rate = av_guess_frame_rate(streams_->format.get(), const_cast<AVStream*>(&stream), nullptr);
  info_.frameInterval = rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 1.0 / 25.0;
}

MediaFile::~MediaFile() = default;

bool MediaFile::NextFrame(VideoFrame& frame) {
  AVCodecContext* video = streams_->video.get();
  for (;;) {
    const int received = avcodec_receive_frame(video, streams_->frame.get());
    if (received == 0) return ConvertPicture(frame);
    if (received != AVERROR(EAGAIN) || !FeedDecoders()) return false;
  }
}

// One packet to the decoder it belongs to; at the end of the data the video
// decoder is told to give out what it still holds. False once there is
// nothing more to give.
bool MediaFile::FeedDecoders() {
  if (streams_->draining) return false;
  AVPacket* packet = streams_->packet.get();
  if (!std::exchange(streams_->packetHeld, false) && av_read_frame(streams_->format.get(), packet) < 0) {
    streams_->draining = true;
    return avcodec_send_packet(streams_->video.get(), nullptr) == 0;
  }
  if (streams_->first.stream < 0) streams_->first = PacketMark::Of(*packet);
  if (packet->pos >= 0) streams_->lowestPosition = std::min(streams_->lowestPosition, packet->pos);
  // A picture over the file's limit ends the movie there.
  if (packet->stream_index == streams_->videoIndex && !streams_->guard->Fits(*packet)) {
    av_packet_unref(packet);
    streams_->draining = true;
    return avcodec_send_packet(streams_->video.get(), nullptr) == 0;
  }
  // A damaged packet is skipped: the decoder picks up at the next one.
  if (packet->stream_index == streams_->videoIndex) {
    avcodec_send_packet(streams_->video.get(), packet);
  } else if (packet->stream_index == streams_->audioIndex && streams_->audio &&
             avcodec_send_packet(streams_->audio.get(), packet) == 0) {
    DecodeAudio();
  }
  av_packet_unref(packet);
  return true;
}

bool MediaFile::ConvertPicture(VideoFrame& out) {
  AVFrame* frame = streams_->frame.get();
  const AVStream& stream = streams_->VideoStream();
  const std::int64_t stamp = frame->best_effort_timestamp;
  if (stamp != AV_NOPTS_VALUE) {
    const std::int64_t start = stream.start_time != AV_NOPTS_VALUE ? stream.start_time : 0;
    out.time = std::max(0.0, Seconds(stamp - start, stream.time_base));
  } else {
    out.time = lastTime_ < 0 ? 0.0 : lastTime_ + info_.frameInterval;
  }
  lastTime_ = out.time;
  const bool ok = AllocatePicture(info_, out) && ScalePicture(*streams_, *frame, out);
  av_frame_unref(frame);
  return ok;
}

void MediaFile::DecodeAudio() {
  AVFrame* frame = streams_->frame.get();
  SwrContext* resampler = streams_->resampler.get();
  const std::size_t frameBytes = info_.audioFormat.FrameBytes();
  while (avcodec_receive_frame(streams_->audio.get(), frame) == 0) {
    const int room = streams_->ResamplerTakes(*frame) ? swr_get_out_samples(resampler, frame->nb_samples) : 0;
    if (room > 0) {
      const std::size_t old = audio_.size();
      audio_.resize(old + std::size_t(room) * frameBytes);
      std::uint8_t* target = audio_.data() + old;
      const int made = swr_convert(resampler, &target, room, const_cast<const std::uint8_t**>(frame->extended_data),
                                   frame->nb_samples);
      audio_.resize(old + std::size_t(std::max(made, 0)) * frameBytes);
    }
    av_frame_unref(frame);
  }
}

void MediaFile::TakeAudio(std::vector<std::uint8_t>& out) {
  out.insert(out.end(), audio_.begin(), audio_.end());
  audio_.clear();
}

// A seek by time lands where the container's index or search puts it, which
// for some (a program stream, whose first picture is stamped before the
// stream's start) is past the first picture; and the first packet the file
// gives may lie past the start of others (a picture spread over packs that
// the parser completes only after the sound between them): a seek to it
// would skip them (SeekBack). The rewind checks that it reads the first
// packet again, and opens the file anew where it does not.
bool MediaFile::Rewind() {
  if (std::exchange(streams_->packetHeld, false)) av_packet_unref(streams_->packet.get());
  if (!SeekToFirstPacket() && !Reopen()) return false;
  // The guard's parser starts afresh with the data, as the decoders do.
  streams_->guard = std::make_unique<PictureGuard>(*streams_->VideoStream().codecpar, streams_->settings.maxPixels);
  avcodec_flush_buffers(streams_->video.get());
  if (streams_->audio) avcodec_flush_buffers(streams_->audio.get());
  streams_->draining = false;
  lastTime_ = -1;
  return true;
}

bool MediaFile::SeekToFirstPacket() {
  const PacketMark& first = streams_->first;
  AVFormatContext* format = streams_->format.get();
  AVPacket* packet = streams_->packet.get();
  if (first.stream < 0 || !streams_->SeekBack() || av_read_frame(format, packet) < 0) return false;
  streams_->packetHeld = first.SamePacket(PacketMark::Of(*packet));
  if (!streams_->packetHeld) av_packet_unref(packet);
  return streams_->packetHeld;
}

// The file is read from its start as at the first opening, with the same
// checks; a file changed since into other streams is not played on.
bool MediaFile::Reopen() {
  std::string error;
  std::int64_t dataStart = -1;
  FormatPtr format = OpenContainer(streams_->path, streams_->settings, dataStart, error);
  if (!format || !SameStreams(*format, *streams_->format)) return false;
  streams_->format = std::move(format);
  streams_->dataStart = dataStart;
  return true;
}

void PictureFreer::operator()(std::uint8_t* bytes) const { av_free(bytes); }

}  // namespace tge::video

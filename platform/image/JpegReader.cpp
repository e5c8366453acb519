// JPEG through libjpeg, read from memory. libjpeg reports errors by calling
// error_exit, which here jumps back into the JpegFile method that called it
// (each sets the jump first, and their frames own no C++ objects) instead of
// ending the process; the message is kept for the error text. libjpeg hands
// CMYK (and YCCK) files over as CMYK, which is turned into colour here; files
// with an Adobe marker store the inks inverted, as the tools that write it do.
//
// What a file may cost is bounded by its bytes: its samples, over all
// components, are held to the coded-bytes bound of every format (four bits
// for each 8 x 8 block); and a progressive file, each of whose scans walks
// the whole image again however few bytes it has, may have at most kMaxScans
// scans.
#include <cstdio>
#include <csetjmp>
#include <jpeglib.h>

#include "platform/image/Image.h"

namespace tge::image {
namespace {

// Encoders write about ten scans; this leaves room for any sane script.
constexpr int kMaxScans = 100;

struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnErrorExit(j_common_ptr info) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  errors->manager.format_message(info, errors->message);
  std::longjmp(errors->jump, 1);
}

void OnMessage(j_common_ptr) {}

// Called for each row of blocks of each scan while libjpeg takes the file in.
void OnProgress(j_common_ptr common) {
  if (reinterpret_cast<j_decompress_ptr>(common)->input_scan_number <= kMaxScans) return;
  auto* errors = reinterpret_cast<JpegErrors*>(common->err);
  std::snprintf(errors->message, sizeof errors->message, "more than %d scans", kMaxScans);
  std::longjmp(errors->jump, 1);
}

// CMYK pixels, 4 bytes each, become blue, green, red and opaque alpha in place.
void CmykToBgra(std::uint8_t* row, std::uint32_t width, bool inverted) {
  for (std::uint32_t x = 0; x < width; ++x, row += 4) {
    std::uint32_t ink[4];
    for (int i = 0; i < 4; ++i) ink[i] = inverted ? row[i] : 255u - row[i];
    const std::uint32_t k = ink[3];
    row[0] = std::uint8_t(ink[2] * k / 255);
    row[1] = std::uint8_t(ink[1] * k / 255);
    row[2] = std::uint8_t(ink[0] * k / 255);
    row[3] = 255;
  }
}

// One decompression of a file in memory. Each method returns false when
// libjpeg refused the file, with the reason in Error().
class JpegFile {
 public:
  explicit JpegFile(std::span<const std::uint8_t> data) : data_(data) {
    info_.err = jpeg_std_error(&errors_.manager);
    errors_.manager.error_exit = OnErrorExit;
    errors_.manager.output_message = OnMessage;
    progress_.progress_monitor = OnProgress;
  }
  ~JpegFile() { jpeg_destroy_decompress(&info_); }
  JpegFile(const JpegFile&) = delete;
  JpegFile& operator=(const JpegFile&) = delete;

  bool ReadHeader() {
    if (setjmp(errors_.jump)) return false;
    jpeg_create_decompress(&info_);
    info_.progress = &progress_;
    jpeg_mem_src(&info_, data_.data(), static_cast<unsigned long>(data_.size()));
    jpeg_read_header(&info_, TRUE);
    return true;
  }

  ImageSize Size() const { return ImageSize{info_.image_width, info_.image_height, 1}; }

  // After ReadHeader: checks the size against the limits and the file's
  // bytes (false with sizeError set), then decodes.
  bool Decode(Image& image, std::string& sizeError) {
    if (!CheckImageSize(info_.image_width, info_.image_height, 1, sizeError) ||
        !CheckCodedBytes(Samples(), data_.size(), sizeError)) {
      return false;
    }
    if (setjmp(errors_.jump)) return false;
    const bool cmyk = info_.jpeg_color_space == JCS_CMYK || info_.jpeg_color_space == JCS_YCCK;
    info_.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_start_decompress(&info_);
    if (!AllocateImage(image, info_.output_width, info_.output_height, 1, sizeError)) return false;
    while (info_.output_scanline < info_.output_height) {
      JSAMPROW row = image.pixels.data() + std::size_t(info_.output_scanline) * image.width * 4;
      jpeg_read_scanlines(&info_, &row, 1);
      if (cmyk) CmykToBgra(row, image.width, info_.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&info_);
    return true;
  }

  std::string Error() const { return "JPEG: " + std::string(errors_.message); }

 private:
  // The samples of all components, counted by whole blocks as they are stored.
  std::uint64_t Samples() const {
    std::uint64_t blocks = 0;
    for (int i = 0; i < info_.num_components; ++i) {
      blocks += std::uint64_t(info_.comp_info[i].width_in_blocks) * info_.comp_info[i].height_in_blocks;
    }
    return blocks * DCTSIZE2;
  }

  std::span<const std::uint8_t> data_;
  jpeg_decompress_struct info_{};
  JpegErrors errors_{};
  jpeg_progress_mgr progress_{};
};

}  // namespace

bool ReadJpegSize(std::span<const std::uint8_t> data, ImageSize& size, std::string& error) {
  JpegFile file(data);
  if (data.empty() || !file.ReadHeader()) {
    error = data.empty() ? "JPEG: no data" : file.Error();
    return false;
  }
  size = file.Size();
  return CheckImageSize(size.width, size.height, 1, error);
}

bool DecodeJpeg(std::span<const std::uint8_t> data, Image& image, std::string& error) {
  if (data.empty()) {
    error = "JPEG: no data";
    return false;
  }
  JpegFile file(data);
  std::string sizeError;
  if (file.ReadHeader() && file.Decode(image, sizeError)) return true;
  error = sizeError.empty() ? file.Error() : sizeError;
  return false;
}

}  // namespace tge::image

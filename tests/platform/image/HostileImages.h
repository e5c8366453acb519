// Image files that claim far more pixels than their bytes hold, built in
// memory for the allocation test and the decoder benchmark.
#pragma once
#include <zlib.h>

#include <cstdint>
#include <vector>

#include "tests/platform/image/ImageFixtures.h"

namespace tge::image::test {

// A run-length BMP at 8 bits (one palette entry) whose data ends the bitmap
// at once, after a delta of dx, dy when either is not zero; padding bytes
// follow the end.
inline std::vector<std::uint8_t> EmptyRunLengthBmp(std::int32_t width, std::int32_t height, std::uint8_t dx = 0,
                                                   std::uint8_t dy = 0, std::size_t padding = 0) {
  constexpr std::uint32_t kPixelOffset = 14 + 40 + 4;
  Bytes b;
  b.Text("BM").U32(0).U32(0).U32(kPixelOffset);
  b.U32(40).U32(std::uint32_t(width)).U32(std::uint32_t(height)).U16(1).U16(8).U32(1).Zeros(12).U32(1).U32(0);
  b.U32(0x00FF8040);
  if (dx != 0 || dy != 0) b.Raw({0, 2, dx, dy});
  b.Raw({0, 1}).Zeros(padding);
  return b.data;
}

inline Bytes& PngChunk(Bytes& b, const char* type, const std::vector<std::uint8_t>& body) {
  const auto bigEndian = [&b](std::uint32_t v) { b.U8(v >> 24).U8(v >> 16).U8(v >> 8).U8(v); };
  bigEndian(std::uint32_t(body.size()));
  const std::size_t start = b.data.size();
  b.Text(type);
  b.data.insert(b.data.end(), body.begin(), body.end());
  bigEndian(std::uint32_t(crc32(0, &b.data[start], uInt(b.data.size() - start))));
  return b;
}

// A PNG of grey (colour type 0) or RGBA (6) at bitDepth bits whose rows
// are all zero but for their first noiseBytes bytes, deflated as far as zlib
// goes; or, with junkBytes, that many bytes of junk for its image data.
inline std::vector<std::uint8_t> BlankPng(std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth,
                                          std::uint8_t colourType = 0, std::size_t junkBytes = 0,
                                          std::size_t noiseBytes = 0) {
  std::vector<std::uint8_t> data(junkBytes, 0x5A);
  if (junkBytes == 0) {
    const std::size_t rowBits = std::size_t(width) * bitDepth * (colourType == 6 ? 4 : 1);
    const std::size_t rowBytes = 1 + (rowBits + 7) / 8;  // each row starts with its filter, none
    std::vector<std::uint8_t> raw(std::size_t(height) * rowBytes, 0);
    std::uint32_t seed = 1;
    for (std::size_t i = 0; i < noiseBytes + noiseBytes / rowBytes + 1 && i < raw.size(); ++i) {
      seed = seed * 214013 + 2531011;
      if (i % rowBytes != 0) raw[i] = std::uint8_t(seed >> 16);
    }
    uLongf size = compressBound(uLong(raw.size()));
    data.resize(size);
    compress2(data.data(), &size, raw.data(), uLong(raw.size()), Z_BEST_COMPRESSION);
    data.resize(size);
  }
  Bytes header;
  header.U8(width >> 24).U8(width >> 16).U8(width >> 8).U8(width);
  header.U8(height >> 24).U8(height >> 16).U8(height >> 8).U8(height);
  header.Raw({bitDepth, colourType, 0, 0, 0});
  Bytes b;
  b.Raw({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
  PngChunk(b, "IHDR", header.data);
  PngChunk(b, "IDAT", data);
  PngChunk(b, "IEND", {});
  return b.data;
}

// A JPEG marker and the length of its segment, big-endian.
inline Bytes& JpegMarker(Bytes& b, std::uint8_t code, std::uint32_t length) {
  return b.U8(0xFF).U8(code).U8(length >> 8).U8(length);
}

// A progressive JPEG of width x height with components (1 or 3, no
// subsampling) whose scans carry no data: a first scan of the means of all
// components, then scans - 1 scans of the same band of the first component,
// each a few bytes. A comment of commentBytes (at most 65533) makes the file
// longer.
inline std::vector<std::uint8_t> EmptyProgressiveJpeg(std::uint16_t width, std::uint16_t height,
                                                      std::uint8_t components, int scans,
                                                      std::uint16_t commentBytes = 0) {
  Bytes b;
  b.Raw({0xFF, 0xD8});
  if (commentBytes > 0) JpegMarker(b, 0xFE, commentBytes + 2u).Zeros(commentBytes);
  JpegMarker(b, 0xDB, 67).U8(0).data.insert(b.data.end(), 64, 1);
  JpegMarker(b, 0xC2, 8 + 3u * components).U8(8).U8(height >> 8).U8(height).U8(width >> 8).U8(width);
  b.U8(components);
  for (std::uint8_t c = 1; c <= components; ++c) b.Raw({c, 0x11, 0});
  // One code of one bit, for a mean of no change and for the end of a band.
  for (std::uint8_t tableClass : {0x00, 0x10}) JpegMarker(b, 0xC4, 20).U8(tableClass).U8(1).Zeros(15).U8(0);
  JpegMarker(b, 0xDA, 6 + 2u * components).U8(components);
  for (std::uint8_t c = 1; c <= components; ++c) b.Raw({c, 0});
  b.Raw({0, 0, 0});
  for (int scan = 1; scan < scans; ++scan) JpegMarker(b, 0xDA, 8).Raw({1, 1, 0, 1, 63, 0});
  b.Raw({0xFF, 0xD9});
  return b.data;
}

}  // namespace tge::image::test

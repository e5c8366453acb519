#include "tests/support/SparseH264.h"

namespace tge::tools {
namespace {

// Macroblocks coded in each picture; the decoder conceals the rest.
constexpr int kCodedMacroblocks = 16;

class NalWriter {
 public:
  explicit NalWriter(std::uint8_t header) { bytes_.push_back(header); }
  void Bits(std::uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) Bit((value >> i) & 1u);
  }
  // Exp-Golomb, unsigned and signed.
  void Ue(std::uint32_t value) {
    int length = 0;
    while ((value + 1) >> (length + 1)) ++length;
    Bits(0, length);
    Bits(value + 1, length + 1);
  }
  void Se(std::int32_t value) { Ue(value > 0 ? std::uint32_t(2 * value - 1) : std::uint32_t(-2 * value)); }
  // The stop bit, then the unit with start code and emulation prevention.
  void AppendTo(std::vector<std::uint8_t>& out) {
    Bit(1);
    while (used_ != 0) Bit(0);
    out.insert(out.end(), {0, 0, 0, 1});
    int zeros = 0;
    for (std::uint8_t byte : bytes_) {
      if (zeros >= 2 && byte <= 3) {
        out.push_back(3);
        zeros = 0;
      }
      out.push_back(byte);
      zeros = byte == 0 ? zeros + 1 : 0;
    }
  }

 private:
  void Bit(std::uint32_t bit) {
    if (used_ == 0) bytes_.push_back(0);
    bytes_.back() |= std::uint8_t(bit << (7 - used_));
    used_ = (used_ + 1) % 8;
  }
  std::vector<std::uint8_t> bytes_;
  int used_ = 0;
};

void WriteSequence(int width, int height, std::vector<std::uint8_t>& out) {
  NalWriter sps(0x67);
  sps.Bits(66, 8);  // baseline profile
  sps.Bits(0, 8);
  sps.Bits(52, 8);  // level 5.2
  sps.Ue(0);        // parameter set 0
  sps.Ue(0);        // 16 frame numbers
  sps.Ue(2);        // picture order from the frame number
  sps.Ue(1);        // one reference frame
  sps.Bits(0, 1);
  sps.Ue(std::uint32_t(width / 16 - 1));
  sps.Ue(std::uint32_t(height / 16 - 1));
  sps.Bits(0b1100, 4);  // frames only, direct 8x8, no cropping, no VUI
  sps.AppendTo(out);

  NalWriter pps(0x68);
  pps.Ue(0);
  pps.Ue(0);
  pps.Bits(0, 2);  // CAVLC, no field order
  pps.Ue(0);       // one slice group
  pps.Ue(0);
  pps.Ue(0);
  pps.Bits(0, 3);  // no weighted prediction
  pps.Se(0);
  pps.Se(0);
  pps.Se(0);
  pps.Bits(0b100, 3);  // deblocking control present
  pps.AppendTo(out);
}

void WritePicture(int index, std::vector<std::uint8_t>& out) {
  NalWriter slice(0x65);
  slice.Ue(0);  // first macroblock
  slice.Ue(7);  // I slice
  slice.Ue(0);
  slice.Bits(0, 4);  // frame number
  slice.Ue(std::uint32_t(index % 2));
  slice.Bits(0, 2);  // reference marking
  slice.Se(0);
  slice.Ue(1);  // no deblocking
  for (int i = 0; i < kCodedMacroblocks; ++i) {
    slice.Ue(3);  // 16x16 intra, DC prediction, no coded blocks
    slice.Ue(0);  // chroma DC prediction
    slice.Se(0);
    slice.Bits(1, 1);  // no DC coefficients
  }
  slice.AppendTo(out);
}

}  // namespace

std::vector<std::uint8_t> SparseH264(int width, int height, int pictures) {
  std::vector<std::uint8_t> out;
  WriteSequence(width, height, out);
  for (int i = 0; i < pictures; ++i) WritePicture(i, out);
  return out;
}

}  // namespace tge::tools

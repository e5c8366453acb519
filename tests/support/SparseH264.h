// A raw H.264 stream (Annex B) written bit by bit: each picture declares a
// size of its own choosing but codes only its first few macroblocks, so a
// picture of any size costs a few dozen bytes. Hostile-file tests and
// benchmarks make pictures far larger than their files with it.
#pragma once
#include <cstdint>
#include <vector>

namespace tge::tools {

// `width` and `height` are multiples of 16; every picture is an IDR picture.
std::vector<std::uint8_t> SparseH264(int width, int height, int pictures);

}  // namespace tge::tools

// Writes an image as an 8-bit PNG through libpng (top row first, the first
// face only): RGB for a picture of the screen, which is opaque (alpha is
// dropped, as the bitmap writer's readers ignore it; screenshots named .png
// use it), or RGBA for a texture, whose alpha says what shows through.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/image/Image.h"

namespace tge::image {

// Empty for an image without pixels or with fewer pixel bytes than its size
// needs, and when libpng fails.
std::vector<std::uint8_t> EncodePng(const Image& image);
std::vector<std::uint8_t> EncodePngWithAlpha(const Image& image);

}  // namespace tge::image

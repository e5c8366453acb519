// Writes an image as an 8-bit RGB PNG through libpng (top row first, the
// first face only). Alpha is dropped, as the bitmap writer's readers ignore
// it: a picture of the screen is opaque. Screenshots named .png use it.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/image/Image.h"

namespace tge::image {

// Empty for an image without pixels or with fewer pixel bytes than its size
// needs, and when libpng fails.
std::vector<std::uint8_t> EncodePng(const Image& image);

}  // namespace tge::image

// Where a game's screen items land in its pictures, and what a HUD must
// keep at every screen size. An item's box is found from the picture alone:
// the pixels that change when the item alone is hidden (or a window alone
// shown) on a still frame.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "platform/image/Image.h"

namespace tge::test {

// The screen a game's menus and HUD are laid out for: both scale from it.
inline constexpr int kLayoutWidth = 800;
inline constexpr int kLayoutHeight = 600;

struct ScreenSize {
  int width;
  int height;
};
// The sizes a HUD is checked at, the layout's own first: the others are
// measured against it.
inline constexpr ScreenSize kCheckedScreenSizes[] = {
    {kLayoutWidth, kLayoutHeight}, {640, 480}, {1024, 768}, {1600, 1200}};

// A rectangle of pixels, edges included, and how many of its pixels changed;
// none changed: pixels is 0.
struct PixelBox {
  int left = 0;
  int top = 0;
  int right = -1;
  int bottom = -1;
  int pixels = 0;
  int Height() const { return bottom - top + 1; }
};

inline std::ostream& operator<<(std::ostream& out, const PixelBox& box) {
  return out << "(" << box.left << ", " << box.top << ")-(" << box.right << ", " << box.bottom << ") of "
             << box.pixels << " pixels";
}

// A change smaller than this in every channel is the same pixel.
inline constexpr int kPixelChange = 24;

// The box of the pixels that differ between two pictures of one size.
inline PixelBox ChangedPixels(const image::Image& before, const image::Image& after) {
  PixelBox box{.left = int(before.width), .top = int(before.height)};
  if (before.width != after.width || before.height != after.height) return {};
  for (std::uint32_t y = 0; y < before.height; ++y) {
    for (std::uint32_t x = 0; x < before.width; ++x) {
      const std::size_t at = (std::size_t(y) * before.width + x) * 4;
      bool changed = false;
      for (std::size_t c = 0; c < 3; ++c) changed |= std::abs(before.pixels[at + c] - after.pixels[at + c]) >= kPixelChange;
      if (!changed) continue;
      ++box.pixels;
      box.left = std::min(box.left, int(x));
      box.right = std::max(box.right, int(x));
      box.top = std::min(box.top, int(y));
      box.bottom = std::max(box.bottom, int(y));
    }
  }
  return box.pixels == 0 ? PixelBox{} : box;
}

// The clear pixels between two boxes, across or down, whichever is more;
// below 0 where they overlap.
inline int ClearSpace(const PixelBox& a, const PixelBox& b) {
  const int across = std::max(a.left, b.left) - std::min(a.right, b.right) - 1;
  const int down = std::max(a.top, b.top) - std::min(a.bottom, b.bottom) - 1;
  return std::max(across, down);
}

// A named screen item's box.
struct ItemBox {
  std::string name;
  PixelBox box;
};

// The boxes of a HUD's items and of the windows that may show over it, at
// one screen size.
struct HudBoxes {
  ScreenSize screen{};
  std::vector<ItemBox> items;
  std::vector<ItemBox> windows;
};

// A HUD item's letters are at least this tall: readable at a glance.
inline constexpr int kReadableHeight = 10;
// An item keeps this far from the screen's edges.
inline constexpr int kEdgeClearance = 2;
// How far an edge may stray from the layout's edge scaled to the screen:
// the letters' pixels are whole screen pixels.
inline constexpr int kScaledEdgeTolerance = 4;

// Each edge of box against reference's scaled from its screen to screen.
inline void ExpectScaled(const ItemBox& item, const ScreenSize& screen, const ItemBox& reference,
                         const ScreenSize& referenceScreen) {
  const double sx = double(screen.width) / referenceScreen.width;
  const double sy = double(screen.height) / referenceScreen.height;
  const PixelBox& at = item.box;
  const PixelBox& was = reference.box;
  const bool scaled = std::abs(at.left - was.left * sx) <= kScaledEdgeTolerance &&
                      std::abs(at.right + 1 - (was.right + 1) * sx) <= kScaledEdgeTolerance &&
                      std::abs(at.top - was.top * sy) <= kScaledEdgeTolerance &&
                      std::abs(at.bottom + 1 - (was.bottom + 1) * sy) <= kScaledEdgeTolerance;
  EXPECT_TRUE(scaled) << item.name << " at " << at << " is not its " << referenceScreen.width << " x "
                      << referenceScreen.height << " place " << was << " scaled to the screen";
}

// Every HUD item is drawn, readable, inside the screen, clear of every
// window and of every other item by half a letter's height, and it and the
// windows take the places of the reference's (the layout's own size) scaled
// to the screen.
inline void ExpectHudHolds(const HudBoxes& at, const HudBoxes& reference) {
  for (std::size_t i = 0; i < at.items.size(); ++i) {
    const ItemBox& item = at.items[i];
    const PixelBox& box = item.box;
    ASSERT_GT(box.pixels, 0) << item.name << " is not drawn";
    EXPECT_GE(box.Height(), kReadableHeight) << item.name << " " << box;
    EXPECT_TRUE(box.left >= kEdgeClearance && box.top >= kEdgeClearance &&
                box.right < at.screen.width - kEdgeClearance && box.bottom < at.screen.height - kEdgeClearance)
        << item.name << " " << box << " reaches the screen's edge";
    for (std::size_t j = i + 1; j < at.items.size(); ++j) {
      const ItemBox& other = at.items[j];
      EXPECT_GE(ClearSpace(box, other.box), std::max(box.Height(), other.box.Height()) / 2)
          << item.name << " " << box << " runs into " << other.name << " " << other.box;
    }
    for (const ItemBox& window : at.windows) {
      EXPECT_GT(ClearSpace(box, window.box), 0) << window.name << " " << window.box << " covers " << item.name << " "
                                                << box;
    }
  }
  for (const ItemBox& window : at.windows) EXPECT_GT(window.box.pixels, 0) << window.name << " is not drawn";
  for (std::size_t i = 0; i < at.items.size() && i < reference.items.size(); ++i) {
    ExpectScaled(at.items[i], at.screen, reference.items[i], reference.screen);
  }
  for (std::size_t i = 0; i < at.windows.size() && i < reference.windows.size(); ++i) {
    ExpectScaled(at.windows[i], at.screen, reference.windows[i], reference.screen);
  }
}

}  // namespace tge::test

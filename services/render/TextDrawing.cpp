/*
 * Draws and measures text with a bitmap font resource. UTF-8 input is decoded into one static
 * UTF-16 buffer, and every path cuts the text at its first zero character. TextLayout keeps the
 * pen and line position, using Measure to shift the block or each line for centre, right and
 * bottom alignment. GlyphBatch packs each glyph's quad into the font's scratch vertices and draws
 * them through the device's primitive pools whenever the scratch fills and once more when the
 * batch is destroyed. A transform, if given, is applied to the vertices at each flush.
 */
#include "services/render/TextDrawing.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "services/RenderCommand.h"
#include "services/RenderDevice.h"
#include "services/Utf8.h"
#include "services/render/PrimitivePools.h"
#include "services/resources/FontResource.h"

namespace tge {
namespace {

constexpr float kTextDepth = 1.0f;
constexpr float kTextDrawValue = 1.0f;
constexpr std::size_t kQuadVertices = 4;

// Up to the first 0, as the drawing and measuring read it.
std::u16string_view UntilEnd(std::u16string_view text) { return text.substr(0, text.find(u'\0')); }

std::u16string_view Decoded(std::string_view text) {
  // One static buffer serves every call, so a returned view stays valid only until the next
  // Decoded call.
  static std::array<char16_t, kMaxDrawnCharacters + 1> buffer;
  const std::size_t count = DecodeUtf8(text, buffer);
  return {buffer.data(), count};
}

FontResource* LoadedFont(Resource* resource) {
  auto* font = ResourceCast<FontResource>(resource);
  // Null unless the resource is a font, Load succeeds and the font reports itself loaded.
  return font && font->Load() && font->IsLoaded() ? font : nullptr;
}

void Measure(const FontResource& font, std::u16string_view text, bool stopAtNewline, const TextStyle& style,
             float& width, float& height) {
  const FontMetrics& metrics = font.GetMetrics();
  width = 0;
  // Height starts at one line even for empty text, and each newline adds one line advance; scaleY
  // 1, lineHeight 16, lineSpacing 2 and lineGap 4 give "a\nb" a height of 16 + 6 = 22.
  height = style.scaleY * metrics.lineHeight;
  float line = 0;
  for (char16_t c : UntilEnd(text)) {
    if (c == u'\n') {
      if (stopAtNewline) break;
      line = 0;
      height += style.scaleY * (style.lineSpacing + metrics.lineGap);
      continue;
    }
    const Glyph& glyph = font.GetGlyph(c);
    // Counts xOffset, advance and charSpacing exactly as Place moves the pen, so widths match the
    // drawn text; width keeps the longest line.
    line += style.scaleX * glyph.xOffset + style.scaleX * (style.charSpacing + glyph.advance);
    width = std::max(width, line);
  }
}

// Collects glyph quads in the font's scratch and draws them when it is full.
class GlyphBatch {
 public:
  GlyphBatch(RenderDevice& device, FontResource& font, const Matrix4* transform)
      : device_(device), font_(font), transform_(transform) {}
  // Flushing here draws the glyphs still in the scratch when DrawTextWide's batch goes out of
  // scope.
  ~GlyphBatch() { Flush(); }
  GlyphBatch(const GlyphBatch&) = delete;
  GlyphBatch& operator=(const GlyphBatch&) = delete;

  void Add(const std::array<ScreenVertex, kQuadVertices>& quad) {
    // Flushes first whenever four more vertices would pass the scratch's capacity.
    if (used_ + kQuadVertices > FontResource::kScratchVertices) Flush();
    std::copy(quad.begin(), quad.end(), font_.GetScratch() + used_);
    used_ += kQuadVertices;
  }

  void Flush() {
    if (used_ == 0) return;
    ScreenVertex* vertices = font_.GetScratch();
    // The transform is applied in place to each stored vertex, once, just before drawing.
    if (transform_) {
      for (std::size_t i = 0; i < used_; ++i) {
        Vector3 p{vertices[i].x, vertices[i].y, vertices[i].z};
        Vector3TransformCoord(p, p, *transform_);
        vertices[i].x = p.x;
        vertices[i].y = p.y;
        vertices[i].z = p.z;
      }
    }
    device_.GetPrimitivePools().Draw(device_, vertices, kScreenVertexFormat, kEngineQuadList,
                                     std::uint32_t(used_ / kQuadVertices), kTextDrawValue);
    used_ = 0;
  }

 private:
  RenderDevice& device_;
  FontResource& font_;
  const Matrix4* transform_;
  std::size_t used_ = 0;
};

class TextLayout {
 public:
  TextLayout(const FontResource& font, const Vector3& position, const TextStyle& style)
      : font_(font), position_(position), style_(style), y_(std::floor(position.y) - font.GetMetrics().baseline) {}

  void AlignBlock(std::u16string_view text) {
    if (!(style_.flags & (kAlignCentreY | kAlignBottom))) return;
    float width = 0, height = 0;
    Measure(font_, text, false, style_, width, height);
    // Centre wins when both flags are set: y 100 and a block height of 30 give 85 centred, 70
    // bottom-aligned.
    y_ = std::floor(style_.flags & kAlignCentreY ? y_ - height / 2 : y_ - height);
  }

  void StartLine(std::u16string_view rest) {
    pen_ = std::floor(position_.x);
    if (!(style_.flags & (kAlignCentreX | kAlignRight))) return;
    float width = 0, height = 0;
    Measure(font_, rest, true, style_, width, height);
    // Only the text up to the next newline is measured: x 200 and a line width of 50 give 175
    // centred, 150 right-aligned.
    pen_ = std::floor(style_.flags & kAlignCentreX ? position_.x - width / 2 : position_.x - width);
  }

  void NextLine(std::u16string_view rest) {
    // Uses the same step as Measure's newline, so a bottom or centre alignment computed there
    // matches where the lines land.
    y_ += (style_.lineSpacing + font_.GetMetrics().lineGap) * style_.scaleY;
    StartLine(rest);
  }

  // Corners bottom-left, top-left, top-right, bottom-right: quad order.
  std::array<ScreenVertex, kQuadVertices> Place(const Glyph& glyph, std::uint32_t colour) {
    // The pen moves by xOffset before the glyph and by advance plus spacing after it, matching
    // Measure.
    pen_ += glyph.xOffset * style_.scaleX;
    const float left = pen_ - kPixelEdgeShift;
    const float right = left + glyph.width * style_.scaleX;
    const float top = y_ - kPixelEdgeShift;
    const float bottom = y_ + style_.scaleY * font_.GetMetrics().lineHeight;
    pen_ += (glyph.advance + style_.charSpacing) * style_.scaleX;
    return {{{left, bottom, kTextDepth, 1, colour, glyph.uLeft, glyph.vBottom},
             {left, top, kTextDepth, 1, colour, glyph.uLeft, glyph.vTop},
             {right, top, kTextDepth, 1, colour, glyph.uRight, glyph.vTop},
             {right, bottom, kTextDepth, 1, colour, glyph.uRight, glyph.vBottom}}};
  }

 private:
  const FontResource& font_;
  Vector3 position_;
  TextStyle style_;
  float y_;
  float pen_ = 0;
};

}  // namespace

int DrawTextWide(RenderDevice& device, Resource* fontResource, std::u16string_view text, const Vector3& position,
                 const Color& colour, const TextStyle& style, const Matrix4* transform) {
  FontResource* font = LoadedFont(fontResource);
  if (!font) return 0;
  // Cut at the first zero so drawing and alignment see the same text.
  text = UntilEnd(text);
  const std::uint32_t packed = ColorToDword(colour);
  TextLayout layout(*font, position, style);
  layout.AlignBlock(text);
  layout.StartLine(text);
  GlyphBatch batch(device, *font, transform);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\n') {
      // The next line is aligned by measuring only what follows the newline.
      layout.NextLine(text.substr(i + 1));
    } else {
      batch.Add(layout.Place(font->GetGlyph(text[i]), packed));
    }
  }
  // Returns 1 for any loaded font, even when the text is empty.
  return 1;
}

int DrawTextUtf8(RenderDevice& device, Resource* font, std::string_view text, const Vector3& position,
                 const Color& colour, const TextStyle& style, const Matrix4* transform) {
  return DrawTextWide(device, font, Decoded(text), position, colour, style, transform);
}

int MeasureText(std::u16string_view text, bool stopAtNewline, float* width, float* height, Resource* fontResource,
                const TextStyle& style) {
  float w = 0, h = 0;
  FontResource* font = LoadedFont(fontResource);
  // With no loaded font both outputs are still written as 0 and the call returns 0.
  if (font) Measure(*font, text, stopAtNewline, style, w, h);
  if (width) *width = w;
  if (height) *height = h;
  return font ? 1 : 0;
}

int MeasureTextUtf8(std::string_view text, bool stopAtNewline, float* width, float* height, Resource* font,
                    const TextStyle& style) {
  return MeasureText(Decoded(text), stopAtNewline, width, height, font, style);
}

}  // namespace tge

/*
 * Letters Shift-JIS text into picture cells. ForEachGlyph turns the bytes into character codes,
 * renders each through rasterizer_ with font_ and passes the glyph on. Width adds up the advances,
 * and Draw blends glyphs at a moving pen position. Centred uses Width to place text before
 * drawing, and glyphs that fail to render add nothing.
 */
#include "tools/demo-assets/Lettering.h"

#include <algorithm>

#include "script/ScriptReader.h"

namespace halcyra::demo {
namespace {

// Coverage c (0..64) mixes colour into each pixel by c / 64, alpha included.
void Blend(Cell& cell, const GlyphBitmap& glyph, int left, int top, std::uint32_t colour) {
  // Rows and columns outside the cell are skipped, so glyphs may overhang any edge.
  for (int y = std::max(0, -top); y < glyph.height && top + y < cell.height; ++y) {
    for (int x = std::max(0, -left); x < glyph.width && left + x < cell.width; ++x) {
      const std::uint32_t c = glyph.levels[static_cast<std::size_t>(y * glyph.pitch + x)];
      std::uint32_t& pixel = cell.At(left + x, top + y);
      std::uint32_t mixed = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t d = (pixel >> shift) & 0xFF;
        const std::uint32_t s = (colour >> shift) & 0xFF;
        // For example, c = 32 with d = 0 and s = 255 gives 127.
        mixed |= ((d * (64 - c) + s * c) / 64) << shift;
      }
      pixel = mixed;
    }
  }
}

}  // namespace

Lettering::Lettering(int height) : font_(rasterizer_.OpenFont({"", height, true, false})) {}

void Lettering::Centred(Cell& cell, std::string_view text, const Rect& r, std::uint32_t colour) {
  // For example, left 0, width 50 and a text 14 wide start at 18.
  Draw(cell, text, r.left + (r.width - Width(text)) / 2, r, colour);
}

void Lettering::FromLeft(Cell& cell, std::string_view text, const Rect& r, std::uint32_t colour) {
  Draw(cell, text, r.left, r, colour);
}

void Lettering::Draw(Cell& cell, std::string_view text, int left, const Rect& r, std::uint32_t colour) {
  // For example, top 0, height 28 and ascent 12 put the baseline at 18.
  const int baseline = r.top + (r.height + rasterizer_.Ascent(font_)) / 2 - 2;
  int x = left;
  ForEachGlyph(text, [&](const GlyphBitmap& glyph) {
    Blend(cell, glyph, x + glyph.originX, baseline - glyph.originY, colour);
    x += glyph.advance;
  });
}

int Lettering::Width(std::string_view text) {
  int width = 0;
  ForEachGlyph(text, [&](const GlyphBitmap& glyph) { width += glyph.advance; });
  return width;
}

template <typename Use>
void Lettering::ForEachGlyph(std::string_view text, const Use& use) {
  GlyphBitmap glyph;
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto code = static_cast<std::uint16_t>(static_cast<unsigned char>(text[i]));
    if (ScriptReader::IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) {
      // A lead byte that ends the text is drawn as a one-byte code.
      code = static_cast<std::uint16_t>(code << 8 | static_cast<unsigned char>(text[++i]));
    }
    if (rasterizer_.RenderGlyph(font_, code, glyph)) use(glyph);
  }
}

}  // namespace halcyra::demo

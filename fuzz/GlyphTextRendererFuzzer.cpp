// Message typing over arbitrary bytes: line breaking, kinsoku, indent, control codes, name
// placeholders and ruby. The first six bytes give the layout: character width (0..63), columns
// (0..63), rows (0..15), the indent (-1..62), and flags (bit 0 text flag, bit 1 line start, bit 2
// pages: text past the last row goes on on a fresh grid as the message window types it, bit 3
// layout only); the rest is the message.
//
// Glyphs come from the box rasterizer, big enough to reach past a surface's edges.
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "graphics/CDIBSprite.h"
#include "graphics/CDIBitmap.h"
#include "graphics/GlyphTextRenderer.h"

namespace {

constexpr int kSurfaceWidth = 320;
constexpr int kSurfaceHeight = 120;
constexpr std::size_t kLayoutBytes = 6;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kLayoutBytes) return 0;
  const int characterWidth = data[0] & 63;
  const int columns = data[1] & 63;
  const int rows = data[2] & 15;
  const int indent = (data[3] & 63) - 1;
  const bool textFlag = (data[4] & 1) != 0;
  const bool lineStart = (data[4] & 2) != 0;
  const bool pages = (data[4] & 4) != 0;
  const bool layoutOnly = (data[4] & 8) != 0;
  const std::string_view message(reinterpret_cast<const char*>(data) + kLayoutBytes,
                                 size - kLayoutBytes);

  halcyra::fuzz::DroppedErrors errors;
  halcyra::fuzz::BoxRasterizer rasterizer;
  const int readGrey = 128;
  const int readOutlineGrey = 64;
  const std::string hero = "\x88\xea\x96\xe7";  // 一也
  const std::string family = "\x8d\xb2\x93\xa1";  // 佐藤
  halcyra::GlyphTextRenderer renderer(
      rasterizer, {readGrey, readOutlineGrey, hero, family}, &errors);
  const halcyra::TextFont* font = renderer.CreateFont({"box", 24, false, false});
  renderer.SetRubyFont(renderer.CreateFont({"box", 12, false, false}));

  halcyra::GraphicsContext context;
  context.errors = &errors;
  std::minstd_rand random(1);
  halcyra::CDIBSprite holder(context, random);
  halcyra::CDIBitmap target(context);
  target.Create(kSurfaceWidth, kSurfaceHeight, 1, false, false);
  if (!holder.SetTextDirect(message, font, 0xFFFFFF, characterWidth, columns, rows, textFlag)) {
    return 0;
  }
  holder.SetPosition(static_cast<int>(data[5]) - 64, 8);
  int waitCount = 3;
  std::string rest(message);
  for (;;) {
    const halcyra::GlyphTextRenderer::Typed typed = renderer.TypeText(
        holder, columns, rows, layoutOnly ? nullptr : &target, waitCount, indent, lineStart,
        [](int& count) { count = count > 0 ? count - 1 : 0; });
    // A page that took none of the rest would be followed by the same page for ever.
    if (!pages || typed.overflowAt == std::string::npos || typed.overflowAt == 0) return 0;
    rest = holder.Text()->substr(typed.overflowAt);
    if (!holder.SetTextDirect(rest, font, 0xFFFFFF, characterWidth, columns, rows, textFlag)) {
      return 0;
    }
  }
}

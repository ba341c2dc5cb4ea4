// Letters Shift-JIS text into the demo's picture cells with a Japanese face of the system;
// without one the cells stay unlettered (the game still plays, its buttons unnamed).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/text/FreeTypeFontRasterizer.h"
#include "tools/demo-assets/PsdWriter.h"

namespace halcyra::demo {

struct Rect {
  int left;
  int top;
  int width;
  int height;
};

class Lettering {
 public:
  // Letters height pixels high.
  explicit Lettering(int height);

  // Draws text centred in r.
  void Centred(Cell& cell, std::string_view text, const Rect& r, std::uint32_t colour);
  // Draws text from the left edge of r, centred from top to bottom.
  void FromLeft(Cell& cell, std::string_view text, const Rect& r, std::uint32_t colour);

 private:
  void Draw(Cell& cell, std::string_view text, int left, const Rect& r, std::uint32_t colour);
  int Width(std::string_view text);
  template <typename Use>
  void ForEachGlyph(std::string_view text, const Use& use);

  FreeTypeFontRasterizer rasterizer_;
  int font_;
};

}  // namespace halcyra::demo

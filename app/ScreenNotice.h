// A short line of text shown over the game picture for a moment (the screen shot's "saved"),
// drawn into the finished frame so that it shows in the window and in headless frames alike.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace halcyra {

class AcceleratedRenderer;
class AcceleratedTexture;
class FontRasterizer;

class ScreenNotice {
 public:
  ScreenNotice();
  ~ScreenNotice();
  ScreenNotice(const ScreenNotice&) = delete;
  ScreenNotice& operator=(const ScreenNotice&) = delete;

  static constexpr std::uint32_t kShowMilliseconds = 2000;
  static constexpr int kFontHeight = 16;

  // Lays out text (Shift-JIS) with the face named faceName into the notice's picture, shown
  // from now until kShowMilliseconds later. A face or character that cannot be drawn leaves a
  // gap; false when no font could be opened (then nothing shows).
  bool Show(FontRasterizer& fonts, const std::string& faceName, std::string_view text,
            std::uint32_t now);
  bool Visible(std::uint32_t now) const;
  // True while visible and for the first frame after, which must be drawn whole to put back
  // what the notice covered; call once a frame.
  bool ChangesFrame(std::uint32_t now);
  // Shows, or has just gone and the frame under it is yet to be shown whole.
  bool OnScreen(std::uint32_t now) const { return wasVisible_ || Visible(now); }
  // Blends the notice into the frame's top-left corner (0xAARRGGBB, pitch in pixels) while it is
  // visible; the frame keeps its size.
  void DrawOver(std::uint32_t* frame, int width, int height, int pitch, std::uint32_t now) const;
  // Draws the notice over an accelerated frame while it is visible. Its texture is made for the
  // first frame it shows on and let go once the notice is gone.
  void DrawOver(AcceleratedRenderer& renderer, std::uint32_t now);
  // Lets go of the notice's texture (before its renderer goes, or after the device lost it).
  void ReleaseTexture();
  // The notice for a renderer that blends pictures itself: straight (not premultiplied)
  // 0xAARRGGBB pixels, Width() x Height(), drawn with its top-left corner at (kMargin, kMargin).
  const std::vector<std::uint32_t>& Picture() const { return picture_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  static constexpr int kMargin = 8;  // from the screen's corner to the notice

 private:
  void Render(FontRasterizer& fonts, int font, std::string_view text);
  void MakePicture();

  // The notice's picture premultiplied: per pixel the colour added and the 0..256 share of the
  // frame kept, so that drawing is one multiply-add per channel.
  std::vector<std::uint32_t> colour_;
  std::vector<std::uint16_t> keep_;
  std::vector<std::uint32_t> picture_;
  std::unique_ptr<AcceleratedTexture> texture_;  // picture_ uploaded, while it shows
  int width_ = 0;
  int height_ = 0;
  std::uint32_t shownAt_ = 0;
  bool shown_ = false;
  bool wasVisible_ = false;  // at the last ChangesFrame
};

}  // namespace halcyra

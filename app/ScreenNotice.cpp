/*
 * Builds a small dark box with white text and blends it over finished frames for two seconds after
 * Show. Show opens the font, and Render lays the glyphs out into two per-pixel arrays: the colour
 * to add and the share of the frame to keep. MakePicture turns these into straight-alpha pixels
 * for renderers that blend pictures themselves. The software DrawOver mixes the arrays into the
 * frame directly. The accelerated DrawOver uploads the picture to a texture made on first use and
 * dropped when the notice ends or a new one is shown.
 */
#include "app/ScreenNotice.h"

#include <algorithm>

#include "platform/dialogs/Dialog.h"
#include "platform/text/FontRasterizer.h"
#include "platform/window/AcceleratedRenderer.h"

namespace halcyra {
namespace {

constexpr int kPadding = 6;       // from the box's edge to the text
constexpr std::uint16_t kBoxKeep = 96;  // of 256: the frame shows through the dark box

// The characters of a Shift-JIS text as the codes FontRasterizer takes.
std::vector<std::uint16_t> Codes(std::string_view text) {
  std::vector<std::uint16_t> codes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // A lead byte joins the next byte into one two-byte code; a lead byte at the very end has no
    // partner and goes through alone.
    if (IsShiftJisLeadByte(byte) && i + 1 < text.size()) {
      codes.push_back(static_cast<std::uint16_t>(byte << 8 | static_cast<unsigned char>(text[++i])));
    } else {
      codes.push_back(byte);
    }
  }
  return codes;
}

}  // namespace

ScreenNotice::ScreenNotice() = default;
ScreenNotice::~ScreenNotice() = default;

bool ScreenNotice::Show(FontRasterizer& fonts, const std::string& faceName, std::string_view text,
                        std::uint32_t now) {
  FontRequest request;
  request.faceName = faceName;
  request.height = kFontHeight;
  const int font = fonts.OpenFont(request);
  // A font that cannot be opened also hides any notice still showing, since Visible needs shown_.
  shown_ = font >= 0;
  if (!shown_) return false;
  Render(fonts, font, text);
  fonts.CloseFont(font);
  shownAt_ = now;
  // Dropping the texture makes the next accelerated DrawOver upload the new picture.
  ReleaseTexture();  // it held the notice before this one
  return true;
}

void ScreenNotice::Render(FontRasterizer& fonts, int font, std::string_view text) {
  std::vector<GlyphBitmap> glyphs;
  int textWidth = 0;
  for (std::uint16_t code : Codes(text)) {
    GlyphBitmap glyph;
    // A character the font cannot draw advances half the font height, 8 pixels, leaving an empty
    // gap.
    if (!fonts.RenderGlyph(font, code, glyph)) glyph.advance = kFontHeight / 2;
    textWidth += glyph.advance;
    glyphs.push_back(std::move(glyph));
  }
  // Padding of 6 pixels on every side: text 100 pixels wide gives a 112 x 28 box.
  width_ = textWidth + 2 * kPadding;
  height_ = kFontHeight + 2 * kPadding;
  colour_.assign(static_cast<std::size_t>(width_ * height_), 0u);
  // Every pixel starts as the dark box: nothing added and 96/256 of the frame kept.
  keep_.assign(colour_.size(), kBoxKeep);
  const int baseline = kPadding + fonts.Ascent(font);
  int pen = kPadding;
  for (const GlyphBitmap& glyph : glyphs) {
    for (int row = 0; row < glyph.height; ++row) {
      const int y = baseline - glyph.originY + row;
      for (int column = 0; column < glyph.width; ++column) {
        const int x = pen + glyph.originX + column;
        // Glyph pixels falling outside the box, such as an overhang past the padding, are skipped.
        if (x < 0 || y < 0 || x >= width_ || y >= height_) continue;
        // White text: its coverage replaces that share of the box.
        const std::uint32_t level = glyph.levels[static_cast<std::size_t>(row * glyph.pitch + column)];
        const std::size_t at = static_cast<std::size_t>(y * width_ + x);
        const std::uint32_t white = 255u * level / FontRasterizer::kFullCoverage;
        keep_[at] = static_cast<std::uint16_t>(kBoxKeep * (64u - level) / 64u);
        colour_[at] = white << 16 | white << 8 | white;
      }
    }
    pen += glyph.advance;
  }
  MakePicture();
}

// Blending a straight colour c at alpha a gives c * a + frame * (1 - a); the premultiplied form
// adds colour and keeps keep / 256 of the frame, so a = 1 - keep / 256 and c = colour / a.
void ScreenNotice::MakePicture() {
  picture_.resize(colour_.size());
  for (std::size_t i = 0; i < colour_.size(); ++i) {
    // keep runs from 0 to 96, so alpha runs from 160 to 256. A plain box pixel gives alpha 160 and
    // colour 0. An alpha of 256 is clamped to the 255 an alpha byte can hold.
    const std::uint32_t alpha = 256u - keep_[i];
    const std::uint32_t white = std::min(255u, (colour_[i] & 0xFFu) * 256u / alpha);
    picture_[i] = std::min(255u, alpha) << 24 | white << 16 | white << 8 | white;
  }
}

bool ScreenNotice::Visible(std::uint32_t now) const {
  // The unsigned difference stays right when the tick counter wraps past 2^32.
  return shown_ && now - shownAt_ < kShowMilliseconds;
}

bool ScreenNotice::ChangesFrame(std::uint32_t now) {
  const bool visible = Visible(now);
  // After the last visible frame this is true once more, for the frame that wipes the notice away,
  // and false from then on.
  const bool changes = visible || wasVisible_;
  wasVisible_ = visible;
  return changes;
}

void ScreenNotice::DrawOver(std::uint32_t* frame, int width, int height, int pitch,
                            std::uint32_t now) const {
  if (!Visible(now)) return;
  // When the frame is smaller than the box plus the 8-pixel margin, the box is cut off at the
  // frame's edge.
  const int columns = std::min(width_, width - kMargin);
  const int rows = std::min(height_, height - kMargin);
  for (int y = 0; y < rows; ++y) {
    std::uint32_t* out = frame + static_cast<std::ptrdiff_t>(y + kMargin) * pitch + kMargin;
    const std::uint32_t* add = colour_.data() + static_cast<std::ptrdiff_t>(y) * width_;
    const std::uint16_t* keep = keep_.data() + static_cast<std::ptrdiff_t>(y) * width_;
    for (int x = 0; x < columns; ++x) {
      const std::uint32_t pixel = out[x];
      // Red and blue are scaled in one multiply. With keep at most 256, each 8-bit channel stays
      // within its 16-bit lane, and the mask drops bits shifted down from the channel above. A
      // channel of 200 under the plain box (keep 96) becomes 200 * 96 >> 8 = 75.
      const std::uint32_t redBlue = ((pixel & 0xFF00FFu) * keep[x] >> 8) & 0xFF00FFu;
      const std::uint32_t green = ((pixel & 0x00FF00u) * keep[x] >> 8) & 0x00FF00u;
      out[x] = 0xFF000000u | (redBlue + green + add[x]);
    }
  }
}

void ScreenNotice::DrawOver(AcceleratedRenderer& renderer, std::uint32_t now) {
  // Once the notice has ended, its texture is let go at once.
  if (!Visible(now)) return ReleaseTexture();
  if (texture_ == nullptr) {
    texture_ = renderer.CreateTexture(width_, height_, false);
    if (texture_ == nullptr) return;
    // A failed upload drops the texture, so the next visible frame makes and uploads it again.
    if (!texture_->Upload(picture_.data(), width_)) return ReleaseTexture();
  }
  QuadPlacement place;
  place.x = static_cast<float>(kMargin);
  place.y = static_cast<float>(kMargin);
  place.width = static_cast<float>(width_);
  place.height = static_cast<float>(height_);
  renderer.DrawQuad(*texture_, place);
}

void ScreenNotice::ReleaseTexture() { texture_.reset(); }

}  // namespace halcyra

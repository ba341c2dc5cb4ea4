/*
 * Compares a golden frame with a new one pixel by pixel. The constructor counts differing pixels
 * only when the sizes agree. Within and Summary read that count, and SideBySide lays out the
 * golden frame, the new frame and a map of the changes.
 */
#include "tools/halcyra-tool/FrameComparison.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace halcyra {
namespace {

constexpr std::uint32_t kChangeColour = 0xFFFF0000u;

// The absolute difference of the 8-bit channel at shift; only shifts 0, 8 and 16 are used, so the
// top byte is never compared.
int ChannelDistance(std::uint32_t a, std::uint32_t b, int shift) {
  return std::abs(static_cast<int>(a >> shift & 0xFFu) - static_cast<int>(b >> shift & 0xFFu));
}

// A pixel of the new frame at a quarter of its brightness.
std::uint32_t Darkened(std::uint32_t pixel) { return 0xFF000000u | ((pixel >> 2) & 0x003F3F3Fu); }

// Copies row by row into onto from column left; picture must fit in onto's width from left and in
// its height.
void Paste(PngImage& onto, const PngImage& picture, int left) {
  for (int y = 0; y < picture.height; ++y) {
    const auto row = picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture.width;
    std::copy(row, row + picture.width,
              onto.pixels.begin() + static_cast<std::ptrdiff_t>(y) * onto.width + left);
  }
}

}  // namespace

std::string FrameComparison::ToleranceText() {
  char text[160];
  std::snprintf(text, sizeof text,
                "a pixel differs when a colour channel moves by more than %d; a frame matches "
                "while at most %.1f %% of its pixels differ",
                kChannelTolerance, kDifferingShare * 100.0);
  return text;
}

FrameComparison::FrameComparison(const PngImage& golden, const PngImage& frame)
    : golden_(golden), frame_(frame) {
  if (SameSize()) CountDifferences();
}

bool FrameComparison::SameSize() const {
  return golden_.width == frame_.width && golden_.height == frame_.height &&
         golden_.pixels.size() == frame_.pixels.size();
}

void FrameComparison::CountDifferences() {
  changed_.resize(frame_.pixels.size());
  for (std::size_t i = 0; i < frame_.pixels.size(); ++i) {
    const std::uint32_t a = golden_.pixels[i];
    const std::uint32_t b = frame_.pixels[i];
    // A pixel's distance is its largest channel move: 0xFF102030 against 0xFF10203A gives 0, 0 and
    // 10, so 10.
    const int distance = std::max({ChannelDistance(a, b, 0), ChannelDistance(a, b, 8), ChannelDistance(a, b, 16)});
    changed_[i] = static_cast<std::uint8_t>(distance > kChannelTolerance);
    differing_ += changed_[i];
  }
}

bool FrameComparison::Within() const {
  // The allowed count is truncated: with a share of 0.001, 307200 pixels allow 307 differing ones.
  return SameSize() && differing_ <= static_cast<int>(kDifferingShare * static_cast<double>(frame_.pixels.size()));
}

std::string FrameComparison::Summary() const {
  char text[160];
  if (!SameSize()) {
    std::snprintf(text, sizeof text, "the frame is %d x %d where the golden one is %d x %d",
                  frame_.width, frame_.height, golden_.width, golden_.height);
  } else {
    std::snprintf(text, sizeof text, "%d of %zu pixels (%.2f %%) differ", differing_,
                  frame_.pixels.size(),
                  100.0 * differing_ / static_cast<double>(std::max<std::size_t>(frame_.pixels.size(), 1)));
  }
  return text;
}

PngImage FrameComparison::SideBySide() const {
  PngImage picture;
  // The golden frame, the new frame and the change map sit in a row; a shorter frame leaves black
  // below it.
  picture.width = golden_.width + frame_.width * 2;
  picture.height = std::max(golden_.height, frame_.height);
  picture.pixels.assign(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height), 0xFF000000u);
  Paste(picture, golden_, 0);
  Paste(picture, frame_, golden_.width);
  // When the sizes differ, changed_ is empty, so the third panel is the new frame untouched.
  PngImage changes = frame_;
  // Darkened everywhere, red where it differs: a blend by the 0/1 mask instead of a branch.
  for (std::size_t i = 0; i < changed_.size(); ++i) {
    const std::uint32_t keep = changed_[i] - 1u;  // all ones where unchanged
    // Darkening 0xFF8040C0 shifts it to 0x3FE01030, and the mask drops the bits shifted in from
    // the next channel, giving 0xFF201030.
    changes.pixels[i] = (Darkened(changes.pixels[i]) & keep) | (kChangeColour & ~keep);
  }
  Paste(picture, changes, golden_.width + frame_.width);
  return picture;
}

}  // namespace halcyra

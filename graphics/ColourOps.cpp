// Colour operations applied to pictures: the colour multiply, the colour added, and the
// hue-saturation-value adjustment with its two colour-space conversions.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "graphics/PixelArithmetic.h"
#include "graphics/PixelOps.h"

namespace halcyra {
namespace {

// 64 + trunc(64 * percent / 100), held to 0..255: a tint below -100% turns a channel black and
// one above 298% multiplies it by about 4, instead of wrapping round to the other end.
std::uint32_t MultiplyFactor(int percent) {
  // Integer division truncates toward zero, so 50% gives 64 + 32 = 96 and -50% gives 64 - 32 = 32.
  const std::int64_t factor = 64 + 64 * std::int64_t{percent} / 100;
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(factor, 0, 255));
}

std::uint32_t MultiplyChannel(std::uint32_t pixel, int shift, std::uint32_t factor) {
  const std::uint32_t channel = (pixel >> shift) & 0xFFu;
  // Fixed point with 64 as 1.0: a channel of 200 with factor 96 gives 19200 >> 6 = 300, capped at
  // 255. The product is at most 255 * 255, so it cannot overflow.
  return std::min<std::uint32_t>(255u, (channel * factor) >> 6) << shift;
}

std::uint32_t AddToChannel(std::uint32_t pixel, int shift, std::uint32_t amount) {
  const std::uint32_t channel = (pixel >> shift) & 0xFFu;
  // The amount is already held to 0..255, so the sum is at most 510 before the cap.
  return std::min<std::uint32_t>(255u, channel + amount) << shift;
}

double Ratio(double numerator, double denominator) {
  // A grey pixel has max equal to min, so d is 0; this gives hue 0 instead of a division by zero.
  return denominator == 0.0 ? 0.0 : numerator / denominator;
}

// Truncates rather than rounds, so 1.0 maps to 255 and anything just below it maps to 254.
std::uint32_t ToChannel(double value) { return static_cast<std::uint32_t>(value * 255.0); }

}  // namespace

void GreyPixels(std::uint32_t* dst, const std::uint32_t* src, int count) {
  for (int i = 0; i < count; ++i) {
    // Only the colour comes from SimdGreyPixel; the source alpha byte is put back unchanged.
    dst[i] = pixel::SimdGreyPixel(src[i]) | (src[i] & pixel::kAlphaMask);
  }
}

void MultiplyColour(std::uint32_t* row, int redPercent, int greenPercent, int bluePercent,
                    int width) {
  const std::uint32_t red = MultiplyFactor(redPercent);
  const std::uint32_t green = MultiplyFactor(greenPercent);
  const std::uint32_t blue = MultiplyFactor(bluePercent);
  for (int x = 0; x < width; ++x) {
    const std::uint32_t p = row[x];
    row[x] = (p & pixel::kAlphaMask) | MultiplyChannel(p, 16, red) | MultiplyChannel(p, 8, green) |
             MultiplyChannel(p, 0, blue);
  }
}

void AddColour(std::uint32_t* row, int red, int green, int blue, int width) {
  const auto amount = [](int value) {
    return static_cast<std::uint32_t>(std::clamp(value, 0, 255));
  };
  const std::uint32_t r = amount(red);
  const std::uint32_t g = amount(green);
  const std::uint32_t b = amount(blue);
  for (int x = 0; x < width; ++x) {
    const std::uint32_t p = row[x];
    row[x] = (p & pixel::kAlphaMask) | AddToChannel(p, 16, r) | AddToChannel(p, 8, g) |
             AddToChannel(p, 0, b);
  }
}

void RgbToHsv(double r, double g, double b, double& h, double& s, double& v) {
  v = std::max({r, g, b});
  const double m = std::min({r, g, b});
  s = v == 0.0 ? 0.0 : (v - m) / v;
  const double d = v - m;
  // Ties go to red first, then green. With r=1, g=0.5, b=0, the red branch gives (1 - 0.5) * 60 =
  // 30 degrees.
  if (v == r) {
    h = Ratio((v - b) - (v - g), d) * 60.0;
  } else if (v == g) {
    h = (2.0 + Ratio((v - r) - (v - b), d)) * 60.0;
  } else {
    h = (4.0 + Ratio((v - g) - (v - r), d)) * 60.0;
  }
  // The red branch goes negative when blue exceeds green: r=1, g=0, b=0.5 gives -30, which becomes
  // 330.
  if (h < 0.0) h += 360.0;
}

void HsvToRgb(double h, double s, double v, double& r, double& g, double& b) {
  const double sector = std::floor(h / 60.0);
  const double f = h / 60.0 - sector;
  const int i = static_cast<int>(sector);
  const double p = v * (1.0 - s);
  // w falls through odd sectors and rises through even ones. Any sector outside 0..5 leaves r, g
  // and b as they came in.
  const double w = (i % 2 != 0) ? v * (1.0 - s * f) : v * (1.0 - s * (1.0 - f));
  switch (i) {
    case 0:
      r = v;
      g = w;
      b = p;
      break;
    case 1:
      r = w;
      g = v;
      b = p;
      break;
    case 2:
      r = p;
      g = v;
      b = w;
      break;
    case 3:
      r = p;
      g = w;
      b = v;
      break;
    case 4:
      r = w;
      g = p;
      b = v;
      break;
    case 5:
      r = v;
      g = p;
      b = w;
      break;
    default: break;
  }
}

void AdjustHsv(std::uint32_t* pixels, int hueDegrees, int saturationPercent, int valuePercent,
               int count) {
  for (int i = 0; i < count; ++i) {
    const std::uint32_t p = pixels[i];
    double r = static_cast<double>((p >> 16) & 0xFFu) / 255.0;
    double g = static_cast<double>((p >> 8) & 0xFFu) / 255.0;
    double b = static_cast<double>(p & 0xFFu) / 255.0;
    double h = 0.0;
    double s = 0.0;
    double v = 0.0;
    RgbToHsv(r, g, b, h, s, v);
    // The hue is truncated to whole degrees before the shift. For example, 350 + 20 = 370 wraps to
    // 10.
    int hue = static_cast<int>(h) + hueDegrees;
    if (hue < 0) hue += 360;
    hue %= 360;
    // Scales by (1 + percent/100): -100 makes the pixel grey, +100 doubles saturation, and the
    // result is held to 0..1.
    s = std::clamp(s + s * saturationPercent / 100.0, 0.0, 1.0);
    v = std::clamp(v + v * valuePercent / 100.0, 0.0, 1.0);
    HsvToRgb(hue, s, v, r, g, b);
    pixels[i] = (p & pixel::kAlphaMask) | ToChannel(r) << 16 | ToChannel(g) << 8 | ToChannel(b);
  }
}

}  // namespace halcyra

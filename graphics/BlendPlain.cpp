// The plain forms of the sprite blends, the blend with both levels, the row copy, the mosaic and
// the form dispatch.
#include <algorithm>
#include <cstring>

#include "graphics/PixelArithmetic.h"
#include "graphics/PixelOps.h"
#include "graphics/SimdFlag.h"

namespace halcyra {

using pixel::AlphaOf;
using pixel::BlendColour;
using pixel::kAlphaMask;
using pixel::MaskIf;
using pixel::Select;
using pixel::SubtractColour;

// Pitches count pixels, not bytes, and step both pointers once per row. Each pixel is blended by
// the source's own alpha and the destination's alpha bits are ORed back in. Select then receives a
// mask from a != 0, that result and the untouched destination pixel.
void AlphaBlendPlain(std::uint32_t* dst, int dstPitch, const std::uint32_t* src, int width,
                     int height, int srcPitch) {
  for (int y = 0; y < height; ++y, dst += dstPitch, src += srcPitch) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t s = src[x];
      const std::uint32_t d = dst[x];
      const std::uint32_t a = AlphaOf(s);
      dst[x] = Select(MaskIf(a != 0), BlendColour(s, d, a) | (d & kAlphaMask), d);
    }
  }
}

void AlphaBlendOpacityPlain(std::uint32_t* dst, int dstPitch, const std::uint32_t* src, int width,
                            int height, int srcPitch, int opacity) {
  const auto level = static_cast<std::uint32_t>(opacity);
  for (int y = 0; y < height; ++y, dst += dstPitch, src += srcPitch) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t s = src[x];
      const std::uint32_t d = dst[x];
      // The opacity scales the source alpha as a fraction of 256. For example, alpha 255 at
      // opacity 128 gives (255 * 128) >> 8 = 127, and opacity 0 gives a = 0 for every pixel.
      const std::uint32_t a = (AlphaOf(s) * level) >> 8;
      dst[x] = Select(MaskIf(a != 0), BlendColour(s, d, a) | (d & kAlphaMask), d);
    }
  }
}

void AlphaBlendBrightnessPlain(std::uint32_t* dst, int dstPitch, const std::uint32_t* src,
                               int width, int height, int srcPitch, int brightness) {
  // The brightness is turned into the amount SubtractColour takes away: brightness 255 gives 0 and
  // brightness 200 gives 55. The subtraction runs on the blended colour, after the blend, not on
  // the source.
  const int amount = 255 - brightness;
  for (int y = 0; y < height; ++y, dst += dstPitch, src += srcPitch) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t s = src[x];
      const std::uint32_t d = dst[x];
      const std::uint32_t a = AlphaOf(s);
      const std::uint32_t blended = SubtractColour(BlendColour(s, d, a), amount);
      dst[x] = Select(MaskIf(a != 0), blended | (d & kAlphaMask), d);
    }
  }
}

void CopyBrightnessPlain(std::uint32_t* dst, int dstPitch, const std::uint32_t* src, int width,
                         int height, int srcPitch, int brightness) {
  const int amount = 255 - brightness;
  for (int y = 0; y < height; ++y, dst += dstPitch, src += srcPitch) {
    for (int x = 0; x < width; ++x) {
      // There is no alpha test here: every pixel is copied darkened, and the destination keeps its
      // own alpha bits.
      dst[x] = SubtractColour(src[x], amount) | (dst[x] & kAlphaMask);
    }
  }
}

void GreyCopyPlain(std::uint32_t* dst, int dstPitch, const std::uint32_t* src, int width,
                   int height, int srcPitch) {
  for (int y = 0; y < height; ++y, dst += dstPitch, src += srcPitch) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t s = src[x];
      // The green byte stands in for the grey level, and the multiply repeats it into the three
      // colour bytes. For s = 0x80123456 the green 0x34 gives 0x343434, and the source's
      // kAlphaMask bits are ORed on.
      dst[x] = ((s >> 8) & 0xFFu) * 0x010101u | (s & kAlphaMask);
    }
  }
}

void CopyRows(std::uint32_t* dst, int dstPitch, const std::uint32_t* src, int width, int height,
              int srcPitch) {
  const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
  for (int y = 0; y < height; ++y, dst += dstPitch, src += srcPitch) {
    // Only width pixels per row are moved, so whatever lies between rows is left alone. memmove
    // allows a source and destination row to overlap.
    std::memmove(dst, src, rowBytes);
  }
}

void RaiseAlpha(std::uint32_t* dst, int dstPitch, const std::uint32_t* src, int width, int height,
                int srcPitch) {
  for (int y = 0; y < height; ++y, dst += dstPitch, src += srcPitch) {
    for (int x = 0; x < width; ++x) {
      // The colour bytes of dst stay, and its alpha becomes the larger of the two alphas, compared
      // in place under kAlphaMask. The destination's alpha can therefore only grow.
      dst[x] = (dst[x] & ~kAlphaMask) | std::max(dst[x] & kAlphaMask, src[x] & kAlphaMask);
    }
  }
}

void AlphaBlendLevels(std::uint32_t* dst, int dstPitch, const std::uint32_t* src, int width,
                      int height, int srcPitch, int opacity, int brightness) {
  // The levels are converted once, outside the loops, rather than per pixel.
  const auto opacityFactor = static_cast<std::uint32_t>(opacity);
  const auto brightnessFactor = static_cast<std::uint32_t>(brightness);
  for (int y = 0; y < height; ++y, dst += dstPitch, src += srcPitch) {
    for (int x = 0; x < width; ++x) {
      dst[x] = pixel::LevelsBlendPixel(src[x], dst[x], opacityFactor, brightnessFactor);
    }
  }
}

namespace {

// The first grid line at or before 0 of a grid of size block that crosses 0..n at phase.
int FirstBlockStart(int phase, int block) {
  // The C++ remainder keeps the sign of phase, so adding block and taking the remainder again
  // gives 0..block-1. For example, phase -3 with block 4 gives 1 and a start of -3, so blocks
  // begin at -3, 1 and 5, and the edge cuts the first one.
  const int within = ((phase % block) + block) % block;
  return within == 0 ? 0 : within - block;
}

// The average of the pixels of one block (see MosaicAverage).
std::uint32_t BlockAverage(const std::uint32_t* src, int srcPitch, int width, int height,
                           std::uint32_t weighMask) {
  std::uint32_t alphaSum = 0;
  std::uint32_t weightSum = 0;
  std::uint32_t blue = 0;
  std::uint32_t green = 0;
  std::uint32_t red = 0;
  for (int y = 0; y < height; ++y, src += srcPitch) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = src[x];
      const std::uint32_t alpha = AlphaOf(p);
      // With weighMask set, a pixel's colour counts by its alpha; otherwise every pixel counts
      // 255. Alpha itself is always a plain mean over all the block's pixels.
      const std::uint32_t weight = Select(weighMask, alpha, 255u);
      alphaSum += alpha;
      weightSum += weight;
      blue += (p & 0xFFu) * weight;
      green += ((p >> 8) & 0xFFu) * weight;
      red += ((p >> 16) & 0xFFu) * weight;
    }
  }
  const auto count = static_cast<std::uint32_t>(width * height);
  // When every pixel of a weighed block has alpha 0 the weights sum to 0, and dividing by at least
  // 1 then gives colour 0 instead of a division by zero.
  const std::uint32_t divisor = std::max(weightSum, 1u);
  return (alphaSum / count) << 24 | (red / divisor) << 16 | (green / divisor) << 8 |
         blue / divisor;
}

}  // namespace

void MosaicAverage(std::uint32_t* dst, int dstPitch, const std::uint32_t* src, int width,
                   int height, int srcPitch, int level, int phaseX, int phaseY, bool byAlpha) {
  // Levels outside 2..16 leave dst untouched. Odd levels are rounded down to even, so level 7
  // gives blocks of 6 pixels.
  if (level < 2 || level > 16) return;
  const int block = level & ~1;
  const std::uint32_t weighMask = MaskIf(byAlpha);
  for (int blockTop = FirstBlockStart(phaseY, block); blockTop < height; blockTop += block) {
    const int top = std::max(blockTop, 0);
    // Blocks cut by the picture's edges shrink to the part inside. For example, with block 4,
    // height 10 and phase 0, the last band starts at 8 and has 2 rows.
    const int rows = std::min(blockTop + block, height) - top;
    for (int blockLeft = FirstBlockStart(phaseX, block); blockLeft < width; blockLeft += block) {
      const int left = std::max(blockLeft, 0);
      const int columns = std::min(blockLeft + block, width) - left;
      const std::uint32_t average =
          BlockAverage(src + static_cast<std::ptrdiff_t>(top) * srcPitch + left, srcPitch,
                       columns, rows, weighMask);
      std::uint32_t* out = dst + static_cast<std::ptrdiff_t>(top) * dstPitch + left;
      // Every pixel of the block in dst is set to the block's average, so each block becomes one
      // flat colour.
      for (int y = 0; y < rows; ++y, out += dstPitch) std::fill_n(out, columns, average);
    }
  }
}

void AlphaBlend(std::uint32_t* dst, int dstPitch, const std::uint32_t* src, int width, int height,
                int srcPitch) {
  // The five dispatchers share one pattern: when HasMmx() reports true, the Simd form receives the
  // same arguments; otherwise the plain form above runs.
  if (HasMmx()) return AlphaBlendSimd(dst, dstPitch, src, width, height, srcPitch);
  AlphaBlendPlain(dst, dstPitch, src, width, height, srcPitch);
}

void AlphaBlendOpacity(std::uint32_t* dst, int dstPitch, const std::uint32_t* src, int width,
                       int height, int srcPitch, int opacity) {
  if (HasMmx()) return AlphaBlendOpacitySimd(dst, dstPitch, src, width, height, srcPitch, opacity);
  AlphaBlendOpacityPlain(dst, dstPitch, src, width, height, srcPitch, opacity);
}

void AlphaBlendBrightness(std::uint32_t* dst, int dstPitch, const std::uint32_t* src, int width,
                          int height, int srcPitch, int brightness) {
  if (HasMmx()) {
    return AlphaBlendBrightnessSimd(dst, dstPitch, src, width, height, srcPitch, brightness);
  }
  AlphaBlendBrightnessPlain(dst, dstPitch, src, width, height, srcPitch, brightness);
}

void CopyBrightness(std::uint32_t* dst, int dstPitch, const std::uint32_t* src, int width,
                    int height, int srcPitch, int brightness) {
  if (HasMmx()) return CopyBrightnessSimd(dst, dstPitch, src, width, height, srcPitch, brightness);
  CopyBrightnessPlain(dst, dstPitch, src, width, height, srcPitch, brightness);
}

void GreyCopy(std::uint32_t* dst, int dstPitch, const std::uint32_t* src, int width, int height,
              int srcPitch) {
  if (HasMmx()) return GreyCopySimd(dst, dstPitch, src, width, height, srcPitch);
  GreyCopyPlain(dst, dstPitch, src, width, height, srcPitch);
}

}  // namespace halcyra

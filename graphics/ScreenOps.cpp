// Screen-wide and effect operations: fill, darken, cross fade, opaque layering, rule wipe, scaled
// blend, turned blend, 24-bit row conversion, thumbnail averaging and text outlines.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "graphics/PixelArithmetic.h"
#include "graphics/PixelOps.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace halcyra {
namespace {

using pixel::AlphaOf;
using pixel::MaskIf;
using pixel::Select;

// Pitches here are byte counts, so a row step goes through a byte pointer. Byte keeps the
// constness of Pixel, so const rows stay const.
template <typename Pixel>
Pixel* AdvanceBytes(Pixel* pixels, std::ptrdiff_t bytes) {
  using Byte = std::conditional_t<std::is_const_v<Pixel>, const std::uint8_t, std::uint8_t>;
  return reinterpret_cast<Pixel*>(reinterpret_cast<Byte*>(pixels) + bytes);
}

// The part of the destination rectangle (left, top, width, height) that a turned picture can
// reach: the box around its four turned corners, one pixel wider each way.
struct Reach {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// Turns each corner of the placement rectangle about the pivot (x + centreX, y + centreY) with the
// same cosine and sine TurnedBlend uses, then widens the box by one pixel and clamps it to the
// destination. Example: width and height 10, centre (5, 5), angle 0, at (0, 0) in a 100x100
// destination gives left floor(0) - 1 = -1, clamped to 0, and right ceil(10) + 1 = 11.
Reach TurnedReach(const TurnedPlacement& placement, double cosine, double sine, int left, int top,
                  int width, int height) {
  const double pivotX = placement.x + placement.centreX;
  const double pivotY = placement.y + placement.centreY;
  double minX = pivotX;
  double maxX = pivotX;
  double minY = pivotY;
  double maxY = pivotY;
  for (const double cornerX : {0.0, static_cast<double>(placement.width)}) {
    for (const double cornerY : {0.0, static_cast<double>(placement.height)}) {
      const double dx = cornerX - placement.centreX;
      const double dy = cornerY - placement.centreY;
      const double x = pivotX + dx * cosine - dy * sine;
      const double y = pivotY + dx * sine + dy * cosine;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  // Clamping in double before the cast keeps far-off coordinates from overflowing int.
  const auto bound = [](double value, int low, int high) {
    return static_cast<int>(std::clamp(value, static_cast<double>(low), static_cast<double>(high)));
  };
  return Reach{bound(std::floor(minX) - 1.0, left, left + width),
               bound(std::floor(minY) - 1.0, top, top + height),
               bound(std::ceil(maxX) + 1.0, left, left + width),
               bound(std::ceil(maxY) + 1.0, top, top + height)};
}

// A level 0..255 as a factor 0..256, so that a full level changes nothing.
std::uint32_t LevelFactor(int level) {
  // Adding the top bit turns 255 into 256 and 128 into 129, while 127 stays 127; a pixel scaled by
  // 256 and shifted right by 8 comes back as it was.
  const auto value = static_cast<std::uint32_t>(std::clamp(level, 0, 255));
  return value + (value >> 7);
}

}  // namespace

void FillRect(std::uint32_t* pixels, int red, int green, int blue, int alpha, int width, int height,
              int pitchBytes) {
  // Packs ARGB with alpha in the top byte; each part is taken as 0..255, since nothing masks it.
  const std::uint32_t colour =
      static_cast<std::uint32_t>(alpha) << 24 | static_cast<std::uint32_t>(red) << 16 |
      static_cast<std::uint32_t>(green) << 8 | static_cast<std::uint32_t>(blue);
  // pitchBytes may exceed width * 4; only width pixels of each row are written.
  for (int y = 0; y < height; ++y, pixels = AdvanceBytes(pixels, pitchBytes)) {
    std::fill_n(pixels, width, colour);
  }
}

// amount is clamped to at least -255. A negative amount -k gives a colour factor of 255 - k and an
// alpha factor of 255; 0 or more gives 255 and 0. In the SSE2 lanes each byte becomes byte *
// factor >> 8, so at -55 a channel of 200 becomes 200 * 200 >> 8 = 156. Pixels are taken as width
// * height contiguous values, with no pitch.
void Darken(std::uint32_t* pixels, int width, int height, int amount) {
  const int clamped = std::max(amount, -255);
  const auto colourFactor = static_cast<std::uint32_t>(255 + std::min(clamped, 0));
  const std::uint32_t alphaFactor = clamped < 0 ? 255u : 0u;
  const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(width) * height;
  std::ptrdiff_t i = 0;
#if defined(__SSE2__)
  const auto colourLane = static_cast<short>(colourFactor);
  const auto alphaLane = static_cast<short>(alphaFactor);
  // _mm_set_epi16 lists the highest lane first, so each pixel's widened bytes run blue, green,
  // red, alpha upward, and the alpha factor lands in every fourth lane.
  const __m128i factors = _mm_set_epi16(alphaLane, colourLane, colourLane, colourLane, alphaLane,
                                        colourLane, colourLane, colourLane);
  const __m128i zero = _mm_setzero_si128();
  for (; i + 4 <= count; i += 4) {
    auto* at = reinterpret_cast<__m128i*>(pixels + i);
    const __m128i value = _mm_loadu_si128(at);
    // unpacklo and unpackhi widen the first two and last two pixels to 16-bit lanes. 255 * 255
    // fits in a lane, and packus narrows the result back to bytes.
    const __m128i low = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(value, zero), factors), 8);
    const __m128i high =
        _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(value, zero), factors), 8);
    _mm_storeu_si128(at, _mm_packus_epi16(low, high));
  }
#endif
  // Finishes the last count % 4 pixels, or every pixel when SSE2 is absent.
  for (; i < count; ++i) pixels[i] = pixel::DarkenPixel(pixels[i], colourFactor, alphaFactor);
}

// Weights a by t and b by 255 - t, so t is taken as 0..255. In the SSE2 lanes, where both pixels
// are visible, each byte including alpha becomes (a * t + b * (255 - t)) >> 8: t = 128, a = 200, b
// = 100 gives 149. Where either alpha is 0, the visible pixel's colour is kept whole and only its
// alpha is weighted. Where both are 0, the result takes b's colour with alpha 0.
void CrossFade(std::uint32_t* dst, int dstPitchBytes, const std::uint32_t* a, int aPitchBytes,
               const std::uint32_t* b, int bPitchBytes, int width, int height, int t) {
  const auto weight = static_cast<std::uint32_t>(t);
  for (int y = 0; y < height; ++y) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i weights = _mm_set1_epi16(static_cast<short>(t));
    const __m128i inverse = _mm_set1_epi16(static_cast<short>(255 - t));
    const __m128i weightLanes = _mm_set1_epi32(t);
    const __m128i inverseLanes = _mm_set1_epi32(255 - t);
    const __m128i colourMask = _mm_set1_epi32(static_cast<int>(pixel::kColourMask));
    for (; x + 4 <= width; x += 4) {
      const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x));
      const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x));
      const auto blendHalf = [&](__m128i wa, __m128i wb) {
        return _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(wa, weights), _mm_mullo_epi16(wb, inverse)), 8);
      };
      const __m128i both =
          _mm_packus_epi16(blendHalf(_mm_unpacklo_epi8(pa, zero), _mm_unpacklo_epi8(pb, zero)),
                           blendHalf(_mm_unpackhi_epi8(pa, zero), _mm_unpackhi_epi8(pb, zero)));
      // _mm_mullo_epi16 on 32-bit lanes is exact here because alpha and the weight both fit the
      // low 16-bit half and the high halves are zero.
      const __m128i alphaA = _mm_srli_epi32(pa, 24);
      const __m128i alphaB = _mm_srli_epi32(pb, 24);
      const __m128i fadedA =
          _mm_slli_epi32(_mm_srli_epi32(_mm_mullo_epi16(alphaA, weightLanes), 8), 24);
      const __m128i fadedB =
          _mm_slli_epi32(_mm_srli_epi32(_mm_mullo_epi16(alphaB, inverseLanes), 8), 24);
      const __m128i onlyA = _mm_or_si128(_mm_and_si128(pa, colourMask), fadedA);
      const __m128i onlyB = _mm_or_si128(_mm_and_si128(pb, colourMask), fadedB);
      const __m128i aHidden = _mm_cmpeq_epi32(alphaA, zero);
      const __m128i bHidden = _mm_cmpeq_epi32(alphaB, zero);
      // single is b's faded pixel where a is hidden, and a's faded pixel elsewhere.
      const __m128i single =
          _mm_or_si128(_mm_and_si128(aHidden, onlyB), _mm_andnot_si128(aHidden, onlyA));
      const __m128i eitherHidden = _mm_or_si128(aHidden, bHidden);
      const __m128i result =
          _mm_or_si128(_mm_and_si128(eitherHidden, single), _mm_andnot_si128(eitherHidden, both));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), result);
    }
#endif
    // Pixels left over from the four-pixel steps, or the whole row when SSE2 is absent, go through
    // pixel::CrossFadePixel.
    for (; x < width; ++x) dst[x] = pixel::CrossFadePixel(a[x], b[x], weight);
    dst = AdvanceBytes(dst, dstPitchBytes);
    a = AdvanceBytes(a, aPitchBytes);
    b = AdvanceBytes(b, bPitchBytes);
  }
}

namespace {

// How an opaque layer at an opacity treats the pixels under it (see LayOpaquePicture).
struct LayWeights {
  // over 256 with under 0 marks a plain copy, and over 0 with under 256 marks a layer that changes
  // nothing; Copies and Leaves test exactly these values.
  std::uint32_t over = 256;
  std::uint32_t under = 0;
  std::uint32_t alphaBits = 0;
};

// An opacity of 255 or more copies. Otherwise weight = 255 * opacity >> 8 and over + under = 255,
// so opacity 128 gives 127 over and 128 under. Opacity 1 gives weight 0, and anything at or below
// 0 clamps to 0; both leave the pixels under the layer. Every blend sets the alpha bits.
LayWeights WeightsOf(int opacity) {
  if (opacity >= 255) return LayWeights{};
  const auto weight = (255u * static_cast<std::uint32_t>(std::max(opacity, 0))) >> 8;
  if (weight == 0) return LayWeights{0, 256, 0};
  return LayWeights{weight, 255 - weight, pixel::kAlphaMask};
}

bool Copies(const LayWeights& weights) { return weights.over == 256; }
bool Leaves(const LayWeights& weights) { return weights.under == 256; }

#if defined(__SSE2__)

// A layer's weights in 16-bit lanes: each byte of two pixels widened to a lane.
struct LaneWeights {
  explicit LaneWeights(const LayWeights& weights)
      : over(_mm_set1_epi16(static_cast<short>(weights.over))),
        under(_mm_set1_epi16(static_cast<short>(weights.under))),
        alphaLanes(_mm_set_epi16(static_cast<short>(weights.alphaBits >> 24), 0, 0, 0,
                                 static_cast<short>(weights.alphaBits >> 24), 0, 0, 0)) {}
  __m128i over;
  __m128i under;
  __m128i alphaLanes;  // 0xFF in the alpha lanes when the layer makes alpha 255
};

// Two pixels in lanes laid over two in lanes: (s * over + d * under) >> 8, alpha bits set.
__m128i LayLanes(__m128i s, __m128i d, const LaneWeights& weights) {
  // A blend's over + under is 255, so the sum stays below 65536. A copy's 256 * 255 = 65280 also
  // fits, and the shift then gives 255.
  const __m128i laid = _mm_srli_epi16(
      _mm_add_epi16(_mm_mullo_epi16(s, weights.over), _mm_mullo_epi16(d, weights.under)), 8);
  // A blended lane is at most 254, so ORing 0xFF into the alpha lane makes it exactly 0xFF. With
  // alphaBits 0 the lane keeps its blended value.
  return _mm_or_si128(laid, weights.alphaLanes);
}

// The same over black.
__m128i LayLanesOverBlack(__m128i s, const LaneWeights& weights) {
  return _mm_or_si128(_mm_srli_epi16(_mm_mullo_epi16(s, weights.over), 8), weights.alphaLanes);
}

__m128i LoadPixels(const std::uint32_t* pixels) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
}

void StorePixels(std::uint32_t* pixels, __m128i value) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), value);
}

// Pixels per 128-bit step.
constexpr int kStep = 4;

#endif

// One layer's row over the row in dst, or over black.
template <bool kOverBlack>
void LayRow(std::uint32_t* dst, const std::uint32_t* src, int width, const LayWeights& weights) {
  int x = 0;
#if defined(__SSE2__)
  const LaneWeights lanes(weights);
  const __m128i zero = _mm_setzero_si128();
  for (; x + kStep <= width; x += kStep) {
    const __m128i s = LoadPixels(src + x);
    // kOverBlack is decided at compile time; over black, the destination is never read.
    if constexpr (kOverBlack) {
      StorePixels(dst + x, _mm_packus_epi16(LayLanesOverBlack(_mm_unpacklo_epi8(s, zero), lanes),
                                            LayLanesOverBlack(_mm_unpackhi_epi8(s, zero), lanes)));
    } else {
      const __m128i d = LoadPixels(dst + x);
      StorePixels(dst + x,
                  _mm_packus_epi16(
                      LayLanes(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), lanes),
                      LayLanes(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), lanes)));
    }
  }
#endif
  // Tail pixels, or the whole row when SSE2 is absent, use pixel::LayPixel with the same weights.
  for (; x < width; ++x) {
    dst[x] = pixel::LayPixel(src[x], kOverBlack ? 0u : dst[x], weights.over, weights.under,
                             weights.alphaBits);
  }
}

#if defined(__SSE2__)

// Pixels per 256-bit step.
constexpr int kWideStep = 8;

// A layer's weights in the 16-bit lanes of eight pixels, on processors with AVX2.
struct WideLaneWeights {
  __m256i over;
  __m256i under;
  __m256i alphaLanes;  // 0xFF in the alpha lanes when the layer makes alpha 255
};

// Functions built for the avx2 target may run only after HasWideSteps has returned true.
[[gnu::target("avx2")]] WideLaneWeights WideLanesOf(const LayWeights& weights) {
  const auto alpha = static_cast<short>(weights.alphaBits >> 24);
  return {_mm256_set1_epi16(static_cast<short>(weights.over)),
          _mm256_set1_epi16(static_cast<short>(weights.under)),
          _mm256_set_epi16(alpha, 0, 0, 0, alpha, 0, 0, 0, alpha, 0, 0, 0, alpha, 0, 0, 0)};
}

// LayLanes and LayLanesOverBlack, twice as wide.
[[gnu::target("avx2")]] __m256i LayWideLanes(__m256i s, __m256i d, const WideLaneWeights& weights) {
  const __m256i laid = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_mullo_epi16(s, weights.over), _mm256_mullo_epi16(d, weights.under)),
      8);
  return _mm256_or_si256(laid, weights.alphaLanes);
}

[[gnu::target("avx2")]] __m256i LayWideLanesOverBlack(__m256i s, const WideLaneWeights& weights) {
  return _mm256_or_si256(_mm256_srli_epi16(_mm256_mullo_epi16(s, weights.over), 8),
                         weights.alphaLanes);
}

// A cross-fade's row (below) eight pixels a step, on processors with AVX2: the same lanes twice
// as wide. Returns how many pixels it laid.
[[gnu::target("avx2")]] int LayTwoRowsWide(std::uint32_t* dst, const std::uint32_t* lower,
                                          const std::uint32_t* upper, int width,
                                          const LayWeights& lowerWeights,
                                          const LayWeights& upperWeights) {
  const __m256i zero = _mm256_setzero_si256();
  const WideLaneWeights lowerLanes = WideLanesOf(lowerWeights);
  const WideLaneWeights upperLanes = WideLanesOf(upperWeights);
  int x = 0;
  for (; x + kWideStep <= width; x += kWideStep) {
    const __m256i below = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lower + x));
    const __m256i above = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(upper + x));
    // The 256-bit unpacks and the pack work within each 128-bit half. laidLow therefore holds
    // pixels 0, 1, 4 and 5, and laidHigh holds 2, 3, 6 and 7; the pack puts them back in order.
    const __m256i laidLow = LayWideLanes(
        _mm256_unpacklo_epi8(above, zero),
        LayWideLanesOverBlack(_mm256_unpacklo_epi8(below, zero), lowerLanes), upperLanes);
    const __m256i laidHigh = LayWideLanes(
        _mm256_unpackhi_epi8(above, zero),
        LayWideLanesOverBlack(_mm256_unpackhi_epi8(below, zero), lowerLanes), upperLanes);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x),
                        _mm256_packus_epi16(laidLow, laidHigh));
  }
  // The count laid is a multiple of 8; the caller's four-pixel loop and scalar tail carry on from
  // it.
  return x;
}

bool HasWideSteps() {
  // The processor check runs once, and the static local is initialised once even when several
  // threads call.
  static const bool wide = __builtin_cpu_supports("avx2");
  return wide;
}

#endif

// Two layers' rows over black, the upper over the lower, in one loop: a cross-fade's row.
void LayTwoRowsOverBlack(std::uint32_t* dst, const std::uint32_t* lower,
                         const std::uint32_t* upper, int width, const LayWeights& lowerWeights,
                         const LayWeights& upperWeights) {
  int x = 0;
#if defined(__SSE2__)
  // The wide steps cover a multiple of 8 pixels. The SSE2 loop then handles at most one more group
  // of 4, and the scalar loop the last 0..3 pixels.
  if (HasWideSteps()) x = LayTwoRowsWide(dst, lower, upper, width, lowerWeights, upperWeights);
  const LaneWeights lowerLanes(lowerWeights);
  const LaneWeights upperLanes(upperWeights);
  const __m128i zero = _mm_setzero_si128();
  const auto layHalf = [&](__m128i below, __m128i above) {
    return LayLanes(above, LayLanesOverBlack(below, lowerLanes), upperLanes);
  };
  for (; x + kStep <= width; x += kStep) {
    const __m128i below = LoadPixels(lower + x);
    const __m128i above = LoadPixels(upper + x);
    StorePixels(dst + x,
                _mm_packus_epi16(
                    layHalf(_mm_unpacklo_epi8(below, zero), _mm_unpacklo_epi8(above, zero)),
                    layHalf(_mm_unpackhi_epi8(below, zero), _mm_unpackhi_epi8(above, zero))));
  }
#endif
  for (; x < width; ++x) {
    // Lays the lower layer over black first, then the upper over that result, matching the lanes.
    const std::uint32_t under = pixel::LayPixel(lower[x], 0u, lowerWeights.over,
                                                lowerWeights.under, lowerWeights.alphaBits);
    dst[x] = pixel::LayPixel(upper[x], under, upperWeights.over, upperWeights.under,
                             upperWeights.alphaBits);
  }
}

// layer.pitch counts pixels, unlike the byte pitches of FillRect, CrossFade, BoxAverage4 and
// Outline.
const std::uint32_t* RowOf(const OpaqueLayer& layer, int y) {
  return layer.pixels + static_cast<std::ptrdiff_t>(y) * layer.pitch;
}

void CopyRow(std::uint32_t* dst, const std::uint32_t* src, int width) {
  std::memcpy(dst, src, static_cast<std::size_t>(width) * sizeof(std::uint32_t));
}

}  // namespace

// dstPitch counts pixels. A layer that leaves the pixels unchanged writes nothing, a full one
// copies each row, and anything between blends through LayRow.
void LayOpaquePicture(std::uint32_t* dst, int dstPitch, const OpaqueLayer& layer, int width,
                      int height) {
  const LayWeights weights = WeightsOf(layer.opacity);
  if (Leaves(weights)) return;
  for (int y = 0; y < height; ++y, dst += dstPitch) {
    if (Copies(weights)) {
      CopyRow(dst, RowOf(layer, y), width);
    } else {
      LayRow<false>(dst, RowOf(layer, y), width, weights);
    }
  }
}

// dstPitch and the layer pitches count pixels. No layers gives rows of zero, and one layer is laid
// over black. With two, the first is skipped when the second copies; otherwise both go through
// LayTwoRowsOverBlack. Layers from the third on are laid over the row in order, and those that
// leave are skipped.
void LayOpaquePictures(std::uint32_t* dst, int dstPitch, std::span<const OpaqueLayer> layers,
                       int width, int height) {
  const std::size_t count = layers.size();
  const LayWeights first = count > 0 ? WeightsOf(layers[0].opacity) : LayWeights{};
  const LayWeights second = count > 1 ? WeightsOf(layers[1].opacity) : LayWeights{};
  // The first two layers go together in one pass, or the second alone when it hides the first;
  // the rest follow row by row, so that each finds the row still in the cache.
  const bool secondHides = count > 1 && Copies(second);
  const OpaqueLayer* alone =
      count == 1 ? &layers[0] : (secondHides ? &layers[1] : nullptr);
  // Used only when alone is set: the single layer's weights, or the second layer's when it hides
  // the first.
  const LayWeights aloneWeights = count == 1 ? first : second;
  for (int y = 0; y < height; ++y, dst += dstPitch) {
    if (count == 0) {
      std::fill_n(dst, width, 0u);
    } else if (alone != nullptr && Copies(aloneWeights)) {
      CopyRow(dst, RowOf(*alone, y), width);
    } else if (alone != nullptr) {
      LayRow<true>(dst, RowOf(*alone, y), width, aloneWeights);
    } else {
      LayTwoRowsOverBlack(dst, RowOf(layers[0], y), RowOf(layers[1], y), width, first, second);
    }
    for (std::size_t i = 2; i < count; ++i) {
      const LayWeights weights = WeightsOf(layers[i].opacity);
      if (!Leaves(weights)) LayRow<false>(dst, RowOf(layers[i], y), width, weights);
    }
  }
}

// ANDs every pixel together, so the alpha bits survive only if each pixel has all of them. An
// empty range gives true.
bool AllOpaque(const std::uint32_t* pixels, std::size_t count) {
  std::uint32_t every = pixel::kAlphaMask;
  for (std::size_t i = 0; i < count; ++i) every &= pixels[i];
  return every == pixel::kAlphaMask;
}

// Compares the mask's green byte with threshold. With threshold 100, a green of 80 takes src and
// 120 keeps dst. A negative threshold keeps every dst pixel; 255 or more takes every src pixel.
void RuleWipe(int threshold, const std::uint32_t* mask, const std::uint32_t* src,
              std::uint32_t* dst, int count) {
  const auto limit = static_cast<std::uint32_t>(threshold);
  for (int i = 0; i < count; ++i) {
    const std::uint32_t green = (mask[i] >> 8) & 0xFFu;
    dst[i] = Select(MaskIf(static_cast<int>(green) <= static_cast<int>(limit)), src[i], dst[i]);
  }
}

// Scales a w x h picture, with rows w pixels apart, by nearest pixel and lays it at (px, py) on a
// destination whose pitch counts pixels, cut to dstWidth x dstHeight. Source pixels with alpha 0
// leave the destination as it is; the rest go through pixel::BlendAllBytes with their alpha.
void ScaledBlend(std::uint32_t* dst, int dstPitch, int dstWidth, int dstHeight,
                 const std::uint32_t* src, int px, int py, float sx, float sy, int w, int h) {
  // Negative scales give output sizes of 0 or less, which return at the next check.
  if (sx == 0.0f || sy == 0.0f || w <= 0 || h <= 0) return;
  const int outputWidth = static_cast<int>(sx * static_cast<float>(w));
  const int outputHeight = static_cast<int>(sy * static_cast<float>(h));
  if (outputWidth <= 0 || outputHeight <= 0) return;
  // Source pixels per output pixel in 16.16; the first output pixel's centre lies half a step in.
  const std::int64_t columnStep = (static_cast<std::int64_t>(w) << 16) / outputWidth;
  const std::int64_t rowStep = (static_cast<std::int64_t>(h) << 16) / outputHeight;
  // Output rows and columns that fall left of or above the destination (negative px or py), or
  // past its size, are skipped as whole ranges.
  const int firstRow = std::max(0, -py);
  const int endRow = std::min(outputHeight, dstHeight - py);
  const int firstColumn = std::max(0, -px);
  const int endColumn = std::min(outputWidth, dstWidth - px);
  for (int i = firstRow; i < endRow; ++i) {
    // Example: h = 4 scaled to 8 rows gives rowStep 32768, one half. Rows 0 and 1 read source row
    // 0, and rows 2 and 3 read source row 1, since (16384 + 2 * 32768) >> 16 = 1. The min keeps
    // the last row in range.
    const auto e = static_cast<int>(std::min<std::int64_t>((rowStep / 2 + i * rowStep) >> 16, h - 1));
    const std::uint32_t* sourceRow = src + static_cast<std::ptrdiff_t>(e) * w;
    std::uint32_t* row = dst + static_cast<std::ptrdiff_t>(py + i) * dstPitch + px;
    for (int j = firstColumn; j < endColumn; ++j) {
      const auto column =
          static_cast<int>(std::min<std::int64_t>((columnStep / 2 + j * columnStep) >> 16, w - 1));
      const std::uint32_t s = sourceRow[column];
      const std::uint32_t d = row[j];
      const std::uint32_t a = AlphaOf(s);
      row[j] = Select(MaskIf(a != 0), pixel::BlendAllBytes(s, d, a), d);
    }
  }
}

// Maps each destination pixel in the reach back onto the picture. Its centre is turned by the
// opposite angle about the pivot, then scaled from placement size to source size; angle is in
// degrees. Pixels that land outside the picture blend a zero source pixel through
// pixel::LevelsBlendPixel. dstPitch and srcPitch count pixels.
void TurnedBlend(std::uint32_t* dst, int dstPitch, int left, int top, int width, int height,
                 const std::uint32_t* src, int w, int h, int srcPitch,
                 const TurnedPlacement& placement) {
  if (placement.width <= 0.0f || placement.height <= 0.0f || w <= 0 || h <= 0) return;
  constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
  const double cosine = std::cos(placement.angle * kRadiansPerDegree);
  const double sine = std::sin(placement.angle * kRadiansPerDegree);
  const Reach reach = TurnedReach(placement, cosine, sine, left, top, width, height);
  const double pivotX = placement.x + placement.centreX;
  const double pivotY = placement.y + placement.centreY;
  const double columnsPerPixel = w / static_cast<double>(placement.width);
  const double rowsPerPixel = h / static_cast<double>(placement.height);
  const std::uint32_t opacity = LevelFactor(placement.opacity);
  const std::uint32_t brightness = LevelFactor(placement.brightness);
  for (int y = reach.top; y < reach.bottom; ++y) {
    const double ry = y + 0.5 - pivotY;
    std::uint32_t* row = dst + static_cast<std::ptrdiff_t>(y) * dstPitch;
    for (int x = reach.left; x < reach.right; ++x) {
      // The pixel's centre turned back onto the picture.
      const double rx = x + 0.5 - pivotX;
      // Example at angle 0 with x = 10, centreX = 0 and width 20 over a 40-pixel source:
      // destination x = 10 gives rx = 0.5 and u = 0.5 * 2 = 1, so column 1 is read.
      const double u = (rx * cosine + ry * sine + placement.centreX) * columnsPerPixel;
      const double v = (ry * cosine - rx * sine + placement.centreY) * rowsPerPixel;
      const bool inside = u >= 0.0 && u < w && v >= 0.0 && v < h;
      // The clamps keep the read in range even for pixels outside the picture; the mask then
      // zeroes what was read.
      const int column = static_cast<int>(std::clamp(u, 0.0, w - 1.0));
      const int sourceRow = static_cast<int>(std::clamp(v, 0.0, h - 1.0));
      const std::uint32_t s =
          src[static_cast<std::ptrdiff_t>(sourceRow) * srcPitch + column] & MaskIf(inside);
      row[x] = pixel::LevelsBlendPixel(s, row[x], opacity, brightness);
    }
  }
}

// Reads rows upward from lastRow, strideBytes apart, each pixel as blue, green and red bytes. It
// writes opaque pixels into rows width apart, so bytes 10, 20, 30 give red 30, green 20 and blue
// 10.
void ConvertRows24(std::uint32_t* dst, const std::uint8_t* lastRow, int width, int height,
                   int strideBytes) {
  for (int y = 0; y < height; ++y, dst += width) {
    const std::uint8_t* row = lastRow - static_cast<std::ptrdiff_t>(y) * strideBytes;
    for (int x = 0; x < width; ++x, row += 3) {
      dst[x] = pixel::kAlphaMask | static_cast<std::uint32_t>(row[2]) << 16 |
               static_cast<std::uint32_t>(row[1]) << 8 | row[0];
    }
  }
}

// Each full 4x4 block's colour sums (at most 16 * 255 each) are divided by 16 and written into the
// block's top-left pixel only, which keeps its own alpha. The other fifteen pixels, and partial
// blocks at the right and bottom edges, are left as they were.
void BoxAverage4(std::uint32_t* pixels, int width, int height, int pitchBytes) {
  for (int by = 0; by + 4 <= height; by += 4) {
    std::uint32_t* blockRow = AdvanceBytes(pixels, static_cast<std::ptrdiff_t>(by) * pitchBytes);
    for (int bx = 0; bx + 4 <= width; bx += 4) {
      std::uint32_t blue = 0;
      std::uint32_t green = 0;
      std::uint32_t red = 0;
      for (int row = 0; row < 4; ++row) {
        const std::uint32_t* line =
            AdvanceBytes(blockRow, static_cast<std::ptrdiff_t>(row) * pitchBytes) + bx;
        for (int column = 0; column < 4; ++column) {
          blue += line[column] & 0xFFu;
          green += (line[column] >> 8) & 0xFFu;
          red += (line[column] >> 16) & 0xFFu;
        }
      }
      std::uint32_t& corner = blockRow[bx];
      corner = (corner & pixel::kAlphaMask) | (red / 16) << 16 | (green / 16) << 8 | blue / 16;
    }
  }
}

void Outline(std::uint32_t colour, std::uint32_t* pixels, int width, int height, int pitchBytes) {
  // Alpha 0xFE rather than 255 keeps a marked pixel from spreading again when the scan reaches it
  // further right or down, so the outline stays one pixel wide.
  const std::uint32_t outline = (colour & pixel::kColourMask) | 0xFE000000u;
  // The border rows and columns are never sources, but their inner neighbours can mark them.
  for (int y = 1; y + 1 < height; ++y) {
    std::uint32_t* above = AdvanceBytes(pixels, static_cast<std::ptrdiff_t>(y - 1) * pitchBytes);
    std::uint32_t* row = AdvanceBytes(above, pitchBytes);
    std::uint32_t* below = AdvanceBytes(row, pitchBytes);
    for (int x = 1; x + 1 < width; ++x) {
      // Only fully opaque pixels spread, and only into fully transparent neighbours.
      const std::uint32_t spreads = MaskIf(AlphaOf(row[x]) == 255);
      const auto mark = [&](std::uint32_t& neighbour) {
        neighbour = Select(spreads & MaskIf(AlphaOf(neighbour) == 0), outline, neighbour);
      };
      mark(below[x]);
      mark(row[x - 1]);
      mark(row[x + 1]);
      mark(above[x]);
    }
  }
}

}  // namespace halcyra

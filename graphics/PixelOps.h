// The software pixel routines: the blends that draw sprites onto a surface, the screen-wide
// operations (fill, darken, cross fade, rule wipe, turning, scaling) and the colour operations
// applied to pictures.
//
// Pixels are 32-bit 0xAARRGGBB values (bytes blue, green, red, alpha in memory), rows top to
// bottom. Rectangles are given by a pointer to their first pixel, a width and height in pixels
// and a row pitch (in pixels unless a name says bytes). No routine clips unless it says so: the
// caller passes rectangles that lie inside both surfaces. Pointers are borrowed. None of them
// can fail.
//
// Channel arithmetic: a product of two channel values is divided by 256 with a right shift,
// never by 255, so a full-weight product x * 255 >> 8 gives x - 1 for x > 0.
//
// The sprite blends have two forms whose results differ where said: the plain form, and the
// SIMD form (the engine's MMX form, written with SSE2). Each `Name` picks `NamePlain` or
// `NameSimd` by HasMmx() (graphics/SimdFlag.h). Where a SIMD form's alpha is not fixed by the
// blend's own rule, copies keep the source's alpha and blends leave 255, as the SIMD AlphaBlend
// does for partial alpha.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace halcyra {

// Source alpha a: a > 0 blends each colour channel as (s * a + d * (255 - a)) >> 8 and keeps the
// destination alpha; a = 0 leaves the pixel.
void AlphaBlendPlain(std::uint32_t* dst, int dstPitch, const std::uint32_t* src, int width,
                     int height, int srcPitch);
// a = 0 leaves the pixel, a = 255 copies the source pixel exactly, otherwise the colour channels
// as the plain form and alpha 255.
void AlphaBlendSimd(std::uint32_t* dst, int dstPitch, const std::uint32_t* src, int width,
                    int height, int srcPitch);
void AlphaBlend(std::uint32_t* dst, int dstPitch, const std::uint32_t* src, int width, int height,
                int srcPitch);

// The alpha blend with a' = (a * opacity) >> 8 in place of a; a' = 0 leaves the pixel. Plain
// keeps the destination alpha, SIMD leaves 255. opacity: 0..255.
void AlphaBlendOpacityPlain(std::uint32_t* dst, int dstPitch, const std::uint32_t* src, int width,
                            int height, int srcPitch, int opacity);
void AlphaBlendOpacitySimd(std::uint32_t* dst, int dstPitch, const std::uint32_t* src, int width,
                           int height, int srcPitch, int opacity);
void AlphaBlendOpacity(std::uint32_t* dst, int dstPitch, const std::uint32_t* src, int width,
                       int height, int srcPitch, int opacity);

// For a > 0. Plain: the alpha blend, then 255 - brightness subtracted from each colour channel,
// stopping at 0; destination alpha kept. SIMD: each source colour channel first becomes
// (s * brightness) >> 8, then the blend with a (also at a = 255); alpha 255. brightness: 0..255.
void AlphaBlendBrightnessPlain(std::uint32_t* dst, int dstPitch, const std::uint32_t* src,
                               int width, int height, int srcPitch, int brightness);
void AlphaBlendBrightnessSimd(std::uint32_t* dst, int dstPitch, const std::uint32_t* src, int width,
                              int height, int srcPitch, int brightness);
void AlphaBlendBrightness(std::uint32_t* dst, int dstPitch, const std::uint32_t* src, int width,
                          int height, int srcPitch, int brightness);

// Every pixel: each colour channel becomes s - (255 - brightness), stopping at 0. Plain keeps the
// destination alpha, SIMD copies the source alpha.
void CopyBrightnessPlain(std::uint32_t* dst, int dstPitch, const std::uint32_t* src, int width,
                         int height, int srcPitch, int brightness);
void CopyBrightnessSimd(std::uint32_t* dst, int dstPitch, const std::uint32_t* src, int width,
                        int height, int srcPitch, int brightness);
void CopyBrightness(std::uint32_t* dst, int dstPitch, const std::uint32_t* src, int width,
                    int height, int srcPitch, int brightness);

// Plain: blue, green and red become the source's green byte, alpha the source's alpha. SIMD:
// g = (29 * blue + 150 * green + 76 * red) >> 8 in blue, green and red, alpha 0.
void GreyCopyPlain(std::uint32_t* dst, int dstPitch, const std::uint32_t* src, int width,
                   int height, int srcPitch);
void GreyCopySimd(std::uint32_t* dst, int dstPitch, const std::uint32_t* src, int width, int height,
                  int srcPitch);
void GreyCopy(std::uint32_t* dst, int dstPitch, const std::uint32_t* src, int width, int height,
              int srcPitch);

// Plain row copy, alpha included. Within one surface the rectangles may overlap as long as the
// destination does not start below the source.
void CopyRows(std::uint32_t* dst, int dstPitch, const std::uint32_t* src, int width, int height,
              int srcPitch);

// Every destination alpha rises to the source pixel's alpha where that is higher; colours stay.
// Drawing pictures into a transparent surface with this after each blend builds a picture of
// their shapes (the blends themselves keep the destination's alpha).
void RaiseAlpha(std::uint32_t* dst, int dstPitch, const std::uint32_t* src, int width, int height,
                int srcPitch);

// The sprite blend with opacity and brightness together: the source colour channels first
// become (s * brightness) >> 8, then blend with a' = (a * opacity) >> 8 as AlphaBlendOpacityPlain
// does (a' = 0 leaves the pixel, destination alpha kept). One form.
void AlphaBlendLevels(std::uint32_t* dst, int dstPitch, const std::uint32_t* src, int width,
                      int height, int srcPitch, int opacity, int brightness);

// Block size k = level rounded down to an even number; a level of 0, 1 or above 16 draws
// nothing. The blocks lie on a grid whose lines cross the rectangle at column phaseX and row
// phaseY (0..k-1) and every k pixels from there, so that a caller can lay them on the screen's
// grid; blocks cut by the rectangle's edges count what lies inside. Every pixel takes its
// block's average: alpha the mean alpha, colour the alpha-weighted mean colour (so transparent
// pixels lend no colour, and an all-transparent block stays transparent). With byAlpha false
// every pixel weighs the same, for pictures whose alpha bytes mean nothing.
void MosaicAverage(std::uint32_t* dst, int dstPitch, const std::uint32_t* src, int width,
                   int height, int srcPitch, int level, int phaseX, int phaseY, bool byAlpha);

// Every pixel of the rectangle becomes alpha << 24 | red << 16 | green << 8 | blue.
void FillRect(std::uint32_t* pixels, int red, int green, int blue, int alpha, int width, int height,
              int pitchBytes);

// On width x height packed pixels: amounts below -255 count as -255; f = 255 + min(amount, 0);
// each colour channel c becomes (c * f) >> 8; alpha becomes (a * 255) >> 8 for a negative amount
// and 0 otherwise.
void Darken(std::uint32_t* pixels, int width, int height, int amount);

// Draws a w x h packed source scaled by (sx, sy) with its top-left corner at (px, py) on a
// destination of dstWidth x dstHeight pixels, clipping to it. Output size (W, H) =
// (trunc(sx * w), trunc(sy * h)); output pixel (j, i) reads the source pixel under its centre:
// column (step / 2 + j * step) >> 16 with step = (w << 16) / W, and the row likewise (as a
// graphics card's nearest sampling does). It blends all four bytes as
// (s * a + d * (255 - a)) >> 8; a source pixel with alpha 0 leaves the destination pixel. A zero
// scale draws nothing.
void ScaledBlend(std::uint32_t* dst, int dstPitch, int dstWidth, int dstHeight,
                 const std::uint32_t* src, int px, int py, float sx, float sy, int w, int h);

// Where a turned picture lands: its top-left corner at (x, y) of the destination, stretched to
// width x height pixels, turned clockwise on the screen by angle degrees about (centreX,
// centreY) measured from that corner; opacity and brightness 0..255 as AlphaBlendLevels.
struct TurnedPlacement {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  float angle = 0.0f;
  float centreX = 0.0f;
  float centreY = 0.0f;
  int opacity = 255;
  int brightness = 255;
};

// Draws a w x h source (pitch srcPitch) placed as said into the destination's rectangle
// (left, top, width, height); dst is the destination's pixel (0, 0). Each pixel whose centre
// falls on the turned picture takes the source pixel under it (nearest), with its colour scaled
// by brightness and its alpha by opacity (full levels change nothing), blended on the colour
// channels; the destination alpha is kept. Transparent parts of the picture leave what lies
// under them.
void TurnedBlend(std::uint32_t* dst, int dstPitch, int left, int top, int width, int height,
                 const std::uint32_t* src, int w, int h, int srcPitch,
                 const TurnedPlacement& placement);

// Weight t: 0..255. Both alphas above 0: each of the four bytes (A * t + B * (255 - t)) >> 8;
// only A's: A's colour with alpha (A.alpha * t) >> 8; otherwise B's colour with alpha
// (B.alpha * (255 - t)) >> 8.
void CrossFade(std::uint32_t* dst, int dstPitchBytes, const std::uint32_t* a, int aPitchBytes,
               const std::uint32_t* b, int bPitchBytes, int width, int height, int t);

// A picture whose every alpha is 255, laid at an opacity (0..255) by the opaque layering below.
struct OpaqueLayer {
  const std::uint32_t* pixels = nullptr;
  int pitch = 0;  // pixels
  int opacity = 255;
};

// One opaque layer over the destination, exactly as the SIMD AlphaBlend (opacity 255) or
// AlphaBlendOpacity (otherwise) draws a picture whose every alpha is 255, without looking at
// alpha: opacity 255 copies the source, an opacity whose weight (255 * opacity) >> 8 is 0 leaves
// the destination, any other blends the colour channels at that weight with alpha 255.
void LayOpaquePicture(std::uint32_t* dst, int dstPitch, const OpaqueLayer& layer, int width,
                      int height);
// Opaque layers laid bottom to top over black (all bytes 0) in one pass: the same pixels as
// clearing the rectangle and laying each in turn with LayOpaquePicture, without the clear.
void LayOpaquePictures(std::uint32_t* dst, int dstPitch, std::span<const OpaqueLayer> layers,
                       int width, int height);
// True when every pixel's alpha is 255.
bool AllOpaque(const std::uint32_t* pixels, std::size_t count);

// Over count packed pixels: each destination pixel whose mask pixel's green byte is at most
// threshold takes the source pixel.
void RuleWipe(int threshold, const std::uint32_t* mask, const std::uint32_t* src,
              std::uint32_t* dst, int count);

// Over width pixels of one row: each colour channel c becomes min(255, (c * f) >> 6) with
// f = 64 + trunc(64 * percent / 100), held to 0..255, for its channel's percentage; alpha kept.
void MultiplyColour(std::uint32_t* row, int redPercent, int greenPercent, int bluePercent,
                    int width);

// Over width pixels of one row: red, green and blue (each held to 0..255) are added to their
// channels, which stop at 255; alpha kept.
void AddColour(std::uint32_t* row, int red, int green, int blue, int width);

// Over count packed pixels: blue, green and red become the grey
// (29 * blue + 150 * green + 76 * red) >> 8 (the SIMD GreyCopy's); alpha kept. dst may be src.
void GreyPixels(std::uint32_t* dst, const std::uint32_t* src, int count);

// Colour space conversions on reals. RgbToHsv: h in degrees 0..360, s and v in the scale of the
// inputs' (s relative). HsvToRgb: an h outside 0..360 leaves the outputs unchanged.
void RgbToHsv(double r, double g, double b, double& h, double& s, double& v);
void HsvToRgb(double h, double s, double v, double& r, double& g, double& b);

// Over count packed pixels: the hue (cut to whole degrees) turns by hueDegrees, saturation and
// value grow by their percentages of themselves (clamped to 0..1); channels truncate; alpha kept.
void AdjustHsv(std::uint32_t* pixels, int hueDegrees, int saturationPercent, int valuePercent,
               int count);

// Converts 24-bit rows: destination row 0 comes from lastRow, each next destination row from
// one strideBytes further back (a negative stride walks forwards). Alpha becomes 255.
// dst is packed (pitch width).
void ConvertRows24(std::uint32_t* dst, const std::uint8_t* lastRow, int width, int height,
                   int strideBytes);

// For every whole 4 x 4 block, the block's top-left pixel gets in blue, green and red the sum of
// the 16 pixels' channel divided by 16; other pixels and all alpha bytes are unchanged.
void BoxAverage4(std::uint32_t* pixels, int width, int height, int pitchBytes);

// Text outlines: every pixel with alpha 0 next to (below, left, right or above) a pixel with
// alpha 255 that is not on the outermost rows or columns becomes colour with alpha 0xFE.
void Outline(std::uint32_t colour, std::uint32_t* pixels, int width, int height, int pitchBytes);

}  // namespace halcyra

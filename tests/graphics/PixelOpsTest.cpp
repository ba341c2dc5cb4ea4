/*
 * Tests the pixel operations of PixelOps.h in two parts: worked examples whose expected values are
 * worked out by hand in the comments, and a random check of the plain and SIMD forms against rule
 * functions written here per pixel. A BlendForm object picks the form for the scope it lives in.
 * Operations without a level are wrapped so that one function-pointer signature, (destination,
 * destination pitch, source, width, height, source pitch, level), drives both the one-pixel cases
 * and the random cases. The rules record where the forms differ, mostly in the alpha byte they
 * write and in rounding.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "graphics/PixelOps.h"
#include "tests/graphics/GraphicsFixtures.h"

namespace halcyra {
namespace {

using testing::BlendForm;
using Pixels = std::vector<std::uint32_t>;

using testing::Argb;

// The byte of pixel at shift: 16 red, 8 green, 0 blue, 24 alpha.
std::uint32_t Channel(std::uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

// --- Worked examples of the written rules -------------------------------------------------

struct OnePixelCase {
  const char* label;
  bool simd;
  std::uint32_t source;
  std::uint32_t destination;
  // Opacity or brightness passed as the last blend argument; the wrappers ignore it.
  int level;
  // Each of the seven destination pixels must equal this after the blend.
  std::uint32_t expected;
};

// Fills a one-row source and destination of seven equal pixels and checks every pixel, so a case
// fails if the SIMD step and the tail disagree. The BlendForm lasts until return, so the blend
// runs in the c.simd form.
void RunOnePixel(const OnePixelCase& c,
                 void (*blend)(std::uint32_t*, int, const std::uint32_t*, int, int, int, int)) {
  BlendForm form(c.simd);
  // Seven pixels: four go through the SIMD step, three through the one-pixel tail.
  Pixels source(7, c.source);
  Pixels destination(7, c.destination);
  // Pitch 7 equals the width, so no pixels lie outside the blended row.
  blend(destination.data(), 7, source.data(), 7, 1, 7, c.level);
  for (std::size_t i = 0; i < destination.size(); ++i) {
    EXPECT_EQ(destination[i], c.expected)
        << c.label << " pixel " << i << std::hex << " got 0x" << destination[i];
  }
}

// Drops the level so that AlphaBlend fits the common signature of RunOnePixel and FormCase.
void AlphaBlendWithLevel(std::uint32_t* d, int dp, const std::uint32_t* s, int w, int h, int sp,
                         int) {
  AlphaBlend(d, dp, s, w, h, sp);
}

TEST(AlphaBlendTest, WorkedExamples) {
  // The forms differ in alpha: plain keeps the destination's alpha (0x40, 0x10), and SIMD writes
  // 255 wherever it draws. Alpha 0 leaves the destination whole in both.
  const OnePixelCase cases[] = {
      // Full alpha: plain divides by 256 (blue 200 -> 199), SIMD copies exactly.
      {"opaque plain", false, Argb(255, 10, 20, 200), Argb(0x40, 50, 60, 70), 0,
       Argb(0x40, 9, 19, 199)},
      {"opaque simd", true, Argb(255, 10, 20, 200), Argb(0x40, 50, 60, 70), 0,
       Argb(255, 10, 20, 200)},
      {"transparent plain", false, Argb(0, 200, 200, 200), Argb(0x40, 50, 60, 70), 0,
       Argb(0x40, 50, 60, 70)},
      {"transparent simd", true, Argb(0, 200, 200, 200), Argb(0x40, 50, 60, 70), 0,
       Argb(0x40, 50, 60, 70)},
      // a = 128: r (200*128)>>8 = 100, g (100*128 + 100*127)>>8 = 99, b (255*127)>>8 = 126.
      {"half plain", false, Argb(128, 200, 100, 0), Argb(0x10, 0, 100, 255), 0,
       Argb(0x10, 100, 99, 126)},
      {"half simd", true, Argb(128, 200, 100, 0), Argb(0x10, 0, 100, 255), 0,
       Argb(255, 100, 99, 126)},
  };
  for (const OnePixelCase& c : cases) RunOnePixel(c, AlphaBlendWithLevel);
}

TEST(AlphaBlendOpacityTest, WorkedExamples) {
  // Alpha is first scaled by opacity, then blended as in AlphaBlend. Even a source of full alpha
  // never gets the SIMD copy shortcut, because (255 * 128) >> 8 is 127.
  const OnePixelCase cases[] = {
      // Opacity 128 on alpha 255 blends with 127: (200*127 + 100*128)>>8 = 149.
      {"plain", false, Argb(255, 200, 200, 200), Argb(0x20, 100, 100, 100), 128,
       Argb(0x20, 149, 149, 149)},
      {"simd", true, Argb(255, 200, 200, 200), Argb(0x20, 100, 100, 100), 128,
       Argb(255, 149, 149, 149)},
      // (1 * 128) >> 8 = 0: nothing drawn.
      {"faint plain", false, Argb(1, 200, 200, 200), Argb(0x20, 100, 100, 100), 128,
       Argb(0x20, 100, 100, 100)},
      {"faint simd", true, Argb(1, 200, 200, 200), Argb(0x20, 100, 100, 100), 128,
       Argb(0x20, 100, 100, 100)},
  };
  for (const OnePixelCase& c : cases) RunOnePixel(c, AlphaBlendOpacity);
}

TEST(AlphaBlendBrightnessTest, WorkedExamples) {
  // Plain blends first and then subtracts 255 - brightness; SIMD scales the source colour by
  // brightness / 256 before blending. As a result, white at 155 differs by one between the forms.
  const OnePixelCase cases[] = {
      // White at brightness 155: plain 254 - 100 = 154; SIMD (255*155)>>8 = 154, (154*255)>>8.
      {"white plain", false, Argb(255, 255, 255, 255), Argb(0x33, 0, 0, 0), 155,
       Argb(0x33, 154, 154, 154)},
      {"white simd", true, Argb(255, 255, 255, 255), Argb(0x33, 0, 0, 0), 155,
       Argb(255, 153, 153, 153)},
      // Plain subtraction stops at 0: 99 - 255.
      {"black plain", false, Argb(255, 100, 100, 100), Argb(0x33, 9, 9, 9), 0, Argb(0x33, 0, 0, 0)},
      {"clear plain", false, Argb(0, 100, 100, 100), Argb(0x33, 9, 9, 9), 0, Argb(0x33, 9, 9, 9)},
      {"clear simd", true, Argb(0, 100, 100, 100), Argb(0x33, 9, 9, 9), 0, Argb(0x33, 9, 9, 9)},
  };
  for (const OnePixelCase& c : cases) RunOnePixel(c, AlphaBlendBrightness);
}

TEST(CopyBrightnessTest, WorkedExamples) {
  // Brightness 200 takes 55 from every colour channel, stopping at 0.
  const OnePixelCase cases[] = {
      {"plain", false, Argb(0x7F, 100, 30, 255), Argb(0x11, 1, 2, 3), 200, Argb(0x11, 45, 0, 200)},
      {"simd", true, Argb(0x7F, 100, 30, 255), Argb(0x11, 1, 2, 3), 200, Argb(0x7F, 45, 0, 200)},
  };
  for (const OnePixelCase& c : cases) RunOnePixel(c, CopyBrightness);
}

// Drops the level so that GreyCopy fits the common signature.
void GreyCopyWithLevel(std::uint32_t* d, int dp, const std::uint32_t* s, int w, int h, int sp,
                       int) {
  GreyCopy(d, dp, s, w, h, sp);
}

TEST(GreyCopyTest, PlainTakesGreenAndSimdWeighsTheChannels) {
  // SIMD: (29*200 + 150*50 + 76*100) >> 8 = 20900 >> 8 = 81, alpha 0.
  const OnePixelCase cases[] = {
      {"plain", false, Argb(0x80, 100, 50, 200), Argb(0x11, 1, 2, 3), 0, Argb(0x80, 50, 50, 50)},
      {"simd", true, Argb(0x80, 100, 50, 200), Argb(0x11, 1, 2, 3), 0, Argb(0, 81, 81, 81)},
  };
  for (const OnePixelCase& c : cases) RunOnePixel(c, GreyCopyWithLevel);
}

// Arguments after the source pitch are the block size 2, then a grid origin of column 1 and row 0,
// then whether to weigh by alpha. Worked: middle red (100*255 + 200*255) / 510 = 150, alpha
// (255+0+255+0) / 4 = 127; right blue (40 + 80) / 2 = 60.
TEST(MosaicAverageTest, BlocksOnTheGridAverageTheirPixelsWeighedByAlpha) {
  // 5 x 2 with blocks of 2 whose grid crosses column 1 and row 0: blocks cover columns {0},
  // {1, 2}, {3, 4} and both rows.
  constexpr int kWidth = 5;
  const Pixels source = {Argb(255, 10, 0, 0), Argb(255, 100, 0, 0), Argb(0, 255, 255, 255),
                         Argb(255, 0, 0, 40), Argb(255, 0, 0, 80),  //
                         Argb(255, 30, 0, 0), Argb(255, 200, 0, 0), Argb(0, 255, 255, 255),
                         Argb(0, 9, 9, 9),    Argb(0, 9, 9, 9)};
  Pixels destination(10, 7);
  MosaicAverage(destination.data(), kWidth, source.data(), kWidth, 2, kWidth, 2, 1, 0, true);
  // Column 0: two opaque pixels, cut by the edge. Columns 1..2: two opaque, two transparent
  // pixels lending no colour, so the colour is the opaque ones' and the alpha half. Columns
  // 3..4: half transparent again.
  const std::uint32_t left = Argb(255, 20, 0, 0);
  const std::uint32_t middle = Argb(127, 150, 0, 0);
  const std::uint32_t right = Argb(127, 0, 0, 60);
  EXPECT_EQ(destination, (Pixels{left, middle, middle, right, right,  //
                                 left, middle, middle, right, right}));
  // Without weighing by alpha every pixel counts the same.
  Pixels even(10, 7);
  MosaicAverage(even.data(), kWidth, source.data(), kWidth, 2, kWidth, 2, 1, 0, false);
  // Unweighted, the transparent white pixels count: red (100+255+200+255) / 4 = 202, green and
  // blue 510 / 4 = 127.
  EXPECT_EQ(even[1], Argb(127, (100 + 255 + 200 + 255) / 4, 255 / 2, 255 / 2));
  // An all-transparent block stays transparent.
  const Pixels clear(4, Argb(0, 50, 60, 70));
  Pixels out(4, 7);
  MosaicAverage(out.data(), 2, clear.data(), 2, 2, 2, 2, 0, 0, true);
  EXPECT_EQ(out, Pixels(4, 0u));
  // Block sizes 0, 1 and 17 are each expected to leave the destination unchanged here.
  for (int level : {0, 1, 17}) {
    Pixels untouched(10, 7);
    MosaicAverage(untouched.data(), kWidth, source.data(), kWidth, 2, kWidth, level, 0, 0, true);
    EXPECT_EQ(untouched, Pixels(10, 7)) << level;
  }
}

// Colour (200*100)>>8 = 78, (100*100)>>8 = 39, (50*100)>>8 = 19. The destination weighs 255 - 127
// = 128, and its alpha 9 is kept.
TEST(AlphaBlendLevelsTest, ScalesTheColourByBrightnessAndTheAlphaByOpacity) {
  // Source (255; 200, 100, 50) at opacity 128, brightness 100 over (10, 20, 30): the colour
  // becomes (78, 39, 19), the weight (255 * 128) >> 8 = 127.
  Pixels destination(5, Argb(9, 10, 20, 30));
  const Pixels source = {Argb(255, 200, 100, 50), Argb(255, 200, 100, 50), Argb(255, 200, 100, 50),
                         Argb(255, 200, 100, 50), Argb(1, 200, 100, 50)};
  AlphaBlendLevels(destination.data(), 5, source.data(), 5, 1, 5, 128, 100);
  EXPECT_EQ(destination[0], Argb(9, (78 * 127 + 10 * 128) >> 8, (39 * 127 + 20 * 128) >> 8,
                                 (19 * 127 + 30 * 128) >> 8));
  // Alpha 1 at opacity 128 gives (1 * 128) >> 8 = 0, the skip case.
  EXPECT_EQ(destination[4], Argb(9, 10, 20, 30)) << "a weight of 0 leaves the pixel";
}

TEST(DarkenTest, AmountsScaleColourAndAlpha) {
  struct Case {
    int amount;
    std::uint32_t expected;
  };
  // Pixel (alpha 255; 255, 100, 1), f = 255 + min(amount, 0), each channel (c * f) >> 8.
  const Case cases[] = {
      {-255, Argb(254, 0, 0, 0)},   // f = 0; alpha (255 * 255) >> 8 = 254
      {-300, Argb(254, 0, 0, 0)},   // counts as -255
      {-1, Argb(254, 253, 99, 0)},  // f = 254: 64770 >> 8 = 253, 25400 >> 8 = 99
      {40, Argb(0, 254, 99, 0)},    // f = 255, alpha 0
  };
  for (const Case& c : cases) {
    Pixels pixels(5, Argb(255, 255, 100, 1));
    Darken(pixels.data(), 5, 1, c.amount);
    EXPECT_EQ(pixels, Pixels(5, c.expected)) << c.amount;
  }
}

// Unlike the blends, the pitch here is in bytes (4 pixels * 4). The start pointer is at column 1
// of row 1. The four byte arguments are red, green, blue and then alpha, giving 0x78123456.
TEST(FillRectTest, FillsTheRectangleAtItsPitch) {
  Pixels pixels(4 * 3, 0);
  FillRect(pixels.data() + 4 + 1, 0x12, 0x34, 0x56, 0x78, 2, 2, 4 * 4);
  const Pixels expected = {0, 0,          0,          0,  //
                           0, 0x78123456, 0x78123456, 0,  //
                           0, 0x78123456, 0x78123456, 0};
  EXPECT_EQ(pixels, expected);
}

// Pitches of 28 are bytes, 7 pixels * 4. Worked for both: alpha (200*100 + 100*155)>>8 = 138, red
// (10*100 + 250*155)>>8 = 155, green 2000>>8 = 7, blue (3000 + 13950)>>8 = 66. When only one input
// is opaque at all, its colour is kept whole and only its alpha is scaled. When neither is, the
// second input's pixel is written.
TEST(CrossFadeTest, TheThreeAlphaCases) {
  const std::uint32_t a = Argb(200, 10, 20, 30);
  const std::uint32_t b = Argb(100, 250, 0, 90);
  const std::uint32_t clearA = Argb(0, 1, 2, 3);
  const std::uint32_t clearB = Argb(0, 4, 5, 6);
  // t = 100: both -> each byte (A*100 + B*155) >> 8.
  const std::uint32_t both = Argb(138, 155, 7, 66);
  const std::uint32_t onlyA = Argb(78, 10, 20, 30);  // (200*100)>>8
  const std::uint32_t onlyB = Argb(60, 250, 0, 90);  // (100*155)>>8
  const std::uint32_t neither = Argb(0, 4, 5, 6);
  const Pixels first = {a, a, clearA, clearA, a, clearA, a};
  const Pixels second = {b, clearB, b, clearB, clearB, b, b};
  const Pixels expected = {both, onlyA, onlyB, neither, onlyA, onlyB, both};
  // Prefilled with a marker so the check proves every output pixel is written.
  Pixels out(7, 0xDEADBEEF);
  CrossFade(out.data(), 28, first.data(), 28, second.data(), 28, 7, 1, 100);
  EXPECT_EQ(out, expected);
}

// Only the mask's green byte counts: the first mask pixel has red and blue 255 but green 0, and it
// takes the source. Green 100 equals the threshold and takes it too; 101 does not.
TEST(RuleWipeTest, GreenAtMostTheThresholdTakesTheSource) {
  const Pixels mask = {Argb(0, 255, 0, 255), Argb(0, 0, 100, 0), Argb(0, 0, 101, 0),
                       Argb(0, 0, 255, 0)};
  const Pixels source = {1, 2, 3, 4};
  Pixels destination = {9, 9, 9, 9};
  RuleWipe(100, mask.data(), source.data(), destination.data(), 4);
  EXPECT_EQ(destination, (Pixels{1, 2, 9, 9}));
}

// The stored bytes are blue, green, red, so stored 7, 8, 9 becomes red 9, green 8, blue 7. The
// call passes the start of the last stored row (offset 8) and gets the earlier stored row next, as
// the expected order shows. Each pixel gets alpha 255 whatever the padding holds.
TEST(ConvertRows24Test, BottomUpRowsBecomeOpaquePixels) {
  // Width 2: 6 bytes of pixels and 2 of padding per stored row; the last stored row is the top.
  const std::vector<std::uint8_t> stored = {1, 2, 3, 4,  5,  6,  0, 0,  //
                                            7, 8, 9, 10, 11, 12, 0, 0};
  Pixels out(4, 0);
  ConvertRows24(out.data(), stored.data() + 8, 2, 2, 8);
  EXPECT_EQ(out, (Pixels{Argb(255, 9, 8, 7), Argb(255, 12, 11, 10), Argb(255, 3, 2, 1),
                         Argb(255, 6, 5, 4)}));
}

// Only the block's corner pixel takes the average; the other fifteen pixels of the block keep
// their values. Red, blue and alpha are the same in every pixel, so only green changes. The last
// argument is the pitch in bytes.
TEST(BoxAverage4Test, CornerGetsTheBlockAverage) {
  // 6 x 4: one whole block; columns 4 and 5 are not a whole block and stay.
  Pixels pixels(6 * 4);
  for (int i = 0; i < 24; ++i) pixels[i] = Argb(0x55, 16, static_cast<std::uint32_t>(i), 1);
  Pixels expected = pixels;
  // Green of the block: rows 0..3 columns 0..3 hold 0..3, 6..9, 12..15, 18..21: sum 168, /16 = 10.
  expected[0] = Argb(0x55, 16, 10, 1);
  BoxAverage4(pixels.data(), 6, 4, 6 * 4);
  EXPECT_EQ(pixels, expected);
}

// The line colour's alpha 0x00 is written as 0xFE. Only fully opaque pixels spread, and only to
// their four clear side neighbours, never diagonally. A half-transparent neighbour is not
// overwritten, and a pixel on the border does not spread.
TEST(OutlineTest, OpaqueInnerPixelsMarkTheirClearNeighbours) {
  constexpr int kSize = 5;
  constexpr std::uint32_t kOpaque = Argb(255, 9, 9, 9);
  Pixels pixels(kSize * kSize, 0);
  pixels[2 * kSize + 2] = kOpaque;              // inner: spreads
  pixels[2 * kSize + 3] = Argb(0x80, 1, 1, 1);  // half transparent neighbour: stays
  pixels[0] = kOpaque;                          // corner: does not spread
  Outline(0x00ABCDEF, pixels.data(), kSize, kSize, kSize * 4);
  const std::uint32_t line = 0xFEABCDEF;
  Pixels expected(kSize * kSize, 0);
  expected[0] = kOpaque;
  expected[2 * kSize + 2] = kOpaque;
  expected[2 * kSize + 3] = Argb(0x80, 1, 1, 1);
  expected[1 * kSize + 2] = line;
  expected[3 * kSize + 2] = line;
  expected[2 * kSize + 1] = line;
  EXPECT_EQ(pixels, expected);
}

// The factor is 64 + 64 * percent / 100, applied as channel * factor / 64 and held to 255. So 100%
// gives 128 (red 200 doubles to 400, held to 255), and 50% gives 96 (blue 10 becomes 15).
TEST(MultiplyColourTest, PercentagesScaleTheChannels) {
  Pixels row = {Argb(0x44, 100, 200, 100), Argb(0x44, 200, 100, 10)};
  // Red 100% -> factor 128 (doubles, clamps), green -100% -> 0, blue 50% -> 96 (x1.5).
  MultiplyColour(row.data(), 100, -100, 50, 2);
  EXPECT_EQ(row, (Pixels{Argb(0x44, 200, 0, 150), Argb(0x44, 255, 0, 15)}));
}

// Factors outside a byte are held to it instead of wrapping round: a tint below -100% darkens
// to black (-110% -> 64 - 70 < 0 -> 0; a wrapped 250 would make the channel fully bright) and
// 300% -> 256 multiplies by 255 / 64.
TEST(MultiplyColourTest, FactorsBeyondAByteAreHeldToIt) {
  struct Case {
    int percent;
    std::uint32_t red;
  };
  // -1000% and 100000% check that the hold works far beyond the edges, not just just past them.
  for (const Case& c : {Case{-110, 0}, Case{-1000, 0}, Case{300, 199}, Case{100000, 199}}) {
    Pixels row = {Argb(1, 50, 50, 50)};
    MultiplyColour(row.data(), c.percent, 0, 0, 1);
    EXPECT_EQ(row[0], Argb(1, c.red, 50, 50)) << c.percent;
  }
}

// Weights 29 blue, 150 green and 76 red sum to 255, so white greys to 254. Unlike SIMD GreyCopy,
// the source alpha is kept.
TEST(GreyPixelsTest, GreysTheColourAndKeepsTheAlpha) {
  const Pixels source = {Argb(0x80, 100, 200, 50), Argb(0, 255, 255, 255)};
  Pixels grey(2);
  GreyPixels(grey.data(), source.data(), 2);
  // (29 * 50 + 150 * 200 + 76 * 100) >> 8 = 152; (29 + 150 + 76) * 255 >> 8 = 254.
  EXPECT_EQ(grey, (Pixels{Argb(0x80, 152, 152, 152), Argb(0, 254, 254, 254)}));
}

TEST(ColourSpaceTest, ConversionsFollowTheFormulas) {
  double h = 0;
  double s = 0;
  double v = 0;
  RgbToHsv(0.5, 0.25, 0.0, h, s, v);  // v = r: h = ((0.5 - 0) - (0.5 - 0.25)) / 0.5 * 60
  EXPECT_DOUBLE_EQ(h, 30.0);
  EXPECT_DOUBLE_EQ(s, 1.0);
  EXPECT_DOUBLE_EQ(v, 0.5);
  RgbToHsv(0.0, 0.0, 0.5, h, s, v);  // v = b: (4 + 0) * 60
  EXPECT_DOUBLE_EQ(h, 240.0);
  double r = 0;
  double g = 0;
  double b = 0;
  HsvToRgb(30.0, 1.0, 0.5, r, g, b);  // i = 0, f = 0.5: (v, v(1 - s(1 - f)), v(1 - s))
  EXPECT_DOUBLE_EQ(r, 0.5);
  EXPECT_DOUBLE_EQ(g, 0.25);
  EXPECT_DOUBLE_EQ(b, 0.0);
  r = g = b = 7.0;
  // Hue 360 falls in sector 6, which no case handles, so the outputs keep their old values.
  HsvToRgb(360.0, 1.0, 0.5, r, g, b);  // i = 6: outputs untouched
  EXPECT_EQ(r, 7.0);
}

TEST(AdjustHsvTest, HueIsCutToWholeDegrees) {
  Pixels pixels = {Argb(0x10, 1, 128, 64), Argb(0x20, 77, 77, 77), Argb(0x30, 255, 0, 0)};
  // The first three arguments are adjustments; at zero, only the cut of the hue to whole degrees
  // changes a pixel. Grey and pure red keep their values, and alpha always stays.
  AdjustHsv(pixels.data(), 0, 0, 0, 3);
  // Hue 149.76 becomes 149: (1, 128, 62).
  EXPECT_EQ(pixels,
            (Pixels{Argb(0x10, 1, 128, 62), Argb(0x20, 77, 77, 77), Argb(0x30, 255, 0, 0)}));
  Pixels red = {Argb(0x40, 255, 0, 0)};
  AdjustHsv(red.data(), 120, 0, 0, 1);  // hue 120: pure green
  EXPECT_EQ(red[0], Argb(0x40, 0, 255, 0));
  Pixels faded = {Argb(0x40, 255, 0, 0)};
  AdjustHsv(faded.data(), -360, -100, 0, 1);  // saturation 0: white; hue -360 + 360 = 0
  EXPECT_EQ(faded[0], Argb(0x40, 255, 255, 255));
}

// The clip rectangle is passed as origin (0, 0), 8 by 8, before the source size 4 x 2 and pitch 4.
// The background has alpha 0 and red 0, so drawn red values come from the source alone.
TEST(TurnedBlendTest, AQuarterTurnIsClockwiseAndKeepsTransparency) {
  // A 4 x 2 picture at (2, 3) turned 90 degrees about its centre (2, 1): it stands 2 x 4 at
  // (3, 2); its top row runs down the right-hand column, its left end at the top.
  const std::uint32_t clear = Argb(0, 255, 255, 255);
  const Pixels source = {Argb(255, 10, 0, 0), Argb(255, 20, 0, 0), Argb(255, 30, 0, 0), clear,
                         Argb(255, 50, 0, 0), Argb(255, 60, 0, 0), Argb(255, 70, 0, 0),
                         Argb(255, 80, 0, 0)};
  constexpr int kSide = 8;
  constexpr std::uint32_t kBack = Argb(0, 0, 0, 99);
  Pixels destination(kSide * kSide, kBack);
  TurnedPlacement placement;
  placement.x = 2.0f;
  placement.y = 3.0f;
  placement.width = 4.0f;
  placement.height = 2.0f;
  placement.angle = 90.0f;
  placement.centreX = 2.0f;
  placement.centreY = 1.0f;
  TurnedBlend(destination.data(), kSide, 0, 0, kSide, kSide, source.data(), 4, 2, 4, placement);
  // Full alpha blends as (s * 255) >> 8: red 10 shows as 9.
  const auto red = [&](int x, int y) { return Channel(destination[y * kSide + x], 16) + 1; };
  EXPECT_EQ(red(4, 2), 10u);
  EXPECT_EQ(red(4, 3), 20u);
  EXPECT_EQ(red(4, 4), 30u);
  EXPECT_EQ(red(3, 2), 50u);
  EXPECT_EQ(red(3, 5), 80u);
  EXPECT_EQ(destination[5 * kSide + 4], kBack) << "the transparent corner leaves the pixel";
  EXPECT_EQ(destination[3 * kSide + 2], kBack) << "outside the turned picture";
  // A full turn puts every pixel back; opacity 128 blends with weight (255 * 129) >> 8 = 128.
  Pixels again(kSide * kSide, kBack);
  placement.angle = 360.0f;
  placement.opacity = 128;
  TurnedBlend(again.data(), kSide, 0, 0, kSide, kSide, source.data(), 4, 2, 4, placement);
  // Source (1, 0) holds red 20: red (20*128)>>8 = 10, blue (99*127)>>8 = 49, and the destination
  // alpha 0 stays.
  EXPECT_EQ(again[3 * kSide + 3], Argb(0, (20 * 128) >> 8, 0, (99 * 127) >> 8));
  EXPECT_EQ(again[3 * kSide + 5], kBack);
  // Only the given rectangle is drawn.
  Pixels cut(kSide * kSide, kBack);
  placement.angle = 90.0f;
  placement.opacity = 255;
  // The clip is 3 rows high: row 2 is drawn, and row 3 of the turned picture is left as the
  // background.
  TurnedBlend(cut.data(), kSide, 0, 0, kSide, 3, source.data(), 4, 2, 4, placement);
  EXPECT_EQ(Channel(cut[2 * kSide + 4], 16), 9u);
  EXPECT_EQ(cut[3 * kSide + 4], kBack);
}

// Arguments are destination, its size 3 x 3 and pitch 3, then the source, position (-1, 0), scales
// 2 and 2, and source size 2 x 2. Alpha is blended like colour, so 255 shows as 254.
TEST(ScaledBlendTest, DoublesWithClippingAndBlendsAllBytes) {
  const std::uint32_t p = Argb(255, 128, 96, 64);
  const std::uint32_t q = Argb(255, 0, 0, 255);
  const std::uint32_t clear = Argb(0, 255, 255, 255);
  const Pixels source = {p, q,  //
                         clear, p};
  // Each byte (s*255 + d*0) >> 8 = s - 1 for full alpha, so p -> (254, 127, 95, 63).
  const std::uint32_t p1 = Argb(254, 127, 95, 63);
  const std::uint32_t q1 = Argb(254, 0, 0, 254);
  constexpr std::uint32_t kBack = 0x01020304;
  // Scale 2 at (-1, 0) on a 3 x 3 target: output columns 1..3 land on 0..2, rows 0..2.
  Pixels destination(9, kBack);
  ScaledBlend(destination.data(), 3, 3, 3, source.data(), -1, 0, 2.0f, 2.0f, 2, 2);
  EXPECT_EQ(destination, (Pixels{p1, q1, q1,  //
                                 p1, q1, q1,  //
                                 kBack, p1, p1}));
  Pixels untouched(9, kBack);
  // A horizontal scale of 0 draws nothing.
  ScaledBlend(untouched.data(), 3, 3, 3, source.data(), 0, 0, 0.0f, 2.0f, 2, 2);
  EXPECT_EQ(untouched, Pixels(9, kBack));
}

TEST(ScaledBlendTest, OutputPixelsTakeTheSourcePixelUnderTheirCentre) {
  // Three source columns drawn 2 wide: column 0 of the output has its centre at source 0.75
  // (column 0), column 1 at 2.25 (column 2). Taking corners would give columns 0 and 1.
  const Pixels source = {Argb(255, 10, 0, 0), Argb(255, 20, 0, 0), Argb(255, 30, 0, 0)};
  Pixels destination(2, 0);
  // A scale of 2/3 maps three source columns onto two output columns. Each output centre, divided
  // by the scale, picks the source column: 0.5 / (2/3) = 0.75 and 1.5 / (2/3) = 2.25.
  ScaledBlend(destination.data(), 2, 2, 1, source.data(), 0, 0, 2.0f / 3.0f, 1.0f, 3, 1);
  EXPECT_EQ(Channel(destination[0], 16), 9u);   // (10 * 255) >> 8
  EXPECT_EQ(Channel(destination[1], 16), 29u);  // (30 * 255) >> 8
}

// --- Both forms against the written per-pixel rules on random pixels ----------------------

std::uint32_t Blend(std::uint32_t s, std::uint32_t d, std::uint32_t a) {
  // Weight a on the source and 255 - a on the destination, divided by 256 through the shift. So a
  // = 255 gives s * 255 >> 8, one less than s for s >= 1.
  return (s * a + d * (255 - a)) >> 8;
}

std::uint32_t Compose(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return Argb(a, r, g, b);
}

// Alpha 0 leaves the destination. SIMD copies a fully opaque source unchanged and otherwise writes
// alpha 255. Plain always blends and keeps the destination alpha.
std::uint32_t RuleAlphaBlend(bool simd, std::uint32_t s, std::uint32_t d, int) {
  const std::uint32_t a = s >> 24;
  if (a == 0) return d;
  if (simd && a == 255) return s;
  return Compose(simd ? 255 : d >> 24, Blend(Channel(s, 16), Channel(d, 16), a),
                 Blend(Channel(s, 8), Channel(d, 8), a), Blend(Channel(s, 0), Channel(d, 0), a));
}

// The opacity-scaled alpha can be at most (255 * 255) >> 8 = 254, so no copy shortcut exists. A
// scaled alpha of 0 skips the pixel.
std::uint32_t RuleOpacity(bool simd, std::uint32_t s, std::uint32_t d, int opacity) {
  const std::uint32_t a = ((s >> 24) * static_cast<std::uint32_t>(opacity)) >> 8;
  if (a == 0) return d;
  return Compose(simd ? 255 : d >> 24, Blend(Channel(s, 16), Channel(d, 16), a),
                 Blend(Channel(s, 8), Channel(d, 8), a), Blend(Channel(s, 0), Channel(d, 0), a));
}

// Plain subtracts 255 - brightness after blending, held at 0. SIMD scales the source channel
// before blending, so its loss is then weighted by alpha.
std::uint32_t RuleBrightness(bool simd, std::uint32_t s, std::uint32_t d, int brightness) {
  const std::uint32_t a = s >> 24;
  if (a == 0) return d;
  std::uint32_t channels[3];
  for (int i = 0; i < 3; ++i) {
    const int shift = 16 - 8 * i;
    if (simd) {
      const std::uint32_t darkened =
          (Channel(s, shift) * static_cast<std::uint32_t>(brightness)) >> 8;
      channels[i] = Blend(darkened, Channel(d, shift), a);
    } else {
      const int value =
          static_cast<int>(Blend(Channel(s, shift), Channel(d, shift), a)) - (255 - brightness);
      channels[i] = static_cast<std::uint32_t>(value < 0 ? 0 : value);
    }
  }
  return Compose(simd ? 255 : d >> 24, channels[0], channels[1], channels[2]);
}

// The destination's colour is never used; only its alpha in the plain form.
std::uint32_t RuleCopyBrightness(bool simd, std::uint32_t s, std::uint32_t d, int brightness) {
  std::uint32_t channels[3];
  for (int i = 0; i < 3; ++i) {
    const int value = static_cast<int>(Channel(s, 16 - 8 * i)) - (255 - brightness);
    channels[i] = static_cast<std::uint32_t>(value < 0 ? 0 : value);
  }
  return Compose(simd ? s >> 24 : d >> 24, channels[0], channels[1], channels[2]);
}

// Plain copies green into all three channels and keeps the source alpha. SIMD uses the weighted
// sum and writes alpha 0.
std::uint32_t RuleGrey(bool simd, std::uint32_t s, std::uint32_t, int) {
  if (!simd) return Compose(s >> 24, Channel(s, 8), Channel(s, 8), Channel(s, 8));
  const std::uint32_t g = (29 * Channel(s, 0) + 150 * Channel(s, 8) + 76 * Channel(s, 16)) >> 8;
  return Compose(0, g, g, g);
}

// Pairs an operation with its per-pixel rule; the rule gets the form, source pixel, old
// destination pixel and level.
struct FormCase {
  const char* name;
  void (*blend)(std::uint32_t*, int, const std::uint32_t*, int, int, int, int);
  std::uint32_t (*rule)(bool, std::uint32_t, std::uint32_t, int);
};

TEST(BlendFormsTest, BothFormsFollowTheirRulesOnRandomPixels) {
  const FormCase cases[] = {
      {"AlphaBlend", AlphaBlendWithLevel, RuleAlphaBlend},
      {"AlphaBlendOpacity", AlphaBlendOpacity, RuleOpacity},
      {"AlphaBlendBrightness", AlphaBlendBrightness, RuleBrightness},
      {"CopyBrightness", CopyBrightness, RuleCopyBrightness},
      {"GreyCopy", GreyCopyWithLevel, RuleGrey},
  };
  // A fixed seed makes every failure repeat with the same pixels.
  std::mt19937 random(20240611);
  // Alphas 0 and 255 are common in pictures and take their own paths.
  const auto randomPixel = [&random] {
    // A quarter each are alpha 0 and alpha 255, and half are any alpha. This keeps the skip and
    // copy paths frequent.
    const std::uint32_t kind = random() % 4;
    const std::uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : random() % 256;
    return (alpha << 24) | (random() & 0xFFFFFF);
  };
  for (const FormCase& c : cases) {
    for (bool simd : {false, true}) {
      BlendForm form(simd);
      // Widths 1 to 13 give every tail length after the 4-pixel steps, several times over.
      for (int width = 1; width <= 13; ++width) {
        constexpr int kHeight = 3;
        // Pitches wider than the width leave columns that must come through unchanged, which
        // catches any write past the row's end.
        const int sourcePitch = width + 3;
        const int destinationPitch = width + 5;
        Pixels source(sourcePitch * kHeight);
        Pixels destination(destinationPitch * kHeight);
        for (auto& pixel : source) pixel = randomPixel();
        for (auto& pixel : destination) pixel = randomPixel();
        const int level = static_cast<int>(random() % 256);
        const Pixels before = destination;
        c.blend(destination.data(), destinationPitch, source.data(), width, kHeight, sourcePitch,
                level);
        for (int y = 0; y < kHeight; ++y) {
          for (int x = 0; x < destinationPitch; ++x) {
            const std::size_t at = static_cast<std::size_t>(y * destinationPitch + x);
            // Pixels beyond the width are compared with the snapshot taken before the blend.
            const std::uint32_t expected =
                x < width ? c.rule(simd, source[y * sourcePitch + x], before[at], level)
                          : before[at];
            ASSERT_EQ(destination[at], expected)
                << c.name << (simd ? " simd" : " plain") << " width " << width << " at " << x << ","
                << y << " level " << level;
          }
        }
      }
    }
  }
}

TEST(BlendFormsTest, FormsAgreeOnColourWhereTheRulesCoincide) {
  // Partial alpha: AlphaBlend's colour channels; CopyBrightness's colour channels always.
  std::mt19937 random(7);
  Pixels source(64);
  Pixels base(64);
  // Source alphas of 1 to 254 avoid both the skip and the SIMD copy. Where no path is skipped, the
  // two forms' colour channels must match even though their alpha differs.
  for (auto& pixel : source) pixel = ((1 + random() % 254) << 24) | (random() & 0xFFFFFF);
  for (auto& pixel : base) pixel = random();
  for (int level : {0, 1, 77, 200, 255}) {
    Pixels plain = base;
    Pixels simd = base;
    CopyBrightnessPlain(plain.data(), 64, source.data(), 64, 1, 64, level);
    CopyBrightnessSimd(simd.data(), 64, source.data(), 64, 1, 64, level);
    // Only the low 24 bits are compared; the alpha byte differs by rule between the forms.
    for (int i = 0; i < 64; ++i) EXPECT_EQ(plain[i] & 0xFFFFFF, simd[i] & 0xFFFFFF) << level;
  }
  Pixels plain = base;
  Pixels simd = base;
  AlphaBlendPlain(plain.data(), 64, source.data(), 64, 1, 64);
  AlphaBlendSimd(simd.data(), 64, source.data(), 64, 1, 64);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(plain[i] & 0xFFFFFF, simd[i] & 0xFFFFFF) << i;
}

}  // namespace
}  // namespace halcyra

/*
 * Checks one CDIBSprite drawn in software into an 800 x 600 CDIBitmap, and SpriteTable's text
 * dump. The fixture gives the sprite a graphics context of its own with a recording error reporter
 * and a random source seeded with 1, so every run is the same. Each test builds pictures in memory
 * or in a temporary folder, sets the sprite up, and calls Draw, which both paints into the target
 * and moves motion, levels, scale, angle and animation on by one frame. ParticleTest adds a packed
 * picture archive for the particle modes, and one of its cases draws through an offscreen SDL
 * accelerated renderer instead of the software target.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "graphics/CDIBSprite.h"
#include "graphics/SpriteTable.h"
#include "graphics/TextRenderer.h"
#include "platform/text/ShiftJis.h"
#include "platform/window/SdlAcceleratedRenderer.h"
#include "resource/CArcFile.h"
#include "tests/graphics/GraphicsFixtures.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

using testing::BlendForm;
using testing::Bytes;
using testing::MakeBmp;
using testing::MakePsd;
using testing::PsdDocument;
using testing::RawBlock;
using testing::RecordingReporter;
using testing::TempFolder;
using Pixels = std::vector<std::uint32_t>;

using testing::Argb;

using testing::Sjis;

// A one-pixel 24-bit BMP of the given colour.
std::string OnePixelBmp(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  // A BMP stores 24-bit pixels blue first and pads each row to a multiple of four bytes, hence the
  // order and the trailing 0.
  const Bytes file = MakeBmp(1, 1, 24, 0, {}, {blue, green, red, 0});
  return std::string(file.begin(), file.end());
}

class CDIBSpriteTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so the reporter, both contexts and the random source
  // exist before the sprite and the target that take them; the target has its own context, apart
  // from the sprite's.
  CDIBSpriteTest() : random_(1), sprite_(context_, random_), target_(screenContext_) {
    context_.errors = &reporter_;
    target_.Create(800, 600, 1, false, false);
  }

  // The sprite as a box whose pixels are given row by row.
  void MakeBox(int width, int height, const Pixels& pixels, bool alpha) {
    ASSERT_TRUE(sprite_.CreateBox(width, height, 1, alpha, false));
    // pixels must hold exactly width * height values; they go into frame 0 with no row padding.
    std::copy(pixels.begin(), pixels.end(), sprite_.GetSurface()->GetBits(0));
  }

  // Rows of the target are exactly 800 pixels wide, so (x, y) is index y * 800 + x of frame 0.
  std::uint32_t At(int x, int y) const { return target_.GetBits(0)[y * 800 + x]; }

  RecordingReporter reporter_;
  GraphicsContext context_;
  GraphicsContext screenContext_;
  std::minstd_rand random_;
  CDIBSprite sprite_;
  CDIBitmap target_;
};

TEST_F(CDIBSpriteTest, EmptySlotReportsItsBracketedDefaults) {
  EXPECT_EQ(sprite_.GetX(), 800);
  EXPECT_EQ(sprite_.GetY(), 600);
  EXPECT_EQ(sprite_.GetFrame(), -1);
  EXPECT_EQ(sprite_.GetFrameCount(), -1);
  EXPECT_EQ(sprite_.GetScaleX(), 1.0f);
  EXPECT_EQ(sprite_.GetWidth(), 0);
  EXPECT_FALSE(sprite_.IsShown());
  EXPECT_EQ(sprite_.GetOpacity(), 255);
  EXPECT_FALSE(sprite_.SetVelocity(1, 1));
  EXPECT_FALSE(sprite_.SetBrightness(3));
  // An empty slot still takes a position: GetPlacedX sees it, while GetX keeps reporting 800.
  EXPECT_TRUE(sprite_.SetPosition(3, 4));
  EXPECT_EQ(sprite_.GetPlacedX(), 3);
  EXPECT_EQ(sprite_.GetX(), 800);
}

TEST_F(CDIBSpriteTest, MovingSpriteStopsAtItsTarget) {
  MakeBox(1, 1, {0}, false);
  sprite_.SetPosition(100, 0);
  // Velocity is 16.16 fixed point, so 2 * 65536 is two pixels a frame; one frame from 100 would
  // pass the target 101, and the sprite must stop there with its velocity cleared.
  sprite_.SetVelocity(2 * 65536, 0);
  sprite_.SetTarget(101, 0);
  sprite_.Draw(0, 0, true, &target_);
  EXPECT_EQ(sprite_.GetX(), 101);
  EXPECT_EQ(sprite_.GetVelocityX(), 0);
}

TEST_F(CDIBSpriteTest, LevelStepsStopAtTheEnds) {
  MakeBox(1, 1, {0}, false);
  // Worked: opacity 200 + 100 = 300 is held at 255 and brightness 20 - 30 = -10 at 0, and each
  // step then drops to 0.
  sprite_.SetOpacity(200);
  sprite_.SetOpacityStep(100);
  sprite_.SetBrightness(20);
  sprite_.SetBrightnessStep(-30);
  sprite_.Draw(0, 0, true, &target_);
  EXPECT_EQ(sprite_.GetOpacity(), 255);
  EXPECT_EQ(sprite_.GetOpacityStep(), 0);
  EXPECT_EQ(sprite_.GetBrightness(), 0);
  EXPECT_EQ(sprite_.GetBrightnessStep(), 0);
}

TEST_F(CDIBSpriteTest, ScaleAndAngleStepTowardTheirTargets) {
  MakeBox(1, 1, {0}, false);
  sprite_.SetScaleStep(0.25f, -0.5f);
  sprite_.SetTargetScale(1.5f, 0.25f);
  sprite_.SetAngleStep(40.0f);
  sprite_.SetTargetAngle(60.0f);
  // Worked: scale x 1 + 0.25 = 1.25, then 1.5 meets its target; y 1 - 0.5 = 0.5, then 0 would pass
  // 0.25 so it stops there; angle 40, then 80 would pass 60 so it stops at 60.
  const float expectedX[] = {1.25f, 1.5f, 1.5f};
  const float expectedY[] = {0.5f, 0.25f, 0.25f};
  const float expectedAngle[] = {40.0f, 60.0f, 60.0f};
  for (int frame = 0; frame < 3; ++frame) {
    sprite_.Draw(0, 0, true, &target_);
    EXPECT_EQ(sprite_.GetScaleX(), expectedX[frame]) << frame;
    EXPECT_EQ(sprite_.GetScaleY(), expectedY[frame]) << frame;
    EXPECT_EQ(sprite_.GetAngle(), expectedAngle[frame]) << frame;
  }
  EXPECT_EQ(sprite_.GetScaleStepX(), 0.0f);
  EXPECT_EQ(sprite_.GetAngleStep(), 0.0f);
}

TEST_F(CDIBSpriteTest, FrameAnimationModes) {
  struct Case {
    const char* label;
    int interval;
    int loopStart;
    bool holdLast;
    bool pingPong;
    bool reverse;
    std::vector<int> shown;
  };
  // interval is the number of draws each frame lasts, and shown lists the frame seen before each
  // draw; for example "loop from 1" shows each of the four frames three times, then goes back to
  // frame 1.
  const Case cases[] = {
      {"loop from 1", 3, 1, false, false, false, {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 1, 1, 1, 2}},
      {"hold last", 3, 1, true, false, false, {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3}},
      {"ping-pong", 1, 0, false, true, false, {0, 1, 2, 3, 2, 1, 0, 1, 2}},
      {"ping-pong from 1", 1, 1, false, true, false, {0, 1, 0, 1, 0, 1}},
      {"reverse", 1, 0, false, false, true, {3, 2, 1, 0, 3, 2}},
      {"reverse held", 2, 0, true, false, true, {3, 3, 2, 2, 1, 1, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // SetReverse is called only in reverse cases, so those come last in the table; the sequences
    // that start at 0 show that CreateBox restarts the animation at frame 0.
    ASSERT_TRUE(sprite_.CreateBox(2, 2, 4, false, false));
    sprite_.SetInterval(c.interval);
    sprite_.SetLoopStart(c.loopStart);
    sprite_.SetHoldLast(c.holdLast);
    sprite_.SetPingPong(c.pingPong);
    if (c.reverse) {
      sprite_.SetFrame(3);
      sprite_.SetReverse(true);
    }
    std::vector<int> shown;
    // The frame is recorded before each draw, so the first entry is the starting frame.
    for (std::size_t i = 0; i < c.shown.size(); ++i) {
      shown.push_back(sprite_.GetFrame());
      sprite_.Draw(0, 0, true, &target_);
    }
    EXPECT_EQ(shown, c.shown) << c.label;
  }
}

TEST_F(CDIBSpriteTest, SetFrameClampsAndZeroRunsForwards) {
  ASSERT_TRUE(sprite_.CreateBox(2, 2, 4, false, false));
  // 10 is past the four frames 0..3, so it is held at 3, the last one.
  sprite_.SetFrame(10);
  EXPECT_EQ(sprite_.GetFrame(), 3);
  EXPECT_TRUE(sprite_.IsLastFrame());
  sprite_.SetReverse(true);
  sprite_.SetFrame(0);  // frame 0, running forwards again
  // The draw moves on to frame 1, which shows SetFrame(0) dropped the reverse direction.
  sprite_.Draw(0, 0, true, &target_);
  EXPECT_EQ(sprite_.GetFrame(), 1);
}

TEST_F(CDIBSpriteTest, SecondLoadOfTheSameNameKeepsThePictureUntilItIsModified) {
  TempFolder folder;
  folder.Write("cg/face.bmp", OnePixelBmp(10, 20, 30));
  // The name uses backslashes between folders and the second load differs only in letter case, yet
  // both reach the same file.
  const std::string name = folder.Path().string() + "\\cg\\face.bmp";
  ASSERT_TRUE(sprite_.Load(name));
  const CDIBitmap* first = sprite_.GetSurface();
  sprite_.SetPosition(5, 6);
  sprite_.SetBrightness(10);
  folder.Write("cg/face.bmp", OnePixelBmp(40, 50, 60));

  std::string otherCase = folder.Path().string() + "\\cg\\FACE.BMP";
  // The file has changed on disk, but a load of the same name keeps the old surface and its colour
  // while still resetting position and brightness.
  ASSERT_TRUE(sprite_.Load(otherCase));
  EXPECT_EQ(sprite_.GetSurface(), first);
  EXPECT_EQ(sprite_.GetX(), 0);
  EXPECT_EQ(sprite_.GetBrightness(), 255);
  EXPECT_EQ(sprite_.GetSurface()->GetBits(0)[0], Argb(255, 10, 20, 30));

  // Multiplying by 0, 0, 0 marks the picture modified, so the next load reads the file again and
  // picks up the new colour.
  ASSERT_TRUE(sprite_.MultiplyColour(0, 0, 0));
  EXPECT_TRUE(sprite_.IsModified());
  ASSERT_TRUE(sprite_.Load(name));
  EXPECT_EQ(sprite_.GetSurface()->GetBits(0)[0], Argb(255, 40, 50, 60));
  EXPECT_FALSE(sprite_.IsModified());
}

// One box per fault: the picture reader's, naming the file; the sprite adds none.
TEST_F(CDIBSpriteTest, FailedLoadIsReportedOnceAndLeavesTheSlotEmpty) {
  // The slot is filled first, so the check that GetX is back to 800 shows the failed load emptied
  // it.
  MakeBox(1, 1, {0}, false);
  EXPECT_FALSE(sprite_.Load("/nowhere/cg\\none.bmp"));
  EXPECT_EQ(sprite_.GetX(), 800);
  ASSERT_EQ(reporter_.reports.size(), 1u);
  EXPECT_EQ(reporter_.reports[0].detail, "/nowhere/cg\\none.bmp");
}

TEST_F(CDIBSpriteTest, ClippedOnTheLeftAndGoneOnTheRight) {
  Pixels row(100);
  // Each pixel's blue equals its column, so a value read from the target names the picture column
  // it came from.
  for (int x = 0; x < 100; ++x) row[x] = Argb(255, 0, 0, static_cast<std::uint32_t>(x));
  MakeBox(100, 1, row, false);
  // At x = -50, picture columns 0..49 fall off the left: screen column 0 shows column 50, 49 shows
  // 99, and 50 stays untouched.
  sprite_.SetPosition(-50, 0);
  sprite_.Draw(0, 0, true, &target_);
  EXPECT_EQ(At(0, 0), row[50]);
  EXPECT_EQ(At(49, 0), row[99]);
  EXPECT_EQ(At(50, 0), 0u);

  target_.Fill(0, 0);
  // At x = 800 the sprite starts just past the right edge: nothing is drawn but it stays loaded
  // and shown.
  sprite_.SetPosition(800, 0);
  sprite_.Draw(0, 0, true, &target_);
  EXPECT_EQ(Pixels(target_.GetBits(0), target_.GetBits(0) + 800 * 600), Pixels(800 * 600, 0));
  EXPECT_EQ(sprite_.GetX(), 800);  // still loaded: 800 is its position
  EXPECT_TRUE(sprite_.IsShown());
  // With free off screen set, a sprite above the top stays; once it sits past the right edge, the
  // draw releases it, leaving it hidden with no surface.
  sprite_.SetFreeOffScreen(true);
  sprite_.SetPosition(0, -1);  // above the screen: stays
  sprite_.Draw(0, 0, true, &target_);
  EXPECT_TRUE(sprite_.IsShown());
  sprite_.SetPosition(800, 0);
  sprite_.Draw(0, 0, true, &target_);
  EXPECT_FALSE(sprite_.IsShown());
  EXPECT_EQ(sprite_.GetSurface(), nullptr);
}

TEST_F(CDIBSpriteTest, BlendIsChosenByAlphaFlagLevelsMonoAndMosaic) {
  struct Case {
    const char* label;
    bool alpha;
    int opacity;
    int brightness;
    bool mono;
    std::uint32_t expected;  // plain forms, source (255; 200, 100, 50) over (0; 10, 20, 30)
  };
  // Worked: a full source goes through (s * 255) >> 8, so 200, 100, 50 become 199, 99, 49;
  // brightness b takes 255 - b off each channel, held at 0, so 155 gives 100, 0, 0 and then 99, 0,
  // 0, and 200 gives 145, 45, 0 when copied.
  const Case cases[] = {
      {"alpha blend", true, 255, 255, false, Argb(0, 199, 99, 49)},
      {"brightness", true, 255, 155, false, Argb(0, 99, 0, 0)},
      // a' = 127: (200*127 + 10*128) >> 8 = 104, (100*127 + 20*128) >> 8 = 59, 39.
      {"opacity", true, 128, 255, false, Argb(0, 104, 59, 39)},
      // Both levels: the colour (78, 39, 19) blends with a' = 127.
      {"opacity and brightness", true, 128, 100, false, Argb(0, 43, 29, 24)},
      {"invisible", true, 0, 255, false, Argb(0, 10, 20, 30)},
      {"grey", false, 255, 255, true, Argb(255, 100, 100, 100)},
      {"copy", false, 255, 255, false, Argb(255, 200, 100, 50)},
      {"copy darker", false, 255, 200, false, Argb(0, 145, 45, 0)},
  };
  // Held for the whole loop, so every case is drawn with the plain forms the expected values
  // assume.
  BlendForm plain(false);
  for (const Case& c : cases) {
    // The target is filled again for each case so that no case sees another's pixels.
    target_.Fill(Argb(0, 10, 20, 30), 0);
    MakeBox(1, 1, {Argb(255, 200, 100, 50)}, c.alpha);
    sprite_.SetOpacity(c.opacity);
    sprite_.SetBrightness(c.brightness);
    sprite_.SetMono(c.mono);
    sprite_.SetPosition(3, 4);
    sprite_.Draw(0, 0, true, &target_);
    EXPECT_EQ(At(3, 4), c.expected) << c.label << std::hex << " got 0x" << At(3, 4);
  }
}

TEST_F(CDIBSpriteTest, MosaicBlocksLieOnTheScreenGridAndKeepTransparency) {
  // Level 32: n = 32 / 16 + 1 = 3, blocks of 2. At x = 1 the screen's grid cuts the picture
  // after its first column: screen columns 0..1 hold picture column 0, 2..3 columns 1..2.
  BlendForm plain(false);
  const std::uint32_t red = Argb(255, 200, 0, 0);
  const std::uint32_t clear = Argb(0, 0, 0, 255);
  MakeBox(3, 2, {red, red, clear,  //
                 red, red, clear},
          true);
  target_.Fill(Argb(0, 0, 100, 0), 0);
  sprite_.SetMosaic(32);
  sprite_.SetPosition(1, 0);
  sprite_.Draw(0, 0, true, &target_);
  EXPECT_EQ(At(0, 0), Argb(0, 0, 100, 0)) << "left of the picture";
  EXPECT_EQ(At(1, 1) & 0xFFFFFF, Argb(0, 199, 0, 0)) << "a whole block of red";
  // Half red, half transparent lending no colour: red at alpha 127 over the green.
  const std::uint32_t half = Argb(0, (200 * 127) >> 8, (100 * 128) >> 8, 0);
  EXPECT_EQ(At(2, 0) & 0xFFFFFF, half);
  EXPECT_EQ(At(3, 1) & 0xFFFFFF, half);
}

TEST_F(CDIBSpriteTest, ScaledSpriteKeepsItsBottomCentreAnchor) {
  // The bottom centre of the whole 200 x 400 picture is (100, 400); scaled by half it keeps that
  // point, so it covers columns 50..149 and rows 200..399.
  ASSERT_TRUE(sprite_.CreateBox(200, 400, 1, true, false));
  sprite_.GetSurface()->Fill(Argb(255, 100, 100, 100), 0);
  sprite_.SetAnchor(CDIBSprite::kAnchorBottomCentre);
  sprite_.SetScale(0.5f, 0.5f);
  sprite_.Draw(0, 0, true, &target_);
  // Drawn at (50, 200), 100 x 200; every byte (s * 255) >> 8.
  const std::uint32_t drawn = Argb(254, 99, 99, 99);
  EXPECT_EQ(At(50, 200), drawn);
  EXPECT_EQ(At(149, 399), drawn);
  EXPECT_EQ(At(49, 200), 0u);
  EXPECT_EQ(At(150, 399), 0u);
  EXPECT_EQ(At(50, 199), 0u);
  EXPECT_EQ(At(50, 400), 0u);
}

TEST_F(CDIBSpriteTest, HitTestNeedsAShownOpaquePixelUnderThePoint) {
  Pixels pixels(16, Argb(255, 1, 1, 1));
  // Picture pixel (1, 1) is fully transparent.
  pixels[1 * 4 + 1] = Argb(0, 1, 1, 1);
  MakeBox(4, 4, pixels, true);
  sprite_.SetPosition(10, 10);
  // (12, 12) is picture pixel (2, 2), which is opaque; (11, 11) is the transparent one, and 14 and
  // 9 lie just outside columns 10..13.
  EXPECT_TRUE(sprite_.HitTest(12, 12));
  EXPECT_FALSE(sprite_.HitTest(11, 11));
  EXPECT_FALSE(sprite_.HitTest(14, 12));
  EXPECT_FALSE(sprite_.HitTest(9, 12));
  sprite_.Show(false);
  EXPECT_FALSE(sprite_.HitTest(12, 12));
}

class RecordingTextRenderer : public TextRenderer {
 public:
  void RenderLabel(CDIBitmap& picture, std::string_view text, const TextFont*,
                   std::uint32_t colour) override {
    texts.emplace_back(text);
    colours.push_back(colour);
    // Marks the first pixel so the test can tell the renderer drew into the sprite's own picture.
    picture.GetBits(0)[0] = 0xFFFFFFFF;
  }
  std::vector<std::string> texts;
  std::vector<std::uint32_t> colours;
};

TEST_F(CDIBSpriteTest, LabelsAreSizedByTheirBytesAndDrawnByTheTextRenderer) {
  ASSERT_TRUE(sprite_.SetText("abc", nullptr, 0xFFFFFF, 24, false));
  // At size 24 each byte counts 12 pixels: "abc" gives 12 * 3 + 4 = 40 wide, and 24 + 4 = 28 high.
  EXPECT_EQ(sprite_.GetWidth(), 12 * 3 + 4);
  EXPECT_EQ(sprite_.GetHeight(), 28);
  EXPECT_TRUE(sprite_.IsShown());
  EXPECT_TRUE(sprite_.HasAlpha());
  // No text renderer is set yet, so the picture stays clear.
  EXPECT_EQ(sprite_.GetSurface()->GetBits(0)[0], 0u);

  RecordingTextRenderer text;
  context_.text = &text;
  // The two bytes reach the renderer as given, with the colour unchanged.
  ASSERT_TRUE(sprite_.SetText("\x82\xa0", nullptr, 0x808080, 24, false));
  EXPECT_EQ(text.texts, std::vector<std::string>{"\x82\xa0"});
  EXPECT_EQ(text.colours, std::vector<std::uint32_t>{0x808080});
  EXPECT_EQ(sprite_.GetSurface()->GetBits(0)[0], 0xFFFFFFFFu);
}

TEST_F(CDIBSpriteTest, TextHolderKeepsTheTextAndDrawsNothing) {
  ASSERT_TRUE(sprite_.SetTextDirect("hello", nullptr, 0xFFFFFF, 24, 20, 3, true));
  EXPECT_TRUE(sprite_.IsTextHolder());
  EXPECT_EQ(*sprite_.Text(), "hello");
  EXPECT_EQ(sprite_.CharacterLimit(), 10000);
  EXPECT_EQ(sprite_.Indent(), -1);
  EXPECT_FALSE(sprite_.IsShown());
  // A text holder is hidden and has no picture: Draw still succeeds, leaves the target black, and
  // no point hits it.
  EXPECT_TRUE(sprite_.Draw(0, 0, true, &target_));
  EXPECT_FALSE(sprite_.HitTest(0, 0));
  EXPECT_EQ(At(0, 0), 0u);
}

TEST_F(CDIBSpriteTest, CopyFromSurfaceCutsToBothSurfaces) {
  CDIBitmap source(screenContext_);
  ASSERT_TRUE(source.Create(4, 4, 1, false, false));
  for (int i = 0; i < 16; ++i) source.GetBits(0)[i] = static_cast<std::uint32_t>(100 + i);
  MakeBox(3, 3, Pixels(9, 7), false);
  // Worked: the source holds 100 + i; copying from (1, 2) to (0, 0) with size -1, -1 takes source
  // row 2 columns 1..3 (109..111) and row 3 (113..115); the sprite's third row lies past the
  // source's bottom and keeps its 7s.
  ASSERT_TRUE(sprite_.CopyFromSurface(source, 1, 2, 0, 0, -1, -1));
  const std::uint32_t* own = sprite_.GetSurface()->GetBits(0);
  EXPECT_EQ(Pixels(own, own + 9), (Pixels{109, 110, 111, 113, 114, 115, 7, 7, 7}));
  CDIBitmap empty(screenContext_);
  // A source with no pixels cannot be copied from.
  EXPECT_FALSE(sprite_.CopyFromSurface(empty, 0, 0, 0, 0, -1, -1));
}

TEST_F(CDIBSpriteTest, MultiplyColourAndAdjustHsvChangeFrameZero) {
  MakeBox(2, 1, {Argb(255, 100, 50, 10), Argb(255, 255, 0, 0)}, true);
  // Worked: +100 doubles a channel and -100 clears it, so red 100 becomes 200, blue 10 becomes 0,
  // and green 50 stays.
  ASSERT_TRUE(sprite_.MultiplyColour(100, 0, -100));
  const std::uint32_t* pixels = sprite_.GetSurface()->GetBits(0);
  EXPECT_EQ(pixels[0], Argb(255, 200, 50, 0));
  // A hue turn of 120 makes pure red pure green.
  ASSERT_TRUE(sprite_.AdjustHsv(120, 0, 0));
  EXPECT_EQ(pixels[1], Argb(255, 0, 255, 0));
}

// Five 4 x 4 opaque red petals and two bats of the same picture in a picture archive.
class ParticleTest : public CDIBSpriteTest {
 protected:
  void SetUp() override {
    PsdDocument document;
    document.width = 4;
    document.height = 4;
    // Three planes of 16 bytes: red all 255, green and blue all 0.
    Bytes planes(16, 255);
    planes.resize(48, 0);
    document.merged = RawBlock(planes);
    const Bytes petal = MakePsd(document);
    // The particle modes look these names up in the archive the context points to.
    for (int i = 1; i <= 5; ++i) {
      folder_.Write("in/_Bara" + std::to_string(i) + ".psd",
                    std::string(petal.begin(), petal.end()));
    }
    for (int i = 1; i <= 2; ++i) {
      folder_.Write("in/_BatFly" + std::to_string(i) + ".psd",
                    std::string(petal.begin(), petal.end()));
    }
    ASSERT_EQ(testing::RunTool(folder_, {"arc", "pack", folder_.File("cg.dat"), folder_.File("in"),
                                         "--scramble"}),
              0);
    ASSERT_TRUE(archive_.Open(folder_.File("cg.dat"), true, false));
    // From here the sprite's picture loads go to the archive.
    context_.pictures = &archive_;
  }

  TempFolder folder_;
  CArcFile archive_;
};

TEST_F(ParticleTest, PetalsRiseFromTheBottomCentreInSoftwareToo) {
  BlendForm plain(false);
  ASSERT_TRUE(sprite_.SetParticles(1));
  EXPECT_FALSE(sprite_.IsShown());
  ASSERT_TRUE(sprite_.SetParticles(2));
  EXPECT_TRUE(sprite_.IsShown());
  ASSERT_TRUE(sprite_.Draw(0, 0, true, &target_));
  // After one frame each petal is at x = 400 -+ speed (0.5 .. 2) and just above y = 600 (arc
  // angle 0.5 or 1 degree), so only row 599 shows red, between columns 398 and 405.
  int red = 0;
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      if (At(x, y) == 0) continue;
      ++red;
      EXPECT_EQ(y, 599);
      EXPECT_GE(x, 398);
      EXPECT_LE(x, 405);
      // (255 * 255) >> 8 = 254, which is 0xFE.
      EXPECT_EQ(At(x, y) & 0xFFFFFF, 0xFE0000u);  // red 255 through the alpha blend
    }
  }
  EXPECT_GT(red, 0);
  // Mode 0 ends the particles and hides the sprite again.
  ASSERT_TRUE(sprite_.SetParticles(0));
  EXPECT_EQ(sprite_.GetParticleMode(), 0);
  EXPECT_FALSE(sprite_.IsShown());
}

TEST_F(ParticleTest, BatsFlutterInsideTheirAreaWhenAccelerated) {
  auto renderer = SdlAcceleratedRenderer::CreateOffscreen(800, 600);
  ASSERT_NE(renderer, nullptr);
  context_.accelerated = renderer.get();
  CDIBSprite bats(context_, random_);  // made after the renderer, so its textures go first
  ASSERT_TRUE(bats.SetParticles(10));
  ASSERT_TRUE(bats.SetParticles(11));
  // The scene goes straight to the screen (no target texture), cleared to opaque black, and is
  // read back with a pitch of 800 pixels.
  ASSERT_TRUE(renderer->BeginScene(nullptr, 0xFF000000));
  ASSERT_TRUE(bats.Draw(0, 0, true, nullptr));
  ASSERT_TRUE(renderer->EndScene());
  Pixels frame(800 * 600);
  ASSERT_TRUE(renderer->ReadPixels(nullptr, frame.data(), 800));
  // Three bats start inside 100 <= x < 700, 240 <= y < 440 and move at most about a pixel.
  int red = 0;
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      if ((frame[y * 800 + x] & 0xFFFFFF) == 0) continue;
      ++red;
      EXPECT_EQ(frame[y * 800 + x] & 0xFFFFFF, 0xFF0000u);
      // The start area is widened by a few pixels on each side for one frame's movement and the 4
      // x 4 picture.
      EXPECT_TRUE(x >= 98 && x < 706 && y >= 238 && y < 446) << x << "," << y;
    }
  }
  EXPECT_GT(red, 0);
}

}  // namespace
}  // namespace halcyra

namespace halcyra {
namespace {

TEST(SpriteTableTest, DumpListsTheSpritesThatHoldSomething) {
  GraphicsContext context;
  SpriteTable sprites(context, 7);
  // A table with nothing in it dumps an empty string.
  EXPECT_EQ(sprites.DumpText(), "");
  ASSERT_TRUE(sprites.At(10).CreateBox(4, 3, 1, true, false));
  ASSERT_TRUE(sprites.At(10).SetPosition(-100, 20));
  ASSERT_TRUE(sprites.At(10).Show(true));
  ASSERT_TRUE(sprites.At(31).CreateBox(2, 2, 1, false, false));
  ASSERT_TRUE(sprites.At(31).Show(false));
  const std::string dump = sprites.DumpText();
  EXPECT_NE(dump.find(" 10 "), std::string::npos) << dump;
  EXPECT_NE(dump.find("at -100,20"), std::string::npos) << dump;
  EXPECT_NE(dump.find("shown"), std::string::npos) << dump;
  EXPECT_NE(dump.find(" 31 "), std::string::npos) << dump;
  EXPECT_NE(dump.find("hidden"), std::string::npos) << dump;
  // One line per sprite that holds a picture, shown or hidden: two here.
  EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 2);
}

}  // namespace
}  // namespace halcyra

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/ScreenCopy.h"
#include "config/Settings.h"
#include "graphics/CDIB.h"
#include "graphics/SpriteTable.h"
#include "platform/window/HeadlessPlatform.h"
#include "platform/window/SdlAcceleratedRenderer.h"
#include "tests/graphics/GraphicsFixtures.h"

namespace halcyra {
namespace {

using testing::BlendForm;
using testing::RecordingReporter;
using Pixels = std::vector<std::uint32_t>;

using testing::Argb;

// Channels of the accelerated path may differ from the exact software arithmetic by rounding:
// the renderer divides by 255 where the software blends shift by 8.
constexpr int kAcceleratedTolerance = 2;

class CountingPainter : public ScreenPainter {
 public:
  void PaintScreen() override { ++paints; }
  int paints = 0;
};

// The headless platform with SDL's software renderer standing in for a graphics card.
class AcceleratedHeadless : public HeadlessPlatform {
 public:
  AcceleratedHeadless() : renderer_(SdlAcceleratedRenderer::CreateOffscreen(800, 600)) {}
  AcceleratedRenderer* Accelerated() override { return renderer_.get(); }
  SdlAcceleratedRenderer* Renderer() { return renderer_.get(); }

 private:
  std::unique_ptr<SdlAcceleratedRenderer> renderer_;
};

class CDIBTest : public ::testing::Test {
 protected:
  void Start(bool accelerated) {
    platform_ = std::make_unique<AcceleratedHeadless>();
    ASSERT_NE(platform_->Renderer(), nullptr);
    display_ = std::make_unique<CDIB>();
    display_->SetErrorReporter(&reporter_);
    ASSERT_TRUE(display_->Init(*platform_, painter_, !accelerated));
    ASSERT_EQ(display_->UseDirect3D(), accelerated);
    sprites_ = std::make_unique<SpriteTable>(display_->Context(), 1);
    display_->SetSprites(sprites_.get());
  }

  void TearDown() override {
    sprites_.reset();
    display_.reset();
  }

  // A shown box at (x, y) filled with colour; alpha: drawn through the alpha blends.
  CDIBSprite& Box(int slot, int x, int y, int width, int height, std::uint32_t colour,
                  bool alpha = true) {
    CDIBSprite& sprite = sprites_->At(slot);
    EXPECT_TRUE(sprite.CreateBox(width, height, 1, alpha, false));
    sprite.GetSurface()->Fill(colour, 0);
    sprite.SetPosition(x, y);
    return sprite;
  }

  // Composes one frame (the clock moves on so that none is dropped) and returns it.
  Pixels Frame(bool advance = true) {
    platform_->Sleep(CDIB::kFrameInterval);
    EXPECT_TRUE(display_->DrawFrame(advance, false, true));
    if (!display_->UseDirect3D())
      return Pixels(display_->BackBuffer(), display_->BackBuffer() + 800 * 600);
    Pixels pixels(800 * 600, 0);
    EXPECT_TRUE(platform_->Renderer()->ReadPixels(nullptr, pixels.data(), 800));
    return pixels;
  }

  // The picture the window shows: the software back buffer through the window copy, or the
  // accelerated renderer's frame, which went through the same copy.
  Pixels WindowFrame() {
    Pixels frame = Frame();
    if (display_->UseDirect3D()) return frame;
    Pixels window(800 * 600, 0);
    CopyBackBufferToWindow(frame.data(), display_->GetShakeX(), display_->GetShakeY(),
                           display_->GetZoom(), window.data());
    return window;
  }

  static std::uint32_t At(const Pixels& frame, int x, int y) { return frame[y * 800 + x]; }

  std::unique_ptr<AcceleratedHeadless> platform_;
  CountingPainter painter_;
  RecordingReporter reporter_;
  std::unique_ptr<CDIB> display_;
  std::unique_ptr<SpriteTable> sprites_;
};

// --- One scene through both renderers -----------------------------------------------------

struct Probe {
  const char* what;
  int x;
  int y;
  std::uint32_t expected;  // colour channels, exact in the SIMD software form
};

// Background (40, 80, 120) opaque, 820 wide at -10 so that the pan brings it to 0; slot 5
// half-transparent orange 100 x 100 at (50, 50) moves by pan / 3 = 10; slot 15 opaque red 50 x 50
// at opacity 128 at (300, 300) moves by 30; slot 40 white 20 x 20 at (700, 500) stays.
const Probe kSceneProbes[] = {
    {"background", 5, 5, Argb(0, 40, 80, 120)},
    {"left of the far layer", 59, 50, Argb(0, 40, 80, 120)},
    // (200*128 + 40*127) >> 8 = 119, (100*128 + 80*127) >> 8 = 89, (120*127) >> 8 = 59.
    {"far layer", 60, 50, Argb(0, 119, 89, 59)},
    {"far layer corner", 159, 149, Argb(0, 119, 89, 59)},
    {"right of the far layer", 160, 50, Argb(0, 40, 80, 120)},
    {"left of the near layer", 329, 300, Argb(0, 40, 80, 120)},
    // a' = 127: (255*127 + 40*128) >> 8 = 146, (80*128) >> 8 = 40, (120*128) >> 8 = 60.
    {"near layer", 330, 300, Argb(0, 146, 40, 60)},
    {"overlay", 700, 500, Argb(0, 255, 255, 255)},
    {"overlay end", 720, 500, Argb(0, 40, 80, 120)},
};

class ConformanceTest : public CDIBTest {
 protected:
  void BuildScene() {
    Box(0, -10, 0, 820, 600, Argb(255, 40, 80, 120));
    Box(5, 50, 50, 100, 100, Argb(128, 200, 100, 0));
    Box(15, 300, 300, 50, 50, Argb(255, 255, 0, 0)).SetOpacity(128);
    Box(40, 700, 500, 20, 20, Argb(255, 255, 255, 255));
    display_->SetPan(30);
  }
};

TEST_F(ConformanceTest, SoftwareComposesTheSceneExactly) {
  BlendForm simd(true);
  Start(false);
  BuildScene();
  const Pixels frame = Frame();
  for (const Probe& probe : kSceneProbes) {
    EXPECT_EQ(At(frame, probe.x, probe.y) & 0xFFFFFF, probe.expected) << probe.what;
  }
}

TEST_F(ConformanceTest, AcceleratedComposesTheSameSceneWithinTolerance) {
  Start(true);
  BuildScene();
  const Pixels frame = Frame();
  for (const Probe& probe : kSceneProbes) {
    const std::uint32_t got = At(frame, probe.x, probe.y);
    for (int shift : {0, 8, 16}) {
      const int expected = static_cast<int>((probe.expected >> shift) & 0xFF);
      const int actual = static_cast<int>((got >> shift) & 0xFF);
      EXPECT_LE(std::abs(actual - expected), kAcceleratedTolerance)
          << probe.what << " channel " << shift << " got " << actual;
    }
  }
  EXPECT_TRUE(reporter_.boxes.empty());
}

TEST_F(CDIBTest, NegativePanMovesTheFarLayersByAThirdTowardsZero) {
  BlendForm simd(true);
  Start(false);
  Box(3, 100, 0, 1, 1, Argb(255, 1, 2, 3), false);
  Box(20, 100, 1, 1, 1, Argb(255, 4, 5, 6), false);
  display_->SetPan(-31);
  const Pixels frame = Frame();
  EXPECT_EQ(At(frame, 90, 0), Argb(255, 1, 2, 3));  // -31 / 3 = -10
  EXPECT_EQ(At(frame, 69, 1), Argb(255, 4, 5, 6));
}

// Both renderers shake alike: the scene layers are drawn moved by the shake and the whole frame
// is then copied to the window moved by it again (the vertical shake winning), so scene layers
// move twice the shake and the rest once.
TEST_F(CDIBTest, ShakeMovesTheSceneTwiceAndTheRestOnceInBothRenderers) {
  for (bool accelerated : {false, true}) {
    BlendForm simd(true);
    Start(accelerated);
    Box(10, 100, 100, 1, 1, Argb(255, 9, 9, 9));
    Box(30, 200, 100, 1, 1, Argb(255, 7, 7, 7));
    display_->SetShakeX(5);
    display_->SetShakeY(-3);
    const Pixels frame = WindowFrame();
    EXPECT_EQ(At(frame, 105, 94) & 0xFFFFFF, 0x090909u) << accelerated;
    EXPECT_EQ(At(frame, 200, 97) & 0xFFFFFF, 0x070707u) << accelerated;
    EXPECT_EQ(At(frame, 400, 599) & 0xFFFFFF, 0u) << accelerated;  // uncovered: black
    TearDown();
  }
}

TEST_F(CDIBTest, LetterboxBarsCoverTheSceneButNotTheOverlays) {
  BlendForm simd(true);
  Start(false);
  Box(0, 0, 0, 800, 600, Argb(255, 50, 50, 50));
  Box(100, 0, 0, 4, 4, Argb(255, 200, 200, 200));
  display_->SetSceneTone({.topMaskUnits = 5, .bottomMaskStartUnits = 70});
  Pixels frame = Frame();
  EXPECT_EQ(At(frame, 10, 0), 0u);
  EXPECT_EQ(At(frame, 10, 39), 0u);
  EXPECT_EQ(At(frame, 10, 40) & 0xFFFFFF, 0x323232u);
  EXPECT_EQ(At(frame, 10, 559) & 0xFFFFFF, 0x323232u);
  EXPECT_EQ(At(frame, 10, 560), 0u);
  EXPECT_EQ(At(frame, 799, 599), 0u);
  EXPECT_EQ(At(frame, 0, 0) & 0xFFFFFF, 0xC8C8C8u);

  display_->SetSceneTone({.topMaskUnits = 0, .bottomMaskStartUnits = 10});
  frame = Frame();
  EXPECT_EQ(At(frame, 10, 0) & 0xFFFFFF, 0x323232u);
  EXPECT_EQ(At(frame, 10, 599) & 0xFFFFFF, 0x323232u);

  // Bars past the screen's edges stop there.
  display_->SetSceneTone({.topMaskUnits = 1000, .bottomMaskStartUnits = -3});
  frame = Frame();
  EXPECT_EQ(At(frame, 10, 599), 0u);
  EXPECT_EQ(At(frame, 0, 0) & 0xFFFFFF, 0xC8C8C8u);
}

TEST_F(CDIBTest, DarkeningNeedsSimdAndSparesTheOverlays) {
  struct Case {
    const char* label;
    bool simd;
    int darkness;
    int brightness;
    std::uint32_t scene;  // background (40, 80, 120) after the darkening steps
  };
  const Case cases[] = {
      // 2 x -50 = -100: f = 155; (40*155) >> 8 = 24, (80*155) >> 8 = 48, (120*155) >> 8 = 72.
      {"brightness", true, 0, -50, Argb(254, 24, 48, 72)},
      // Darkness 10 darkens: f = 245; (40*245) >> 8 = 38, (80*245) >> 8 = 76, (120*245) >> 8 = 114.
      {"darkness", true, 10, 0, Argb(254, 38, 76, 114)},
      {"no simd", false, 10, -50, Argb(0, 39, 79, 119)},  // plain blend, no darkening
  };
  for (const Case& c : cases) {
    BlendForm form(c.simd);
    Start(false);
    Box(0, 0, 0, 800, 600, Argb(255, 40, 80, 120));
    Box(29, 0, 0, 1, 1, Argb(255, 40, 80, 120), false);
    display_->SetSceneTone({.darkness = c.darkness, .brightness = c.brightness});
    const Pixels frame = Frame();
    EXPECT_EQ(At(frame, 5, 5), c.scene) << c.label;
    EXPECT_EQ(At(frame, 0, 0), Argb(255, 40, 80, 120)) << c.label;
    TearDown();
  }
}

TEST_F(CDIBTest, FramesCloserThanTheIntervalAreDroppedOrWaitedFor) {
  Start(false);
  EXPECT_TRUE(display_->DrawFrame(true, false, false));
  EXPECT_EQ(painter_.paints, 1);
  EXPECT_TRUE(display_->DrawFrame(true, false, false));
  EXPECT_EQ(painter_.paints, 1);
  platform_->Sleep(5);
  EXPECT_TRUE(display_->DrawFrame(true, true, false));
  EXPECT_EQ(painter_.paints, 2);
  EXPECT_EQ(platform_->TotalSleep(), 17u);
  platform_->Sleep(17);
  EXPECT_TRUE(display_->DrawFrame(true, false, true));
  EXPECT_EQ(painter_.paints, 2);  // composed, not presented
}

TEST_F(CDIBTest, SuspendedDeviceNeitherComposesNorPresents) {
  Start(false);
  Box(40, 0, 0, 1, 1, Argb(255, 1, 1, 1));
  display_->Suspend(true);
  platform_->Sleep(17);
  EXPECT_TRUE(display_->DrawFrame(true, true, false));
  EXPECT_EQ(painter_.paints, 0);
  EXPECT_EQ(display_->BackBuffer()[0], 0u);
}

// Both renderers zoom alike: zoom 128 cuts half of each side away around the centre, so the
// scene point (300, 300) lands at (2 * (300 - 200), 2 * (300 - 150)) = (200, 300), two pixels
// wide for each scene pixel; the overlays are zoomed with the rest.
TEST_F(CDIBTest, ZoomStretchesTheSameCentreInBothRenderers) {
  for (bool accelerated : {false, true}) {
    Start(accelerated);
    EXPECT_TRUE(display_->SetZoom(300));
    EXPECT_EQ(display_->GetZoom(), 255);
    display_->SetZoom(-4);
    EXPECT_EQ(display_->GetZoom(), 0);
    Box(0, 0, 0, 800, 600, Argb(255, 40, 80, 120));
    Box(5, 300, 300, 2, 2, Argb(255, 250, 0, 0));
    Box(40, 350, 200, 2, 2, Argb(255, 0, 250, 0));
    display_->SetZoom(128);
    const Pixels frame = WindowFrame();
    EXPECT_EQ(At(frame, 201, 301) & 0xFFFFFF, 0xFA0000u) << accelerated;
    EXPECT_EQ(At(frame, 197, 301) & 0xFFFFFF, 0x285078u) << accelerated;
    EXPECT_EQ(At(frame, 301, 101) & 0xFFFFFF, 0x00FA00u) << accelerated;
    EXPECT_EQ(sprites_->At(5).GetScaleX(), 1.0f);  // the zoom is the window's, not the sprites'
    TearDown();
  }
}

// With the default page-mode rate the scene behind the text is darkened to about half: the
// darkness 255 - 128 = 127 turns a grey of 200 into (200 * 128) >> 8 = 100.
TEST_F(CDIBTest, PageModeDarknessHalvesTheSceneInBothRenderers) {
  const int darkness = 255 - Settings::Novel{}.novelRate;
  for (bool accelerated : {false, true}) {
    BlendForm simd(true);
    Start(accelerated);
    Box(0, 0, 0, 800, 600, Argb(255, 200, 200, 200));
    Box(40, 0, 0, 1, 1, Argb(255, 200, 200, 200));
    display_->SetSceneTone({.darkness = darkness});
    const Pixels frame = WindowFrame();
    EXPECT_NEAR(static_cast<int>(At(frame, 5, 5) & 0xFF), 100, accelerated ? 1 : 0);
    EXPECT_EQ(At(frame, 0, 0) & 0xFFFFFF, 0xC8C8C8u) << "the overlays stay bright";
    TearDown();
  }
}

// A scene drawn once through each renderer; every pixel must agree within the tolerance.
class ParityTest : public CDIBTest {
 public:
  using Setup = void (*)(ParityTest&);
  using CDIBTest::display_;
  using CDIBTest::sprites_;

  Pixels Draw(bool accelerated, Setup setup) {
    BlendForm simd(true);
    Start(accelerated);
    // A background with a pattern in every channel, so that moves and samples show.
    CDIBSprite& background = Box(0, 0, 0, 800, 600, 0);
    std::uint32_t* pixels = background.GetSurface()->GetBits(0);
    for (int y = 0; y < 600; ++y) {
      for (int x = 0; x < 800; ++x) {
        pixels[y * 800 + x] = Argb(255, static_cast<std::uint32_t>(x * 255 / 800),
                                   static_cast<std::uint32_t>(y * 255 / 600),
                                   static_cast<std::uint32_t>((x / 8 + y / 8) % 2 * 200));
      }
    }
    background.GetSurface()->Unlock(0);
    setup(*this);
    Pixels frame = WindowFrame();
    TearDown();
    return frame;
  }
  // A 64 x 48 picture with the alpha flag, as loaded pictures have, opaque except a clear band.
  CDIBSprite& Picture(int slot, int x, int y) {
    CDIBSprite& sprite = Box(slot, x, y, 64, 48, 0);
    std::uint32_t* pixels = sprite.GetSurface()->GetBits(0);
    for (int i = 0; i < 64 * 48; ++i) {
      const auto column = static_cast<std::uint32_t>(i % 64);
      const std::uint32_t alpha = column >= 56 ? 0 : 255;
      pixels[i] = Argb(alpha, 255 - 4 * column, 3 * column, static_cast<std::uint32_t>(i / 64 * 5));
    }
    sprite.GetSurface()->Unlock(0);
    return sprite;
  }
};

struct ParityCase {
  const char* what;
  ParityTest::Setup setup;
};

const ParityCase kParityCases[] = {
    {"plain picture", [](ParityTest& t) { t.Picture(12, 100, 100); }},
    {"grey picture", [](ParityTest& t) { t.Picture(12, 100, 100).SetMono(true); }},
    {"mosaic picture", [](ParityTest& t) { t.Picture(12, 101, 99).SetMosaic(100); }},
    {"grey mosaic",
     [](ParityTest& t) {
       t.Picture(12, 100, 100).SetMono(true);
       t.sprites_->At(12).SetMosaic(255);
     }},
    {"mosaic background", [](ParityTest& t) { t.sprites_->At(0).SetMosaic(200); }},
    {"letterbox",
     [](ParityTest& t) {
       t.display_->SetSceneTone({.topMaskUnits = 6, .bottomMaskStartUnits = 68});
     }},
    {"darkness and brightness",
     [](ParityTest& t) { t.display_->SetSceneTone({.darkness = 90, .brightness = -40}); }},
    {"shake", [](ParityTest& t) { t.Picture(40, 300, 300); t.display_->SetShakeY(12); }},
    {"zoom", [](ParityTest& t) { t.Picture(40, 370, 280); t.display_->SetZoom(90); }},
};

TEST_F(ParityTest, BothRenderersDrawTheSameFrame) {
  for (const ParityCase& c : kParityCases) {
    const Pixels software = Draw(false, c.setup);
    const Pixels accelerated = Draw(true, c.setup);
    int differing = 0;
    for (std::size_t i = 0; i < software.size(); ++i) {
      for (int shift : {0, 8, 16}) {
        const int a = static_cast<int>(software[i] >> shift & 0xFF);
        const int b = static_cast<int>(accelerated[i] >> shift & 0xFF);
        if (std::abs(a - b) > kAcceleratedTolerance) {
          ++differing;
          break;
        }
      }
    }
    EXPECT_EQ(differing, 0) << c.what;
  }
}

TEST_F(CDIBTest, AcceleratedSpritesMoveOnlyWhenAdvancingExceptTheDebugSlot) {
  Start(true);
  Box(50, 0, 0, 1, 1, Argb(255, 1, 1, 1)).SetVelocity(65536, 0);
  Box(299, 0, 10, 1, 1, Argb(255, 1, 1, 1)).SetVelocity(65536, 0);
  sprites_->At(50).SetTarget(100, 0);
  sprites_->At(299).SetTarget(100, 10);
  Frame(false);
  EXPECT_EQ(sprites_->At(50).GetX(), 0);
  EXPECT_EQ(sprites_->At(299).GetX(), 1);
  Frame(true);
  EXPECT_EQ(sprites_->At(50).GetX(), 1);
  EXPECT_EQ(sprites_->At(299).GetX(), 2);
}

TEST_F(CDIBTest, WrapTilesAScrollingPictureInBothRenderers) {
  for (bool accelerated : {false, true}) {
    Start(accelerated);
    CDIBSprite& strip = Box(0, -100, 0, 100, 1, 0, false);
    std::uint32_t* pixels = strip.GetSurface()->GetBits(0);
    for (int x = 0; x < 100; ++x) pixels[x] = Argb(255, 0, 0, static_cast<std::uint32_t>(x));
    strip.GetSurface()->Unlock(0);
    strip.SetWrap(true);
    strip.SetVelocity(-65536, 0);
    // -100 moves to -101, whose right edge is left of 0: it wraps to -1 and is drawn twice.
    const Pixels frame = Frame();
    EXPECT_EQ(strip.GetX(), -1) << accelerated;
    EXPECT_EQ(At(frame, 0, 0) & 0xFF, 1u) << accelerated;
    EXPECT_EQ(At(frame, 98, 0) & 0xFF, 99u) << accelerated;
    EXPECT_EQ(At(frame, 99, 0) & 0xFF, 0u) << accelerated;
    EXPECT_EQ(At(frame, 198, 0) & 0xFF, 99u) << accelerated;
    EXPECT_EQ(At(frame, 199, 0) & 0xFFFFFF, 0u) << accelerated;
    TearDown();
  }
}

// A moving picture whose target lies far along its way (as a scrolling picture's does) keeps
// moving in both renderers, wrapping or not.
TEST_F(CDIBTest, AMovingPictureKeepsMovingInBothRenderers) {
  for (bool accelerated : {false, true}) {
    for (bool wrap : {false, true}) {
      Start(accelerated);
      CDIBSprite& strip = Box(2, -100, 0, 1000, 10, Argb(255, 9, 9, 9), false);
      strip.SetWrap(wrap);
      strip.SetVelocity(3 * 65536 / 2, 0);
      strip.SetTarget(INT16_MAX, 0);
      for (int frame = 0; frame < 4; ++frame) Frame();
      EXPECT_EQ(strip.GetX(), -94) << accelerated << wrap;
      EXPECT_EQ(strip.GetVelocityX(), 3 * 65536 / 2) << accelerated << wrap;
      TearDown();
    }
  }
}

TEST_F(CDIBTest, AcceleratedRotationTurnsAboutTheChosenCentre) {
  Start(true);
  CDIBSprite& bar = Box(40, 100, 100, 4, 2, 0, true);
  std::uint32_t* pixels = bar.GetSurface()->GetBits(0);
  for (int i = 0; i < 8; ++i) pixels[i] = (i % 4) < 2 ? Argb(255, 255, 0, 0) : Argb(255, 0, 255, 0);
  bar.GetSurface()->Unlock(0);
  bar.SetRotationCentre(CDIBSprite::kRotateAboutCentre);
  bar.SetAngle(180.0f);
  const Pixels frame = Frame();
  EXPECT_EQ(At(frame, 100, 100) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(At(frame, 103, 101) & 0xFFFFFF, 0xFF0000u);
}

TEST_F(CDIBTest, CaptureSceneCopiesTheSceneIntoTheRenderTarget) {
  Start(true);
  Box(0, 0, 0, 800, 600, Argb(255, 40, 80, 120));
  Box(29, 10, 0, 2, 2, Argb(255, 200, 0, 0));
  Box(30, 20, 0, 2, 2, Argb(255, 0, 200, 0));  // not part of the capture
  CDIBSprite& capture = sprites_->At(SpriteTable::kCaptureSlot);
  ASSERT_TRUE(capture.CreateBox(800, 600, 1, true, true));
  ASSERT_TRUE(capture.CaptureScene(*sprites_));
  int pitch = 0;
  std::uint32_t* pixels = nullptr;
  ASSERT_TRUE(capture.GetSurface()->Lock(0, pitch, pixels));
  EXPECT_EQ(pixels[5] & 0xFFFFFF, 0x285078u);
  EXPECT_EQ(pixels[10] & 0xFFFFFF, 0xC80000u);
  EXPECT_EQ(pixels[20] & 0xFFFFFF, 0x285078u);
}

TEST_F(CDIBTest, SoftwareCaptureIsRefused) {
  Start(false);
  CDIBSprite& capture = sprites_->At(SpriteTable::kCaptureSlot);
  ASSERT_TRUE(capture.CreateBox(800, 600, 1, true, true));
  EXPECT_FALSE(capture.CaptureScene(*sprites_));
}

}  // namespace
}  // namespace halcyra

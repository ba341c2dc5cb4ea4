// The accelerated display draws a changed frame again only inside the rectangles that changed,
// keeping the rest of the last scene: each case checks that the areas drawn stay small and that
// the frame shown equals the same scene drawn whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphics/CDIB.h"
#include "graphics/SpriteTable.h"
#include "platform/window/HeadlessPlatform.h"
#include "platform/window/SdlAcceleratedRenderer.h"
#include "tests/graphics/GraphicsFixtures.h"
#include "tests/support/NullPainter.h"

namespace halcyra {
namespace {

using testing::Argb;
using testing::NullPainter;
using testing::RecordingReporter;
using Pixels = std::vector<std::uint32_t>;

constexpr ScreenRect kWholeScreen{0, 0, CDIB::kWidth, CDIB::kHeight};

// SDL's software renderer standing in for a graphics card, noting the area of every scene drawn
// into a texture (the whole screen for a scene begun whole).
class AreaRecordingRenderer : public AcceleratedRenderer {
 public:
  AreaRecordingRenderer() : inner_(SdlAcceleratedRenderer::CreateOffscreen(800, 600)) {}
  bool IsReady() const { return inner_ != nullptr; }

  int ScreenWidth() const override { return inner_->ScreenWidth(); }
  int ScreenHeight() const override { return inner_->ScreenHeight(); }
  std::unique_ptr<AcceleratedTexture> CreateTexture(int width, int height,
                                                    bool renderTarget) override {
    return inner_->CreateTexture(width, height, renderTarget);
  }
  const std::string& LastError() const override { return inner_->LastError(); }
  bool BeginScene(AcceleratedTexture* target, std::uint32_t clearColour) override {
    if (target != nullptr) areas.push_back(kWholeScreen);
    return inner_->BeginScene(target, clearColour);
  }
  bool BeginSceneArea(AcceleratedTexture* target, std::uint32_t clearColour,
                      const ScreenRect& area) override {
    areas.push_back(area);
    return inner_->BeginSceneArea(target, clearColour, area);
  }
  bool DrawQuad(AcceleratedTexture& texture, const QuadPlacement& placement) override {
    return inner_->DrawQuad(texture, placement);
  }
  bool EndScene() override { return inner_->EndScene(); }
  bool Present() override { return inner_->Present(); }
  bool ReadPixels(AcceleratedTexture* source, std::uint32_t* pixels, int pitch) override {
    return inner_->ReadPixels(source, pixels, pitch);
  }

  long long DrawnArea() const {
    long long total = 0;
    for (const ScreenRect& area : areas) total += area.Area();
    return total;
  }

  std::vector<ScreenRect> areas;

 private:
  std::unique_ptr<SdlAcceleratedRenderer> inner_;
};

class RecordingHeadless : public HeadlessPlatform {
 public:
  AcceleratedRenderer* Accelerated() override { return &renderer; }
  AreaRecordingRenderer renderer;
};

// Background and a few sprites; change() then alters the scene between two frames.
struct AreaCase {
  const char* name;
  std::function<void(SpriteTable&, CDIB&)> change;
  long long mostDrawn;  // pixels the changed frame may draw at most
};

class AcceleratedSceneAreaTest : public ::testing::TestWithParam<AreaCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform_.renderer.IsReady());
    display_.SetErrorReporter(&reporter_);
    ASSERT_TRUE(display_.Init(platform_, painter_, false));
    ASSERT_TRUE(display_.UseDirect3D());
    sprites_ = std::make_unique<SpriteTable>(display_.Context(), 1);
    display_.SetSprites(sprites_.get());
    Box(0, 0, 0, 800, 600, Argb(255, 40, 80, 120), false);
    Box(12, 100, 100, 60, 40, Argb(160, 200, 30, 10), true);
    Box(40, 500, 400, 30, 30, Argb(255, 250, 250, 250), false).SetOpacity(200);
  }

  void TearDown() override {
    sprites_.reset();
    display_.Release();
  }

  CDIBSprite& Box(int slot, int x, int y, int width, int height, std::uint32_t colour,
                  bool alpha) {
    CDIBSprite& sprite = sprites_->At(slot);
    EXPECT_TRUE(sprite.CreateBox(width, height, 1, alpha, false));
    sprite.GetSurface()->Fill(colour, 0);
    sprite.SetPosition(x, y);
    return sprite;
  }

  // Draws one frame without moving the sprites and returns what the window shows.
  Pixels Frame() {
    platform_.Sleep(CDIB::kFrameInterval);
    EXPECT_TRUE(display_.DrawFrame(false, false, false));
    Pixels pixels(800 * 600, 0);
    EXPECT_TRUE(platform_.renderer.ReadPixels(nullptr, pixels.data(), 800));
    return pixels;
  }

  static int CountDiffering(const Pixels& a, const Pixels& b) {
    int differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i] ? 1 : 0;
    return differing;
  }

  RecordingHeadless platform_;
  NullPainter painter_;
  RecordingReporter reporter_;
  CDIB display_;
  std::unique_ptr<SpriteTable> sprites_;
};

TEST_P(AcceleratedSceneAreaTest, DrawsOnlyTheChangedAreaAndShowsTheWholeScenesPixels) {
  const AreaCase& area = GetParam();
  Frame();
  ASSERT_EQ(platform_.renderer.areas.size(), 1u);
  EXPECT_EQ(platform_.renderer.areas[0], kWholeScreen);

  area.change(*sprites_, display_);
  platform_.renderer.areas.clear();
  const Pixels changed = Frame();
  ASSERT_FALSE(platform_.renderer.areas.empty());
  EXPECT_LE(platform_.renderer.DrawnArea(), area.mostDrawn);

  display_.ExposeWindow();
  platform_.renderer.areas.clear();
  const Pixels whole = Frame();
  ASSERT_EQ(platform_.renderer.areas.size(), 1u);
  EXPECT_EQ(platform_.renderer.areas[0], kWholeScreen);
  EXPECT_EQ(CountDiffering(changed, whole), 0);
}

const AreaCase kAreaCases[] = {
    {"SpriteMoved",
     [](SpriteTable& sprites, CDIB&) { sprites.At(12).SetPosition(130, 110); },
     2 * 60 * 40},
    {"PixelsWrittenInAPicture",
     [](SpriteTable& sprites, CDIB&) {
       CDIBitmap& picture = *sprites.At(40).GetSurface();
       std::uint32_t* pixels = picture.GetBits(0);
       for (int x = 3; x < 9; ++x) pixels[5 * 30 + x] = Argb(255, 0, 0, 0);
       picture.UnlockArea(0, ScreenRect{3, 5, 6, 1});
     },
     6},
    {"SpriteGone", [](SpriteTable& sprites, CDIB&) { sprites.At(40).Release(); }, 30 * 30},
    {"NewSpriteAtTheEdge",
     [](SpriteTable& sprites, CDIB&) {
       CDIBSprite& sprite = sprites.At(20);
       EXPECT_TRUE(sprite.CreateBox(50, 50, 1, false, false));
       sprite.GetSurface()->Fill(Argb(255, 0, 255, 0), 0);
       sprite.SetPosition(770, -20);
     },
     30 * 30},
    {"OpacityOfAnOverlay",
     [](SpriteTable& sprites, CDIB&) { sprites.At(40).SetOpacity(90); },
     30 * 30},
};

INSTANTIATE_TEST_SUITE_P(Changes, AcceleratedSceneAreaTest, ::testing::ValuesIn(kAreaCases),
                         [](const ::testing::TestParamInfo<AreaCase>& info) {
                           return std::string(info.param.name);
                         });

// With the letterbox and a darkening laid over the scene, a moved sprite is drawn again under
// both inside its area alone, and the frame equals the scene drawn whole.
TEST_F(AcceleratedSceneAreaTest, LetterboxAndDarkeningAreLaidInsideTheArea) {
  SceneTone tone;
  tone.topMaskUnits = 4;
  tone.bottomMaskStartUnits = 70;
  tone.darkness = 100;
  display_.SetSceneTone(tone);
  Frame();
  sprites_->At(12).SetPosition(100, 10);
  platform_.renderer.areas.clear();
  const Pixels changed = Frame();
  EXPECT_LE(platform_.renderer.DrawnArea(), 2 * 60 * 130);
  display_.ExposeWindow();
  const Pixels whole = Frame();
  EXPECT_EQ(CountDiffering(changed, whole), 0);
}

// A scaled sprite anywhere on the screen makes every changed frame whole.
TEST_F(AcceleratedSceneAreaTest, AScaledSpriteShownMakesAChangedFrameWhole) {
  sprites_->At(30).CreateBox(10, 10, 1, false, false);
  sprites_->At(30).GetSurface()->Fill(Argb(255, 1, 2, 3), 0);
  sprites_->At(30).SetScale(2.0f, 2.0f);
  Frame();
  sprites_->At(12).SetPosition(101, 100);
  platform_.renderer.areas.clear();
  Frame();
  ASSERT_EQ(platform_.renderer.areas.size(), 1u);
  EXPECT_EQ(platform_.renderer.areas[0], kWholeScreen);
}

// Frames that change nothing draw no scene at all.
TEST_F(AcceleratedSceneAreaTest, AnUnchangedFrameDrawsNoScene) {
  Frame();
  platform_.renderer.areas.clear();
  Frame();
  Frame();
  EXPECT_TRUE(platform_.renderer.areas.empty());
}

}  // namespace
}  // namespace halcyra

// The compositor redraws only what changed: over long random runs of sprite, surface and screen
// operations, the frames it composes that way (and the window image built from the areas it
// reports) must equal frames composed whole every time.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "app/ScreenCopy.h"
#include "graphics/CDIB.h"
#include "graphics/SpriteTable.h"
#include "platform/window/HeadlessPlatform.h"
#include "tests/graphics/GraphicsFixtures.h"
#include "tests/support/NullPainter.h"

namespace halcyra {
namespace {

using testing::Argb;
using testing::NullPainter;
using testing::RecordingReporter;

// One display with its sprites on a headless clock.
struct World {
  World() {
    display.SetErrorReporter(&reporter);
    EXPECT_TRUE(display.Init(platform, painter, true));
    sprites = std::make_unique<SpriteTable>(display.Context(), 7);
    display.SetSprites(sprites.get());
  }
  ~World() {
    sprites.reset();
    display.Release();
  }
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  HeadlessPlatform platform;
  NullPainter painter;
  RecordingReporter reporter;
  CDIB display;
  std::unique_ptr<SpriteTable> sprites;
};

// The slots the runs use: far and near scene layers, overlays, and the frame-rate slot.
constexpr int kSlots[] = {0, 3, 9, 12, 20, 28, 29, 33, 40, 120, 250, 299};

// Draws random operations and applies each to both worlds alike.
class RandomScene {
 public:
  explicit RandomScene(std::uint32_t seed) : random_(seed) {}

  void Step(World& dirty, World& whole) {
    const int operations = Pick(1, 3);
    for (int i = 0; i < operations; ++i) {
      const std::uint32_t seed = static_cast<std::uint32_t>(random_());
      Apply(dirty, seed);
      Apply(whole, seed);
    }
  }

 private:
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  // Every choice comes from seed, so both worlds receive the same operation.
  static void Apply(World& world, std::uint32_t seed) {
    std::mt19937 draw(seed);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(draw); };
    const int slot = kSlots[pick(0, static_cast<int>(std::size(kSlots)) - 1)];
    CDIBSprite& sprite = world.sprites->At(slot);
    switch (pick(0, 17)) {
      case 0:
      case 1: MakeBox(sprite, draw); break;
      case 2: sprite.SetPosition(pick(-150, 850), pick(-150, 650)); break;
      case 3:
        sprite.SetVelocity(pick(-5, 5) * 65536, pick(-5, 5) * 65536);
        sprite.SetTarget(static_cast<std::int16_t>(pick(-100, 900)),
                         static_cast<std::int16_t>(pick(-100, 700)));
        break;
      case 4: sprite.SetOpacity(pick(0, 255)); break;
      case 5: sprite.SetBrightness(pick(0, 255)); break;
      case 6: sprite.SetOpacityStep(pick(-20, 20)); break;
      case 7: sprite.Show(pick(0, 3) != 0); break;
      case 8: sprite.Release(); break;
      case 9: sprite.SetMono(pick(0, 1) == 1); break;
      case 10: sprite.SetMosaic(pick(0, 1) == 1 ? pick(16, 80) : 0); break;
      case 11: sprite.SetScale(pick(0, 1) == 1 ? 1.0f : 0.5f * static_cast<float>(pick(1, 4)),
                               1.0f); break;
      case 12: WritePart(sprite, draw); break;
      case 13: world.sprites->Swap(slot, kSlots[pick(0, static_cast<int>(std::size(kSlots)) - 1)]);
        break;
      case 14: world.display.SetPan(pick(-60, 60)); break;
      case 15: world.display.SetShakeX(pick(0, 2) == 0 ? pick(-8, 8) : 0);
        world.display.SetShakeY(pick(0, 2) == 0 ? pick(-8, 8) : 0); break;
      case 16: {
        SceneTone tone;
        tone.topMaskUnits = pick(0, 1) * pick(1, 10);
        tone.bottomMaskStartUnits = pick(60, 75);
        tone.darkness = pick(0, 1) * pick(1, 255);
        tone.brightness = pick(0, 1) * pick(-128, 127);
        world.display.SetSceneTone(tone);
        break;
      }
      default: sprite.SetFreeOffScreen(pick(0, 1) == 1); break;
    }
  }

  // A box of one to three frames, each its own colour, animating through them.
  static void MakeBox(CDIBSprite& sprite, std::mt19937& draw) {
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(draw); };
    const int frames = pick(1, 3);
    const bool alpha = pick(0, 1) == 1;
    ASSERT_TRUE(sprite.CreateBox(pick(1, 300), pick(1, 200), frames, alpha, false));
    for (int frame = 0; frame < frames; ++frame) {
      int pitch = 0;
      std::uint32_t* pixels = nullptr;
      ASSERT_TRUE(sprite.GetSurface()->Lock(frame, pitch, pixels));
      const std::uint32_t colour = Argb(static_cast<std::uint32_t>(pick(0, 255)),
                                        static_cast<std::uint32_t>(pick(0, 255)),
                                        static_cast<std::uint32_t>(pick(0, 255)),
                                        static_cast<std::uint32_t>(pick(0, 255)));
      std::fill_n(pixels, pitch * sprite.GetHeight(), colour);
      sprite.GetSurface()->Unlock(frame);
    }
    sprite.SetPosition(pick(-100, 800), pick(-100, 600));
    sprite.SetInterval(pick(1, 4));
  }

  // Writes a rectangle of frame 0 and marks just that rectangle, as the text renderer does.
  static void WritePart(CDIBSprite& sprite, std::mt19937& draw) {
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(draw); };
    CDIBitmap* surface = sprite.GetSurface();
    if (surface == nullptr) return;
    const ScreenRect part{pick(0, surface->GetWidth() - 1), pick(0, surface->GetHeight() - 1),
                          pick(1, 40), pick(1, 40)};
    const ScreenRect cut = part.CutTo(ScreenRect{0, 0, surface->GetWidth(), surface->GetHeight()});
    int pitch = 0;
    std::uint32_t* pixels = nullptr;
    ASSERT_TRUE(surface->Lock(0, pitch, pixels));
    const std::uint32_t colour = Argb(static_cast<std::uint32_t>(pick(0, 255)), 250, 10,
                                      static_cast<std::uint32_t>(pick(0, 255)));
    for (int y = cut.top; y < cut.Bottom(); ++y) {
      std::fill_n(pixels + y * pitch + cut.left, cut.width, colour);
    }
    surface->UnlockArea(0, part);
  }

  std::mt19937 random_;
};

std::vector<std::uint32_t> Frame(World& world, bool whole) {
  world.platform.Sleep(CDIB::kFrameInterval);
  // Taking the back buffer to write makes the frame composed whole.
  if (whole) world.display.BackBufferSurface();
  EXPECT_TRUE(world.display.DrawFrame(true, false, true));
  const std::uint32_t* pixels = std::as_const(world.display).BackBuffer();
  return std::vector<std::uint32_t>(pixels, pixels + CDIB::kWidth * CDIB::kHeight);
}

// The window image kept up to date from the areas the display reports, as the main window does.
void ShowChanges(World& world, std::vector<std::uint32_t>& window) {
  const DirtyRegion area = world.display.UnshownArea();
  const std::uint32_t* pixels = std::as_const(world.display).BackBuffer();
  if (area.IsWhole()) {
    CopyBackBufferToWindow(pixels, world.display.GetShakeX(), world.display.GetShakeY(),
                           world.display.GetZoom(), window.data());
  } else {
    CopyBackBufferAreas(pixels, area.Rects(), window.data());
  }
  world.display.MarkShown();
}

// Index of the first differing pixel, or -1.
long FirstDifference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return static_cast<long>(i);
  }
  return -1;
}

class DirtyComposeTest : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(DirtyComposeTest, ComposingTheChangesEqualsComposingWhole) {
  World dirty;
  World whole;
  RandomScene scene(GetParam());
  std::vector<std::uint32_t> window(CDIB::kWidth * CDIB::kHeight, 0);
  std::vector<std::uint32_t> wholeWindow(CDIB::kWidth * CDIB::kHeight, 0);
  for (int frame = 0; frame < 300; ++frame) {
    // Some frames change nothing, so that unchanged frames are composed too.
    if (frame % 3 != 2) scene.Step(dirty, whole);
    const auto composed = Frame(dirty, false);
    const auto expected = Frame(whole, true);
    const long at = FirstDifference(composed, expected);
    ASSERT_EQ(at, -1) << "frame " << frame << " differs at (" << at % CDIB::kWidth << ", "
                      << at / CDIB::kWidth << ")";
    ShowChanges(dirty, window);
    CopyBackBufferToWindow(expected.data(), whole.display.GetShakeX(),
                           whole.display.GetShakeY(), whole.display.GetZoom(), wholeWindow.data());
    const long windowAt = FirstDifference(window, wholeWindow);
    ASSERT_EQ(windowAt, -1) << "window of frame " << frame << " differs at ("
                            << windowAt % CDIB::kWidth << ", " << windowAt / CDIB::kWidth << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, DirtyComposeTest, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

// A frame that changes nothing composes nothing, and a typed glyph's box is all that changes.
TEST(DirtyComposeAreaTest, AnUnchangedFrameComposesNothingAndAPartialWriteOnlyItsBox) {
  World world;
  CDIBSprite& page = world.sprites->At(33);
  ASSERT_TRUE(page.CreateBox(600, 150, 1, false, false));
  page.SetPosition(100, 400);
  Frame(world, false);
  world.display.MarkShown();
  Frame(world, false);
  EXPECT_TRUE(world.display.UnshownArea().IsEmpty());
  int pitch = 0;
  std::uint32_t* pixels = nullptr;
  ASSERT_TRUE(page.GetSurface()->Lock(0, pitch, pixels));
  pixels[10 * pitch + 20] = Argb(255, 255, 255, 255);
  page.GetSurface()->UnlockArea(0, ScreenRect{20, 10, 24, 24});
  Frame(world, false);
  const DirtyRegion area = world.display.UnshownArea();
  ASSERT_EQ(area.Rects().size(), 1u);
  EXPECT_EQ(area.Rects()[0], (ScreenRect{120, 410, 24, 24}));
}

}  // namespace
}  // namespace halcyra

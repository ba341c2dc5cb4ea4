// Opaque pictures skip the per-pixel alpha of the SIMD blends: laid alone or as the bottom of a
// scene (a cross-fade in one pass, without clearing), they must give exactly the pixels of the
// general alpha blends for every opacity.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "graphics/CDIB.h"
#include "graphics/PixelOps.h"
#include "graphics/SpriteTable.h"
#include "platform/window/HeadlessPlatform.h"
#include "tests/graphics/GraphicsFixtures.h"
#include "tests/support/NullPainter.h"

namespace halcyra {
namespace {

using testing::BlendForm;
using testing::NullPainter;
using testing::RecordingReporter;
using Pixels = std::vector<std::uint32_t>;

// Widths with pixels left over after the 4-pixel steps.
constexpr int kWidth = 13;
constexpr int kHeight = 3;
constexpr int kOpacities[] = {0, 1, 2, 3, 64, 127, 128, 129, 200, 253, 254, 255};

Pixels RandomPixels(std::uint32_t seed, std::uint32_t alphaBits) {
  std::mt19937 random(seed);
  Pixels pixels(kWidth * kHeight);
  for (std::uint32_t& pixel : pixels) pixel = (random() & 0x00FFFFFFu) | alphaBits;
  return pixels;
}

// What the alpha blends draw for a picture over dst at opacity.
void GeneralBlend(Pixels& dst, const Pixels& picture, int opacity) {
  if (opacity == 0) return;
  if (opacity == 255) {
    AlphaBlendSimd(dst.data(), kWidth, picture.data(), kWidth, kHeight, kWidth);
  } else {
    AlphaBlendOpacitySimd(dst.data(), kWidth, picture.data(), kWidth, kHeight, kWidth, opacity);
  }
}

TEST(OpaqueLayerTest, OnePictureGivesTheAlphaBlendOfEveryOpacity) {
  const Pixels picture = RandomPixels(1, 0xFF000000u);
  for (const std::uint32_t underAlpha : {0x00000000u, 0x80000000u, 0xFF000000u}) {
    for (int opacity : kOpacities) {
      SCOPED_TRACE(opacity);
      Pixels general = RandomPixels(2, underAlpha);
      Pixels laid = general;
      GeneralBlend(general, picture, opacity);
      LayOpaquePicture(laid.data(), kWidth, OpaqueLayer{picture.data(), kWidth, opacity}, kWidth,
                       kHeight);
      EXPECT_EQ(laid, general);
    }
  }
}

TEST(OpaqueLayerTest, LayersOverBlackGiveTheClearedScreenBlendedInTurn) {
  const Pixels pictures[] = {RandomPixels(3, 0xFF000000u), RandomPixels(4, 0xFF000000u),
                             RandomPixels(5, 0xFF000000u)};
  for (int layers = 1; layers <= 3; ++layers) {
    for (int lower : kOpacities) {
      for (int upper : kOpacities) {
        SCOPED_TRACE(::testing::Message() << layers << " layers, " << lower << " / " << upper);
        const int opacities[] = {lower, upper, 255 - upper};
        std::vector<OpaqueLayer> stack;
        Pixels general(kWidth * kHeight, 0u);
        for (int i = 0; i < layers; ++i) {
          stack.push_back(OpaqueLayer{pictures[i].data(), kWidth, opacities[i]});
          GeneralBlend(general, pictures[i], opacities[i]);
        }
        Pixels laid(kWidth * kHeight, 0xDEADBEEFu);  // what was there before must not matter
        LayOpaquePictures(laid.data(), kWidth, stack, kWidth, kHeight);
        EXPECT_EQ(laid, general);
      }
    }
  }
}

TEST(OpaqueLayerTest, OnlyPicturesWhoseEveryAlphaIsFullAreOpaque) {
  Pixels pixels = RandomPixels(6, 0xFF000000u);
  EXPECT_TRUE(AllOpaque(pixels.data(), pixels.size()));
  pixels.back() &= 0xFEFFFFFFu;
  EXPECT_FALSE(AllOpaque(pixels.data(), pixels.size()));
}

constexpr int kScreenWidth = CDIB::kWidth;
constexpr int kScreenHeight = CDIB::kHeight;

// A picture with a pattern in every channel, as a loaded picture: a 24-bit BMP.
testing::Bytes PatternBmp(int seed) {
  testing::Bytes rows;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      rows.push_back(static_cast<std::uint8_t>(x * 7 + seed));
      rows.push_back(static_cast<std::uint8_t>(y * 5 + x / 3 + seed));
      rows.push_back(static_cast<std::uint8_t>((x ^ y) + 3 * seed));
    }
  }
  return testing::MakeBmp(kScreenWidth, kScreenHeight, 24, 0, {}, rows);
}

// One software screen on a headless clock.
class Screen {
 public:
  Screen() {
    display_.SetErrorReporter(&reporter_);
    EXPECT_TRUE(display_.Init(platform_, painter_, true));
    sprites_ = std::make_unique<SpriteTable>(display_.Context(), 3);
    display_.SetSprites(sprites_.get());
  }
  ~Screen() {
    sprites_.reset();
    display_.Release();
  }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // The BMP loaded into slot, marked opaque at load; or, with general, its pixels written into a
  // picture with the alpha flag that is not known to be opaque, so that it takes the alpha blends.
  CDIBSprite& Place(int slot, const testing::Bytes& bmp, bool general) {
    CDIBSprite& sprite = sprites_->At(slot);
    CDIBitmap loaded(display_.Context());
    EXPECT_TRUE(loaded.LoadBmpData(bmp, "pattern.bmp"));
    EXPECT_TRUE(loaded.IsOpaque());
    EXPECT_TRUE(sprite.CreateBox(kScreenWidth, kScreenHeight, 1, true, false));
    CDIBitmap& picture = *sprite.GetSurface();
    if (general) {
      std::copy_n(loaded.GetBits(0), kScreenWidth * kScreenHeight, picture.GetBits(0));
      picture.Unlock(0);
      EXPECT_FALSE(picture.IsOpaque());
    } else {
      EXPECT_TRUE(picture.LoadBmpData(bmp, "pattern.bmp"));
    }
    return sprite;
  }

  CDIBSprite& At(int slot) { return sprites_->At(slot); }

  Pixels Frame() {
    platform_.Sleep(CDIB::kFrameInterval);
    EXPECT_TRUE(display_.DrawFrame(true, false, true));
    return Pixels(display_.BackBuffer(), display_.BackBuffer() + kScreenWidth * kScreenHeight);
  }

 private:
  HeadlessPlatform platform_;
  NullPainter painter_;
  RecordingReporter reporter_;
  CDIB display_;
  std::unique_ptr<SpriteTable> sprites_;
};

// A scene of a cross-fade: the incoming picture in slot 0 at its opacity, the outgoing one in
// slot 1 at its own, and an opaque standing picture at partial opacity over part of them.
struct FadeStep {
  int incoming;
  int outgoing;
  int standing;
};

constexpr FadeStep kFadeSteps[] = {
    {255, 255, 255}, {255, 0, 128}, {255, 1, 1},   {255, 128, 254}, {255, 247, 0},
    {0, 255, 64},    {8, 247, 200}, {64, 191, 2},  {128, 127, 255}, {200, 55, 100},
    {254, 1, 129},   {1, 254, 3},   {0, 0, 255},   {3, 2, 127},
};

void SetScene(Screen& screen, const FadeStep& step) {
  screen.At(0).SetOpacity(step.incoming);
  screen.At(1).SetOpacity(step.outgoing);
  screen.At(10).SetOpacity(step.standing);
}

TEST(OpaqueLayerTest, AnOpaqueCrossFadeGivesThePixelsOfTheGeneralPath) {
  BlendForm simd(true);
  const testing::Bytes incoming = PatternBmp(1);
  const testing::Bytes outgoing = PatternBmp(90);
  const testing::Bytes standing = PatternBmp(170);
  Screen opaque;
  Screen general;
  for (Screen* screen : {&opaque, &general}) {
    const bool generalPath = screen == &general;
    screen->Place(0, incoming, generalPath);
    screen->Place(1, outgoing, generalPath);
    screen->Place(10, standing, generalPath).SetPosition(300, 200);
  }
  // Every frame anew (the levels change the whole screen), then a frame that changes only the
  // standing picture's area.
  for (const FadeStep& step : kFadeSteps) {
    SCOPED_TRACE(::testing::Message() << step.incoming << " / " << step.outgoing << " / "
                                      << step.standing);
    SetScene(opaque, step);
    SetScene(general, step);
    EXPECT_EQ(opaque.Frame(), general.Frame());
    opaque.At(10).SetOpacity(255 - step.standing);
    general.At(10).SetOpacity(255 - step.standing);
    EXPECT_EQ(opaque.Frame(), general.Frame());
  }
}

}  // namespace
}  // namespace halcyra

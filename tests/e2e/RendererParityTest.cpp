// One game played through both renderers: a scene with a scrolling picture, a grey standing
// sprite, letterbox bars, a screen shake and zoom, a mosaic and a rule wipe, captured every few
// frames by the headless platform, must look the same through the software compositor and the
// accelerated renderer (SDL's software renderer standing in for a graphics card).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/TMainForm.h"
#include "graphics/CDIB.h"
#include "platform/HeadlessPlatform.h"
#include "tests/graphics/GraphicsFixtures.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

using Frame = std::vector<std::uint32_t>;
using Frames = std::map<int, Frame>;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kFrames = 240;
constexpr int kEveryFrames = 4;
// A pixel counts as different when a channel differs by more than this (the renderer divides
// by 255 where the software blends shift by 8, and samples scaled pictures its own way).
constexpr int kChannelTolerance = 8;
// At most this share of a frame's pixels may differ.
constexpr double kDifferingShare = 0.02;

// The scene: background, a cloud band scrolling right in a loop on overlay 1, a standing
// sprite in grey, the letterbox, a shake, a screen zoom out and back, a mosaic of the
// background, then a left-to-right wipe to the second background.
constexpr char kScript[] =
    "N\r\n"
    "bg1_ bg1\r\n"
    "spx_ clouds -1 1.5 0 LOOP\r\n"
    "sp1_ chara\r\n"
    "mono 10 SET\r\n"
    "mask 64 536\r\n"
    "wait 0.3\r\n"
    "shake SHAKE_2\r\n"
    "zoom ZOOM_OUT\r\n"
    "zoom ZOOM_IN\r\n"
    "mosaic 0 MOSAIC_OUT\r\n"
    "ef2 rule bg2\r\n"
    "wait 10\r\n";

using Paint = std::function<std::uint32_t(int x, int y)>;

std::uint32_t Rgb(int red, int green, int blue) {
  return static_cast<std::uint32_t>(red) << 16 | static_cast<std::uint32_t>(green) << 8 |
         static_cast<std::uint32_t>(blue);
}

// A 24-bit BMP whose pixel (x, y) is paint(x, y) (0xRRGGBB).
std::string Picture(int width, int height, const Paint& paint) {
  testing::Bytes data(static_cast<std::size_t>(width) * 3 * height);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = &data[static_cast<std::size_t>(height - 1 - y) * width * 3];
    for (int x = 0; x < width; ++x) {
      const std::uint32_t rgb = paint(x, y);
      row[3 * x] = rgb & 0xFF;
      row[3 * x + 1] = rgb >> 8 & 0xFF;
      row[3 * x + 2] = rgb >> 16 & 0xFF;
    }
  }
  const testing::Bytes bmp = testing::MakeBmp(width, height, 24, 0, {}, data);
  return std::string(bmp.begin(), bmp.end());
}

void WriteGame(testing::TempFolder& folder) {
  const std::string emptyArchive(16, '\0');
  for (const char* archive : {"game/scr.dat", "game/cg.dat", "game/wav.dat"}) {
    folder.Write(archive, emptyArchive);
  }
  folder.Write("game/scr/open.scr", kScript);
  folder.Write("game/cg/bg1.bmp", Picture(kWidth, kHeight, [](int x, int y) {
                 return Rgb(x * 255 / kWidth, y * 255 / kHeight, 128);
               }));
  folder.Write("game/cg/bg2.bmp", Picture(kWidth, kHeight, [](int x, int y) {
                 return Rgb(220, 255 - x * 255 / kWidth, y * 200 / kHeight);
               }));
  folder.Write("game/cg/rule.bmp", Picture(kWidth, kHeight, [](int x, int) {
                 return Rgb(0, x * 255 / kWidth, 0);
               }));
  folder.Write("game/cg/chara.bmp", Picture(200, 400, [](int x, int y) {
                 return Rgb(255, x * 255 / 200, y * 255 / 400);
               }));
  folder.Write("game/cg/clouds.bmp", Picture(kWidth, 120, [](int x, int y) {
                 return (x / 50 + y / 40) % 2 == 0 ? Rgb(250, 250, 250) : Rgb(40, 90, 200);
               }));
}

// Plays the game and keeps every kEveryFrames-th presented frame.
Frames Play(const std::filesystem::path& game, bool accelerated) {
  HeadlessOptions headless;
  headless.frameLimit = kFrames;
  headless.timeLimit = 100000;
  headless.accelerated = accelerated;
  HeadlessPlatform platform(headless);
  Frames frames;
  TMainForm* running = nullptr;
  bool drawnAsAsked = true;
  platform.SetFrameObserver([&](int frame, const std::uint32_t* pixels, int width, int height) {
    if (running != nullptr && running->GetEngine().display != nullptr) {
      drawnAsAsked = drawnAsAsked && running->GetEngine().display->UseDirect3D() == accelerated;
    }
    if (frame % kEveryFrames == 0 && width == kWidth && height == kHeight) {
      frames[frame].assign(pixels, pixels + kWidth * kHeight);
    }
  });
  MainFormOptions form;
  form.forceSoftware = !accelerated;
  form.executablePath = (game / "halcyra").string();
  const std::filesystem::path before = std::filesystem::current_path();
  {
    TMainForm mainForm(platform, form);
    running = &mainForm;
    EXPECT_TRUE(mainForm.Run());
    running = nullptr;
  }
  std::filesystem::current_path(before);
  EXPECT_TRUE(drawnAsAsked) << (accelerated ? "accelerated" : "software");
  EXPECT_TRUE(platform.MessageBoxes().empty());
  return frames;
}

bool Differs(std::uint32_t a, std::uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int channelA = static_cast<int>(a >> shift & 0xFF);
    const int channelB = static_cast<int>(b >> shift & 0xFF);
    if (std::abs(channelA - channelB) > kChannelTolerance) return true;
  }
  return false;
}

int DifferingPixels(const Frame& a, const Frame& b) {
  int count = 0;
  for (std::size_t i = 0; i < a.size(); ++i) count += Differs(a[i], b[i]) ? 1 : 0;
  return count;
}

std::uint32_t At(const Frame& frame, int x, int y) { return frame[y * kWidth + x] & 0xFFFFFF; }

bool IsGrey(std::uint32_t pixel) {
  const int red = static_cast<int>(pixel >> 16 & 0xFF);
  const int green = static_cast<int>(pixel >> 8 & 0xFF);
  const int blue = static_cast<int>(pixel & 0xFF);
  return std::abs(red - green) <= 2 && std::abs(green - blue) <= 2;
}

class RendererParityTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new testing::TempFolder();
    WriteGame(*folder_);
    software_ = new Frames(Play(folder_->Path() / "game", false));
    accelerated_ = new Frames(Play(folder_->Path() / "game", true));
  }
  static void TearDownTestSuite() {
    delete accelerated_;
    delete software_;
    delete folder_;
  }

  static testing::TempFolder* folder_;
  static Frames* software_;
  static Frames* accelerated_;
};

testing::TempFolder* RendererParityTest::folder_ = nullptr;
Frames* RendererParityTest::software_ = nullptr;
Frames* RendererParityTest::accelerated_ = nullptr;

TEST_F(RendererParityTest, BothRenderersShowTheSameFrames) {
  ASSERT_EQ(software_->size(), static_cast<std::size_t>(kFrames / kEveryFrames));
  ASSERT_EQ(accelerated_->size(), software_->size());
  const int allowed = static_cast<int>(kDifferingShare * kWidth * kHeight);
  for (const auto& [number, frame] : *software_) {
    const Frame& other = accelerated_->at(number);
    EXPECT_LE(DifferingPixels(frame, other), allowed) << "frame " << number;
  }
}

// The comparison means something only if the scene does what it says in both renderers.
TEST_F(RendererParityTest, TheSceneShowsItsEffectsInBothRenderers) {
  for (const Frames* frames : {software_, accelerated_}) {
    const Frame& early = frames->at(8);
    // Letterbox: 64 rows at the top and the rows from 536 down are black.
    EXPECT_EQ(At(early, 400, 10), 0u);
    EXPECT_EQ(At(early, 400, 590), 0u);
    // The standing sprite at (0, 0), 200 x 400, is grey; beside it the coloured background.
    EXPECT_TRUE(IsGrey(At(early, 100, 300))) << std::hex << At(early, 100, 300);
    EXPECT_FALSE(IsGrey(At(early, 500, 300)));
    // The clouds scroll: the band changes between two frames while the background does not.
    const Frame& later = frames->at(16);
    EXPECT_NE(std::vector<std::uint32_t>(early.begin() + 70 * kWidth, early.begin() + 71 * kWidth),
              std::vector<std::uint32_t>(later.begin() + 70 * kWidth, later.begin() + 71 * kWidth));
    // At the end the wipe has brought in the second background, red 220 everywhere below the
    // band.
    const Frame& last = frames->rbegin()->second;
    EXPECT_EQ(At(last, 600, 300) >> 16, 220u);
  }
}

}  // namespace
}  // namespace halcyra

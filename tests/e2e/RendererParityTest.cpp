// Games played through both renderers: a scene with a scrolling picture, a grey standing sprite,
// letterbox bars, a screen shake and zoom, a mosaic and a rule wipe, and scenes that turn, mosaic,
// fade and scale a standing sprite with a transparent ground, captured every few frames by the
// headless platform, must look the same through the software compositor and the accelerated
// renderer (SDL's software renderer standing in for a graphics card).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/TMainForm.h"
#include "graphics/CDIB.h"
#include "platform/window/HeadlessPlatform.h"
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
// by 255 where the software blends shift by 8).
constexpr int kChannelTolerance = 8;
// At most this share of a frame's pixels (960) may differ. What the renderers really differ by:
// no pixel at all in these scenes but the turned ones, where up to 471 pixels along the edges of
// the turned bar differ, the two sampling a hair apart there.
constexpr double kDifferingShare = 0.002;

// The first scene: background, a cloud band scrolling right in a loop on overlay 1, a standing
// sprite in grey, the letterbox, a shake, a screen zoom out and back, a mosaic of the
// background, then a left-to-right wipe to the second background.
constexpr char kEffectsScript[] =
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

// The scenes of the standing sprite "bar": a red bar on a transparent ground whose hidden colour
// is blue, so that a ground drawn where it should not be shows.
struct Scene {
  const char* name;
  const char* script;
};

const Scene kScenes[] = {
    {"effects", kEffectsScript},
    // Turned at once about its own centre, then spun once about the screen's centre, then
    // turned back over frames about its bottom centre.
    {"turned",
     "N\r\nbg1_ bg1\r\ndef_sp_center 300\r\nsp1_ bar\r\n"
     "rotate_set 1 30 0 OBJECT_CENTER\r\nwait 0.3\r\n"
     "rotate_set 1 0 0 DISPLAY_CENTER\r\nrotate 1 0 ROTATE_MOVE\r\n"
     "rotate_set 1 -50 40 OBJECT_UNDER\r\nwait 10\r\n"},
    // The sprite at an odd place mosaics out and stays so; then the background at x = -100.
    {"mosaic",
     "N\r\nbg1_ bg1\r\ndef_sp_center 251\r\nsp1_ bar\r\nsp 0 bar MOSAIC_OUT\r\n"
     "wait 0.3\r\nmosaic 0 MOSAIC_OUTIN\r\nwait 10\r\n"},
    // Moving while its brightness rises and its opacity falls, then the reverse.
    {"levels",
     "N\r\nbg1_ bg1\r\ndef_sp_center 300\r\nsp1_ bar\r\n"
     "move_xyset 1 100 50 40 8 -6\r\nmove_xywait 1\r\nwait 0.2\r\n"
     "move_xyset 1 300 0 40 -6 8\r\nwait 10\r\n"},
    // Striped and scaled up over frames, then down, both ways about different anchors.
    {"scaled",
     "N\r\nbg1_ bg1\r\ndef_sp_center 300\r\nsp1_ stripes\r\n"
     "zoom_set 1 1.7 1.3 30 OBJECT_CENTER\r\nzoom_wait 1\r\nzoom2 1 0.6 0.8 30\r\n"
     "wait 10\r\n"},
};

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

// A 32-bit BMP with an alpha channel whose pixel (x, y) is paint(x, y) (0xAARRGGBB).
std::string PictureWithAlpha(int width, int height, const Paint& paint) {
  testing::Bytes data(static_cast<std::size_t>(width) * 4 * height);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = &data[static_cast<std::size_t>(height - 1 - y) * width * 4];
    for (int x = 0; x < width; ++x) {
      const std::uint32_t argb = paint(x, y);
      for (int byte = 0; byte < 4; ++byte) row[4 * x + byte] = argb >> (8 * byte) & 0xFF;
    }
  }
  const testing::Bytes bmp =
      testing::MakeBmp(width, height, 32, 6, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, data);
  return std::string(bmp.begin(), bmp.end());
}

void WriteGame(testing::TempFolder& folder, const char* script) {
  const std::string emptyArchive(16, '\0');
  for (const char* archive : {"game/scr.dat", "game/cg.dat", "game/wav.dat"}) {
    folder.Write(archive, emptyArchive);
  }
  folder.Write("game/scr/open.scr", script);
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
  // 200 x 300: a bar 60 wide and 260 high, shaded down its length, with a soft left edge.
  folder.Write("game/cg/bar.bmp", PictureWithAlpha(200, 300, [](int x, int y) {
                 const bool inBar = x >= 70 && x < 130 && y >= 20 && y < 280;
                 const std::uint32_t alpha = !inBar ? 0 : x < 74 ? 128 : 255;
                 return alpha << 24 | (inBar ? Rgb(255, y * 200 / 300, 40) : Rgb(0, 0, 255));
               }));
  // 200 x 300: vertical stripes 3 pixels wide, in a transparent frame 10 pixels wide.
  folder.Write("game/cg/stripes.bmp", PictureWithAlpha(200, 300, [](int x, int y) {
                 const bool inside = x >= 10 && x < 190 && y >= 10 && y < 290;
                 const std::uint32_t alpha = inside ? 255 : 0;
                 return alpha << 24 | ((x / 3) % 2 == 0 ? Rgb(250, 240, 20) : Rgb(20, 30, 160));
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

// Each scene played once through each renderer, for the tests of this file.
struct Played {
  Frames software;
  Frames accelerated;
};

class RendererParityTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    played_ = new std::map<std::string, Played>();
    for (const Scene& scene : kScenes) {
      testing::TempFolder folder;
      WriteGame(folder, scene.script);
      Played& both = (*played_)[scene.name];
      both.software = Play(folder.Path() / "game", false);
      both.accelerated = Play(folder.Path() / "game", true);
    }
  }
  static void TearDownTestSuite() { delete played_; }

  static const Played& Of(const std::string& scene) { return played_->at(scene); }

  static std::map<std::string, Played>* played_;
};

std::map<std::string, Played>* RendererParityTest::played_ = nullptr;

TEST_F(RendererParityTest, BothRenderersShowTheSameFrames) {
  const int allowed = static_cast<int>(kDifferingShare * kWidth * kHeight);
  for (const Scene& scene : kScenes) {
    const Played& both = Of(scene.name);
    ASSERT_EQ(both.software.size(), static_cast<std::size_t>(kFrames / kEveryFrames)) << scene.name;
    ASSERT_EQ(both.accelerated.size(), both.software.size()) << scene.name;
    int most = 0;
    for (const auto& [number, frame] : both.software) {
      const int differing = DifferingPixels(frame, both.accelerated.at(number));
      most = std::max(most, differing);
      EXPECT_LE(differing, allowed) << scene.name << " frame " << number;
    }
    std::printf("%s: at most %d pixels differ in a frame\n", scene.name, most);
  }
}

// The comparison means something only if the scene does what it says in both renderers.
TEST_F(RendererParityTest, TheSceneShowsItsEffectsInBothRenderers) {
  const Played& both = Of("effects");
  for (const Frames* frames : {&both.software, &both.accelerated}) {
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

// The bar's transparent ground never shows its hidden blue, whether the bar is turned, in
// mosaic, fading or scaled; and a positive angle turns it clockwise: 30 degrees about its centre
// (400, 150) carry its top end (400, 20) right, to about (465, 37).
TEST_F(RendererParityTest, TransparentGroundsStayTransparentAndTurnsAreClockwise) {
  for (const char* scene : {"turned", "mosaic", "levels"}) {
    const Played& both = Of(scene);
    for (const Frames* frames : {&both.software, &both.accelerated}) {
      for (const auto& [number, frame] : *frames) {
        const auto blue = std::count_if(frame.begin(), frame.end(),
                                        [](std::uint32_t pixel) { return (pixel & 0xFF) > 200; });
        EXPECT_EQ(blue, 0) << scene << " frame " << number;
      }
    }
  }
  const Played& turned = Of("turned");
  for (const Frames* frames : {&turned.software, &turned.accelerated}) {
    const Frame& tilted = frames->at(8);
    EXPECT_GT(At(tilted, 455, 50) >> 16, 200u) << std::hex << At(tilted, 455, 50);
    EXPECT_LT(At(tilted, 345, 50) >> 16, 160u) << std::hex << At(tilted, 345, 50);
  }
}

}  // namespace
}  // namespace halcyra

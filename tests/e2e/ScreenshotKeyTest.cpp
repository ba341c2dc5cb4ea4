/*
 * Runs the headless game twice, once with the software renderer and once accelerated, and presses
 * F12 through the input script at a set frame. A frame observer copies three frames: the key
 * frame, the one after it, and frame 239. It also checks that every frame was drawn by the
 * renderer the case asked for. After the run, the pictures folder must hold exactly one PNG whose
 * pixels equal the key frame. The notice's white pixel count must then be zero, above 100, and
 * zero again.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/TMainForm.h"
#include "platform/codecs/PngFile.h"
#include "platform/files/PicturesFolder.h"
#include "platform/window/HeadlessPlatform.h"
#include "tests/support/EnvironmentOverride.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

const std::filesystem::path kGame = std::filesystem::path(HALCYRA_GAME_PATH).parent_path() / "game";

constexpr int kKeyFrame = 20;  // F12 comes after this frame was shown
// The notice's box at the top-left corner: dark, with white glyphs.
constexpr int kNoticeLeft = 8;
constexpr int kNoticeTop = 8;
constexpr int kNoticeRight = 200;
constexpr int kNoticeBottom = 36;

// Counts pixels in the notice rectangle whose low 24 bits are all set, ignoring the top byte; rows
// are indexed with a width of 800, so the frame must be at least 800 pixels wide and kNoticeBottom
// rows high.
int WhitePixelsInNotice(const std::vector<std::uint32_t>& frame) {
  int count = 0;
  for (int y = kNoticeTop; y < kNoticeBottom; ++y) {
    for (int x = kNoticeLeft; x < kNoticeRight; ++x) {
      if ((frame[static_cast<std::size_t>(y * 800 + x)] & 0xFFFFFFu) == 0xFFFFFFu) ++count;
    }
  }
  return count;
}

struct RendererCase {
  const char* name;
  bool accelerated;
};

class ScreenshotKeyTest : public ::testing::TestWithParam<RendererCase> {};

// F12 writes the frame on screen, exactly, into the chosen pictures folder (made when missing)
// and shows a notice over the next frames, gone two seconds later.
TEST_P(ScreenshotKeyTest, SavesTheFrameOnScreenAndShowsANotice) {
  testing::TempFolder game;
  for (const char* file : {"scr.dat", "cg.dat", "wav.dat", "nocturne.mid"}) {
    std::filesystem::copy_file(kGame / file, game.File(file));
  }
  testing::TempFolder pictures;
  // A nested path inside a fresh temporary folder, so the game must create both missing folders
  // itself.
  const std::string shots = pictures.File("new/Pictures");
  const testing::EnvironmentOverride folder(PicturesFolder::kOverrideVariable, shots.c_str());
  const std::filesystem::path startFolder = std::filesystem::current_path();
  HeadlessOptions options;
  options.frameLimit = 240;
  options.accelerated = GetParam().accelerated;
  HeadlessPlatform platform(options);
  std::string error;
  // F12 arrives after frame kKeyFrame, so that frame still holds no notice and is the one the file
  // must match.
  ASSERT_TRUE(platform.LoadInputScript(std::to_string(kKeyFrame) + " key F12\n", error)) << error;
  std::map<int, std::vector<std::uint32_t>> frames;
  TMainForm* running = nullptr;
  bool drawnAsAsked = true;
  platform.SetFrameObserver([&](int number, const std::uint32_t* pixels, int width, int height) {
    // The display can be null before the engine makes it, so the renderer check waits for it;
    // running is reset after Run so no later callback touches the destroyed form.
    if (running != nullptr && running->GetEngine().display != nullptr) {
      drawnAsAsked = drawnAsAsked &&
                     running->GetEngine().display->UseDirect3D() == GetParam().accelerated;
    }
    // Frame 239 is the last one under the limit of 240, well past the notice's two seconds.
    if (number == kKeyFrame || number == kKeyFrame + 1 || number == 239) {
      frames[number].assign(pixels, pixels + width * height);
    }
  });
  MainFormOptions form;
  form.forceSoftware = !GetParam().accelerated;
  form.executablePath = game.File("halcyra");
  {
    TMainForm mainForm(platform, form);
    running = &mainForm;
    EXPECT_TRUE(mainForm.Run());
    running = nullptr;
  }
  EXPECT_TRUE(drawnAsAsked);
  // The run may change the current folder, so it is restored before the pictures folder is listed.
  std::filesystem::current_path(startFolder);
  ASSERT_EQ(frames.size(), 3u);

  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(shots)) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].filename().string().substr(0, 8), "halcyra-");
  EXPECT_EQ(files[0].extension(), ".png");
  PngImage image;
  ASSERT_TRUE(ReadPngFile(files[0].string(), image, error)) << error;
  ASSERT_EQ(image.width, 800);
  ASSERT_EQ(image.height, 600);
  std::vector<std::uint32_t> expected = frames[kKeyFrame];
  // The file's pixels come back with full alpha, so the top byte of each captured pixel is set
  // first; the colour bytes must match exactly.
  for (std::uint32_t& pixel : expected) pixel |= 0xFF000000u;
  EXPECT_TRUE(image.pixels == expected) << "the file is not the frame on screen";

  EXPECT_EQ(WhitePixelsInNotice(frames[kKeyFrame]), 0);
  EXPECT_GT(WhitePixelsInNotice(frames[kKeyFrame + 1]), 100);
  EXPECT_EQ(WhitePixelsInNotice(frames[239]), 0);
}

INSTANTIATE_TEST_SUITE_P(Renderers, ScreenshotKeyTest,
                         ::testing::Values(RendererCase{"software", false},
                                           RendererCase{"accelerated", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Lets gtest print a case by its name in messages.
void PrintTo(const RendererCase& renderer, std::ostream* out) { *out << renderer.name; }

}  // namespace
}  // namespace halcyra

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/TMainForm.h"
#include "graphics/CDIBSprite.h"
#include "graphics/SpriteTable.h"
#include "platform/window/HeadlessPlatform.h"
#include "script/Engine.h"
#include "tests/support/DemoRun.h"
#include "tests/support/DemoTitle.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

const std::filesystem::path kGame = std::filesystem::path(HALCYRA_GAME_PATH).parent_path() / "game";

// The demo's message window: text lines of 32 pixels from (64, 472), 28 columns of 24 pixels.
constexpr int kTextLeft = 64;
constexpr int kTextRight = 64 + 28 * 24;
constexpr int kFirstLineTop = 472;
constexpr int kLineHeight = 32;

// Behind the text lies the navy window over the green meadow, with gold frame and icons; only
// glyphs are neutral grey or white (equal red, green and blue, bright).
int TextPixelsInLine(const std::vector<std::uint32_t>& frame, int line) {
  int count = 0;
  const int top = kFirstLineTop + line * kLineHeight;
  for (int y = top; y < top + kLineHeight; ++y) {
    for (int x = kTextLeft; x < kTextRight; ++x) {
      const std::uint32_t pixel = frame[static_cast<std::size_t>(y) * 800 + x];
      const std::uint32_t red = pixel >> 16 & 0xFF;
      const std::uint32_t green = pixel >> 8 & 0xFF;
      const std::uint32_t blue = pixel & 0xFF;
      if (red == green && green == blue && red >= 100) ++count;
    }
  }
  return count;
}

bool SameLine(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int line) {
  const std::size_t from = static_cast<std::size_t>(kFirstLineTop + line * kLineHeight) * 800;
  const std::size_t to = from + static_cast<std::size_t>(kLineHeight) * 800;
  return std::equal(a.begin() + from, a.begin() + to, b.begin() + from);
}

// The built demo plays headless from the title through the opening, the choice, the night and back to the
// start without a single error box, keeps its theme as the music and has its message window
// defined with the waits switched on. A click answers every wait; the eleventh lands on the
// first choice bar (two choices: bars every 334 / 3 = 111 pixels from y 120, 36 high), the
// rest on the title's start entry, between the bars and the window: they go on with the text,
// start the second round from the title and leave the second choice waiting.
TEST(DemoGameTest, PlaysRoundTheStoryWithoutErrorsAndKeepsItsMusicAndWindow) {
  testing::TempFolder folder;
  for (const char* file : {"scr.dat", "cg.dat", "wav.dat", "nocturne.mid"}) {
    std::filesystem::create_directories(folder.Path() / "game");
    std::filesystem::copy_file(kGame / file, folder.Path() / "game" / file);
  }
  std::string input = testing::kPassDemoTitle;
  for (int wait = 0; wait < 10; ++wait) input += "wait click 400 300\n";
  input += "wait click 400 138\n";
  for (int wait = 0; wait < 20; ++wait) input += "wait click 600 285\n";
  folder.Write("input.txt", input);
  ASSERT_EQ(testing::RunTool(folder, {"run", folder.File("game"), "--frames", "1500", "--input",
                                      folder.File("input.txt"), "--dump-state",
                                      folder.File("state.dat")}),
            0)
      << folder.Read("stderr.txt");
  EXPECT_EQ(folder.Read("stderr.txt"), "");
  const std::string state = folder.Read("state.dat");
  ASSERT_EQ(state.size(), 1043508u);
  EXPECT_EQ(state.substr(8, 7), std::string("layers\0", 7));          // the second round
  // The first round's choice was kept for the return to it; the title's start cleared it from
  // the second round's state, which waits at its own choice.
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "game" / "Save900.dat"));
  EXPECT_EQ(state[72 + 4 * ('S' - 'A')], 0);
  EXPECT_EQ(state.substr(3016, 6), std::string("theme\0", 6));
  EXPECT_EQ(state.substr(1043196, 8), std::string("_Window\0", 8));  // window 0's picture
  EXPECT_EQ(state.substr(1043300, 6), std::string("_Name\0", 6));    // window 2's picture
  EXPECT_EQ(static_cast<unsigned char>(state[2223]), 1);               // auto_ret_off ran
}

// The first page is typed into the window and waits; a click moves on to the next page.
TEST(DemoGameTest, TypesTheFirstPageAndAClickTurnsIt) {
  testing::TempFolder game;
  for (const char* file : {"scr.dat", "cg.dat", "wav.dat", "nocturne.mid"}) {
    std::filesystem::copy_file(kGame / file, game.File(file));
  }
  const std::filesystem::path startFolder = std::filesystem::current_path();
  HeadlessOptions options;
  options.frameLimit = testing::kDemoStoryFrame + 60;
  HeadlessPlatform platform(options);
  std::string error;
  // Past the title, story frame 10 ends the line wait after the first line, story frame 40 the
  // page wait.
  const int story = testing::kDemoStoryFrame;
  const std::string input = std::string(testing::kPassDemoTitle) + std::to_string(story + 10) +
                            " click 400 300\n" + std::to_string(story + 40) + " click 400 300\n";
  ASSERT_TRUE(platform.LoadInputScript(input, error)) << error;
  std::map<int, std::vector<std::uint32_t>> frames;
  platform.SetFrameObserver([&](int number, const std::uint32_t* pixels, int width, int height) {
    if (number == story + 30 || number == story + 55) frames[number].assign(pixels, pixels + width * height);
  });
  MainFormOptions form;
  form.forceSoftware = true;
  form.executablePath = game.File("halcyra");
  {
    TMainForm mainForm(platform, form);
    EXPECT_TRUE(mainForm.Run());
  }
  std::filesystem::current_path(startFolder);
  EXPECT_TRUE(platform.MessageBoxes().empty());
  ASSERT_EQ(frames.size(), 2u);
  const auto& firstPage = frames[story + 30];
  const auto& secondPage = frames[story + 55];
  // Page one: two lines of text, nothing below them.
  EXPECT_GT(TextPixelsInLine(firstPage, 0), 300);
  EXPECT_GT(TextPixelsInLine(firstPage, 1), 300);
  EXPECT_EQ(TextPixelsInLine(firstPage, 2), 0);
  // Page two has begun with a line of its own and waits after it.
  EXPECT_GT(TextPixelsInLine(secondPage, 0), 300);
  EXPECT_FALSE(SameLine(firstPage, secondPage, 0));
  EXPECT_EQ(TextPixelsInLine(secondPage, 1), 0);
}

// The story reaches its choice after ten waits (six in the opening, four on the walk to the
// inn) and a click on the first choice bar picks it: S holds the choice and flag 1 the branch
// taken, in the accelerated and the software program alike.
TEST(DemoGameTest, PlaysThroughTheChoiceInBothPrograms) {
  // Two choices: bars every 334 / 3 = 111 pixels from y 111 + 11 - 2, 36 pixels high.
  std::string input = testing::kPassDemoTitle;
  for (int wait = 0; wait < 10; ++wait) input += "wait click 400 300\n";
  input += "wait click 400 138\n";
  for (const bool software : {false, true}) {
    testing::TempFolder game;
    for (const char* file : {"scr.dat", "cg.dat", "wav.dat", "nocturne.mid"}) {
      std::filesystem::copy_file(kGame / file, game.File(file));
    }
    const std::filesystem::path startFolder = std::filesystem::current_path();
    HeadlessOptions options;
    options.frameLimit = 2000;
    HeadlessPlatform platform(options);
    std::string error;
    ASSERT_TRUE(platform.LoadInputScript(input, error)) << error;
    MainFormOptions form;
    form.forceSoftware = software;
    form.executablePath = game.File(software ? "halcyra-gdi" : "halcyra");
    std::int32_t choice = 0;
    int branch = -1;
    {
      TMainForm mainForm(platform, form);
      EXPECT_TRUE(mainForm.Run());
      choice = mainForm.GetEngine().state->variables['S' - 'A'];
      branch = mainForm.GetEngine().state->flags[1];
    }
    std::filesystem::current_path(startFolder);
    EXPECT_TRUE(platform.MessageBoxes().empty()) << software;
    EXPECT_TRUE(choice == 1 || choice == 2) << software << " S = " << choice;
    EXPECT_EQ(branch, choice == 1 ? 1 : 0) << software;
    EXPECT_TRUE(game.Exists("Save900.dat")) << software;
  }
}

// Screen points of the opaque pixels of the standing sprites in slots 10 and 12, every few
// pixels, above the message window and its name box (which reach up past y 360 and hide
// during effects).
std::vector<std::size_t> OpaqueSpritePoints(const Engine& engine) {
  std::vector<std::size_t> points;
  for (int slot : {10, 12}) {
    const CDIBSprite& sprite = engine.sprites->At(slot);
    const CDIBitmap* picture = sprite.GetSurface();
    if (picture == nullptr || !sprite.IsShown()) continue;
    const std::uint32_t* pixels = picture->GetBits(sprite.GetFrame());
    for (int y = 0; y < sprite.GetHeight(); y += 5) {
      for (int x = 0; x < sprite.GetWidth(); x += 5) {
        const int screenX = sprite.GetX() + x;
        const int screenY = sprite.GetY() + y;
        const bool onScreen = screenX >= 0 && screenX < 800 && screenY >= 0 && screenY < 340;
        if (onScreen && pixels[y * sprite.GetWidth() + x] >> 24 == 255) {
          points.push_back(static_cast<std::size_t>(screenY) * 800 + screenX);
        }
      }
    }
  }
  return points;
}

// On the walk into town the background cross-fades to the inn while Ayla and Bren stand: the
// sprites stay, so their pixels stay just as they were, frame by frame through the fade, while
// the background changes under them.
TEST(DemoGameTest, TheCrossFadeToTheInnKeepsTheStandingSpritesSteady) {
  testing::DemoRun run;
  std::vector<std::size_t> points;
  std::vector<std::uint32_t> before;
  bool fading = false;
  bool fadeOver = false;
  int fadeFrames = 0;
  int unsteadyFrames = 0;
  std::size_t backgroundPoint = 0;
  std::uint32_t backgroundBefore = 0;
  bool backgroundChanged = false;
  run.watch = [&](const Engine& engine) {
    // The outgoing background stands in slot 1 only while a background cross-fades.
    fading = engine.sprites->At(1).GetSurface() != nullptr;
    if (!fading && fadeFrames == 0) points = OpaqueSpritePoints(engine);
  };
  run.watchPixels = [&](const std::uint32_t* pixels, int width, int height) {
    if (width != 800 || height != 600 || points.empty() || fadeOver) return;
    std::vector<std::uint32_t> now;
    for (std::size_t point : points) now.push_back(pixels[point] & 0xFFFFFF);
    if (!fading) {
      fadeOver = fadeFrames > 0;
      if (fadeFrames == 0) {
        before = now;
        backgroundPoint = 20 * 800 + 20;
        backgroundBefore = pixels[backgroundPoint];
      }
      return;
    }
    ++fadeFrames;
    if (now != before) ++unsteadyFrames;
    backgroundChanged = backgroundChanged || pixels[backgroundPoint] != backgroundBefore;
  };
  std::string input = testing::kPassDemoTitle;
  for (int wait = 0; wait < 9; ++wait) input += "wait click 400 300\n";
  run.Play(input, 900);
  EXPECT_TRUE(run.boxes.empty());
  ASSERT_GE(fadeFrames, 10) << "the cross-fade to the inn was not seen";
  EXPECT_GT(points.size(), 100u) << "two standing sprites";
  EXPECT_TRUE(backgroundChanged);
  EXPECT_EQ(unsteadyFrames, 0) << "of " << fadeFrames << " frames of the fade";
}

}  // namespace
}  // namespace halcyra

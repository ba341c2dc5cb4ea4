// Files dropped on the demo game's window in a headless run ("drop PATH" input lines): in debug
// mode a picture shows over the scene at the top left corner of the captured frame and a voice
// plays; without debug mode the same drops leave the scene and the voice as they were.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/TMainForm.h"
#include "platform/window/HeadlessPlatform.h"
#include "tests/media/SoundTestSupport.h"
#include "tests/support/DemoTitle.h"
#include "tests/support/DroppedFiles.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

const std::filesystem::path kGame = std::filesystem::path(HALCYRA_GAME_PATH).parent_path() / "game";

constexpr int kPictureWidth = 160;
constexpr int kPictureHeight = 120;
constexpr std::uint32_t kMagenta = 0xFFFF00FFu;
// Rows of the picture below the frame rate that debug mode writes over the top left corner.
constexpr int kRowsBelowFrameRate = 40;

struct DropRun {
  std::vector<std::uint32_t> shot;  // the last frame
  std::string voice;                // the voice channel's sound at the last frame
  bool voicePlaying = false;
};

DropRun RunWithDrops(bool debug, const testing::TempFolder& desktop) {
  testing::TempFolder game;
  for (const char* file : {"scr.dat", "cg.dat", "wav.dat"}) {
    std::filesystem::copy_file(kGame / file, game.File(file));
  }
  // Ten seconds of silence beside the game, dropped by a path relative to its folder: still
  // playing when the run ends.
  game.Write("line.WAV", soundtest::PcmWave(1, 22050, 16, std::string(441000, '\0')));
  HeadlessOptions options;
  options.frameLimit = 300;
  HeadlessPlatform platform(options);
  DropRun run;
  TMainForm* running = nullptr;
  platform.SetFrameObserver([&](int, const std::uint32_t*, int, int) {
    if (running == nullptr) return;
    const CDSB& voice = (*running->GetEngine().channels)[SoundChannels::kVoice];
    run.voice = voice.GetName();
    run.voicePlaying = voice.IsPlaying();
  });
  // Both drops come while the first line waits, once the scene stands.
  std::string error;
  EXPECT_TRUE(platform.LoadInputScript(std::string(testing::kPassDemoTitle) + "wait drop " +
                                           desktop.File("my picture.psd") + "\n+1 drop line.WAV\n",
                                       error))
      << error;
  const std::filesystem::path startFolder = std::filesystem::current_path();
  MainFormOptions form;
  form.forceSoftware = true;
  form.executablePath = game.File("halcyra-gdi");
  if (debug) form.arguments = {"OpenDebugMode"};
  {
    TMainForm mainForm(platform, form);
    running = &mainForm;
    EXPECT_TRUE(mainForm.Run());
  }
  std::filesystem::current_path(startFolder);
  EXPECT_TRUE(platform.MessageBoxes().empty());
  run.shot = platform.LastFrame();
  return run;
}

int MagentaPixels(const std::vector<std::uint32_t>& frame) {
  int count = 0;
  for (int y = kRowsBelowFrameRate; y < kPictureHeight; ++y) {
    for (int x = 0; x < kPictureWidth; ++x) count += frame[y * 800 + x] == kMagenta ? 1 : 0;
  }
  return count;
}

TEST(DemoDropTest, ADebugRunShowsTheDroppedPictureAndPlaysTheDroppedVoice) {
  testing::TempFolder desktop;
  desktop.Write("my picture.psd",
                testing::FlatDocument(kPictureWidth, kPictureHeight, kMagenta & 0xFFFFFF));
  const DropRun debug = RunWithDrops(true, desktop);
  const DropRun play = RunWithDrops(false, desktop);
  ASSERT_EQ(debug.shot.size(), 800u * 600u);
  ASSERT_EQ(play.shot.size(), 800u * 600u);
  EXPECT_EQ(MagentaPixels(debug.shot), kPictureWidth * (kPictureHeight - kRowsBelowFrameRate));
  EXPECT_EQ(MagentaPixels(play.shot), 0);
  // Beside the picture the scene is the same in both runs.
  EXPECT_EQ(debug.shot[300 * 800 + 400], play.shot[300 * 800 + 400]);
  EXPECT_EQ(debug.voice, "line.WAV");
  EXPECT_TRUE(debug.voicePlaying);
  EXPECT_NE(play.voice, "line.WAV");
}

}  // namespace
}  // namespace halcyra

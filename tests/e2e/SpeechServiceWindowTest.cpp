// Reading aloud in the real window when there is no speech service: the game plays on, reports
// the missing service once, and stops cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "config/IniFile.h"
#include "tests/e2e/RealGame.h"
#include "tests/e2e/VirtualDisplay.h"
#include "tests/support/DemoTitle.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

const std::filesystem::path kDemo = std::filesystem::path(HALCYRA_GAME_PATH).parent_path() / "game";
constexpr char kMissing[] = "halcyra: speech is not available";

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// The settings turn reading aloud on, and the speech service's address names a socket nobody
// listens on: the first message finds the service missing, later ones do not ask again.
TEST(SpeechServiceWindowTest, AMissingServiceLeavesTheGamePlaying) {
  if (!testing::ToolsInstalled({"Xvfb", "xdotool", "xwd"})) {
    GTEST_SKIP() << "Xvfb (package xvfb), xdotool (package xdotool) or xwd (package x11-apps) is missing";
  }
  testing::TempFolder folder;
  std::filesystem::copy(kDemo, folder.Path() / "game", std::filesystem::copy_options::recursive);
  folder.Write("game/halcyra-gdi.ini", "[Speech]\r\nSelfVoicing=1\r\n");
  const testing::VirtualDisplay display(folder);
  ASSERT_TRUE(display.IsUp()) << "Xvfb did not start an X server";
  testing::RealGame game(display, folder, (folder.Path() / "game" / "halcyra-gdi").string(),
                         folder.File("stderr.txt"),
                         {"SPEECHD_ADDRESS=unix_socket:" + folder.File("no-service.sock")});
  ASSERT_TRUE(game.FindWindow());
  // Clicks on the title's start entry start the story, then move it on a message at a time.
  ASSERT_TRUE(testing::PollUntil([&] {
    game.Click(testing::kDemoStartX, testing::kDemoStartY);
    return folder.Read("stderr.txt").find(kMissing) != std::string::npos;
  })) << folder.Read("stderr.txt");
  for (int click = 0; click < 3; ++click) {
    EXPECT_TRUE(game.Click(testing::kDemoStartX, testing::kDemoStartY));
  }
  EXPECT_TRUE(game.PressKey("v"));  // off, then on again: the notice says it cannot be used
  EXPECT_TRUE(game.PressKey("v"));
  EXPECT_TRUE(game.Shot().has_value());
  EXPECT_EQ(game.Stop(), 0);
  EXPECT_EQ(Occurrences(folder.Read("stderr.txt"), kMissing), 1) << folder.Read("stderr.txt");
  IniFile settings;
  ASSERT_TRUE(settings.Load(folder.File("game/halcyra-gdi.ini")));
  EXPECT_EQ(settings.ReadInteger("Speech", "SelfVoicing", -1), 1);
}

}  // namespace
}  // namespace halcyra

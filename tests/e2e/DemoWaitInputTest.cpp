// Scripted input at the demo's waits: every wait that goes on after input it did not end with
// (a click beside the choice bars, a pointer move over the icon bar) waits for the next input
// line again, so the lines after such input still come.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "script/GameState.h"
#include "tests/support/DemoTitle.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

const std::filesystem::path kGame = std::filesystem::path(HALCYRA_GAME_PATH).parent_path() / "game";

// The demo played by halcyra-tool in a fresh folder for the given frames; the state at the end.
std::string PlayDemo(const std::string& input, int frames) {
  testing::TempFolder folder;
  std::filesystem::create_directories(folder.Path() / "game");
  for (const char* file : {"scr.dat", "cg.dat", "wav.dat", "nocturne.mid"}) {
    std::filesystem::copy_file(kGame / file, folder.Path() / "game" / file);
  }
  folder.Write("input.txt", input);
  const int exitCode =
      testing::RunTool(folder, {"run", folder.File("game"), "--frames", std::to_string(frames),
                                "--input", folder.File("input.txt"), "--dump-state",
                                folder.File("state.dat")});
  EXPECT_EQ(exitCode, 0) << folder.Read("stderr.txt");
  return folder.Read("state.dat");
}

std::int32_t StateWord(const std::string& state, std::size_t offset) {
  std::int32_t value = 0;
  if (offset + sizeof value <= state.size()) std::memcpy(&value, state.data() + offset, sizeof value);
  return value;
}

std::int32_t ChoiceValue(const std::string& state) {
  return StateWord(state, offsetof(GameState, variables) + 4 * ('S' - 'A'));
}

std::int32_t MessageNumber(const std::string& state) {
  return StateWord(state, offsetof(GameState, messageNumber));
}

// Ten clicks beside the window's icons take the story to its choice.
std::string ToTheChoice() {
  std::string input = testing::kPassDemoTitle;
  for (int wait = 0; wait < 10; ++wait) input += "wait click 400 300\n";
  return input;
}

// Input at the choice that picks nothing: a click between the bars and the window, a move over
// the screen, a key that moves the highlight. The click on the first bar after it is still taken.
TEST(DemoWaitInputTest, TheChoiceWaitsAgainAfterInputThatPicksNothing) {
  for (const char* stray : {"wait click 400 350\n", "wait move 400 250\n", "wait key Down\n"}) {
    const std::string state = PlayDemo(ToTheChoice() + stray + "wait click 400 138\n", 600);
    EXPECT_NE(ChoiceValue(state), 0) << stray;
  }
}

// A pointer move at a message wait (onto an icon of the bar, or over the text) does not advance;
// the two clicks after it advance two lines as they do without it.
TEST(DemoWaitInputTest, AMessageWaitWaitsAgainAfterAPointerMove) {
  const std::string clicks = "wait click 400 300\nwait click 400 300\n";
  const std::string plain = PlayDemo(std::string(testing::kPassDemoTitle) + clicks, 390);
  for (const char* move : {"wait move 690 445\n", "wait move 300 200\n"}) {
    const std::string moved = PlayDemo(testing::kPassDemoTitle + std::string(move) + clicks, 390);
    EXPECT_EQ(MessageNumber(moved), MessageNumber(plain)) << move;
  }
}

}  // namespace
}  // namespace halcyra

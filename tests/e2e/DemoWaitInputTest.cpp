// Scripted input at the demo's waits: every wait that goes on after input it did not end with
// (a click beside the choice bars, a pointer move over the icon bar) waits for the next input
// line again, so the lines after such input still come.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "script/GameState.h"
#include "tests/support/DemoTitle.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

const std::filesystem::path kGame = std::filesystem::path(HALCYRA_GAME_PATH).parent_path() / "game";

// What a run of the demo left: the state at its end and the screen shots asked for (PNG bytes).
struct DemoPlay {
  std::string state;
  std::vector<std::string> shots;
};

// The demo played by halcyra-tool in a fresh folder for the given frames, with screen shots of
// the frames named; an opening script given replaces the demo's (as a loose scr/open.scr).
DemoPlay PlayDemo(const std::string& input, int frames, const std::vector<int>& shotFrames = {},
                  const std::string& openingScript = "") {
  testing::TempFolder folder;
  std::filesystem::create_directories(folder.Path() / "game");
  for (const char* file : {"scr.dat", "cg.dat", "wav.dat", "nocturne.mid"}) {
    std::filesystem::copy_file(kGame / file, folder.Path() / "game" / file);
  }
  if (!openingScript.empty()) folder.Write("game/scr/open.scr", openingScript);
  folder.Write("input.txt", input);
  std::vector<std::string> arguments = {"run", folder.File("game"), "--frames", std::to_string(frames),
                                        "--input", folder.File("input.txt"), "--dump-state",
                                        folder.File("state.dat")};
  for (const int frame : shotFrames) {
    arguments.push_back("--screenshot");
    arguments.push_back(std::to_string(frame) + ":" + folder.File("shot" + std::to_string(frame) + ".png"));
  }
  const int exitCode = testing::RunTool(folder, arguments);
  EXPECT_EQ(exitCode, 0) << folder.Read("stderr.txt");
  DemoPlay play{folder.Read("state.dat"), {}};
  for (const int frame : shotFrames) play.shots.push_back(folder.Read("shot" + std::to_string(frame) + ".png"));
  return play;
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
// the screen, a key that moves the highlight. The click on the first bar after it is still taken,
// as it is without that input.
TEST(DemoWaitInputTest, TheChoiceWaitsAgainAfterInputThatPicksNothing) {
  const std::string onTheBar = "wait click 400 138\n";
  const std::int32_t chosen = ChoiceValue(PlayDemo(ToTheChoice() + onTheBar, 600).state);
  ASSERT_NE(chosen, 0);
  for (const char* stray : {"wait click 400 350\n", "wait move 400 250\n", "wait key Down\n"}) {
    const std::string state = PlayDemo(ToTheChoice() + stray + onTheBar, 600).state;
    EXPECT_EQ(ChoiceValue(state), chosen) << stray;
  }
}

// A pointer move at a message wait (onto an icon of the bar, or over the text) does not advance;
// the two clicks after it advance two lines as they do without it.
TEST(DemoWaitInputTest, AMessageWaitWaitsAgainAfterAPointerMove) {
  const std::string clicks = "wait click 400 300\nwait click 400 300\n";
  const std::string plain = PlayDemo(std::string(testing::kPassDemoTitle) + clicks, 390).state;
  for (const char* move : {"wait move 690 445\n", "wait move 300 200\n"}) {
    const std::string moved = PlayDemo(testing::kPassDemoTitle + std::string(move) + clicks, 390).state;
    EXPECT_EQ(MessageNumber(moved), MessageNumber(plain)) << move;
  }
}

// The date's wait for a click (`date_disp`) waits for the input's next line, and again after a
// pointer move; the click after it ends the wait and the script goes on.
TEST(DemoWaitInputTest, TheDatesWaitTakesTheNextLineAndWaitsAgainAfterAMove) {
  const std::string opening = "N\r\nA=1\r\ndate_disp 0 0 %h\r\nA=2\r\nwait 1\r\n";
  for (const char* input : {"wait click 400 300\n", "wait move 300 200\nwait click 400 300\n"}) {
    const std::string state = PlayDemo(input, 200, {}, opening).state;
    EXPECT_EQ(StateWord(state, offsetof(GameState, variables)), 2) << input;
  }
}

// The same input plays the same game: three runs through the choice end in the same state and
// show the same frames before, at and after it.
TEST(DemoWaitInputTest, TheSameInputPlaysTheSameGame) {
  const std::string input = ToTheChoice() + "wait click 400 138\nwait click 400 500\n";
  const std::vector<int> shotFrames = {300, 600, 900};
  const DemoPlay first = PlayDemo(input, 1000, shotFrames);
  ASSERT_NE(ChoiceValue(first.state), 0);
  for (int run = 2; run <= 3; ++run) {
    const DemoPlay again = PlayDemo(input, 1000, shotFrames);
    EXPECT_TRUE(again.state == first.state) << "run " << run;
    for (std::size_t k = 0; k < shotFrames.size(); ++k) {
      ASSERT_LT(k, again.shots.size());
      EXPECT_FALSE(first.shots[k].empty()) << "frame " << shotFrames[k];
      EXPECT_TRUE(again.shots[k] == first.shots[k]) << "run " << run << ", frame " << shotFrames[k];
    }
  }
}

}  // namespace
}  // namespace halcyra

// Text never goes missing unsaid. With the system's fonts hidden behind a private fontconfig
// configuration, the demo names every character it cannot show, once, with the fonts it tried;
// a game whose own font lacks a character hears of it at run time and from check; and a release
// made by dist draws its message window on a machine without fonts just as with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/codecs/PngFile.h"
#include "tests/support/DemoRun.h"
#include "tests/support/DemoTitle.h"
#include "tests/support/RunTool.h"
#include "tests/support/ShotAreas.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

namespace fs = std::filesystem;
using testing::RunProgram;
using testing::RunTool;
using testing::TempFolder;

constexpr char kLatinFonts[] = "/usr/share/fonts/truetype/dejavu";
constexpr char kLatinFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
// The frame at which the first line, 「ようこそ、霧港メロウデールへ。」, stands in the message
// window under the name ミラ, and the quit box "本当に終了してもよろしいですか？" is asked over it.
constexpr int kFirstLineFrame = 110;

using testing::Area;
using testing::DifferingPixels;
constexpr Area kMessageText{64, 464, 736, 500};
constexpr Area kNameText{60, 360, 220, 394};
constexpr Area kQuitBox{216, 232, 584, 368};
constexpr char kYo[] = "U+3088";  // よ, in the first line

// A fontconfig configuration that knows only the fonts of folder (none when empty).
std::string FontConfig(const TempFolder& folder, const std::string& fontFolder) {
  std::string xml =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n";
  if (!fontFolder.empty()) xml += "  <dir>" + fontFolder + "</dir>\n";
  xml += "  <cachedir>" + folder.File("font-cache") + "</cachedir>\n</fontconfig>\n";
  const std::string name = fontFolder.empty() ? "no-fonts.conf" : "latin-fonts.conf";
  folder.Write(name, xml);
  return folder.File(name);
}

struct GameRun {
  int exitCode = -1;
  std::string errors;
  PngImage shot;
};

// Plays the game through its title to the first line with fontconfig reading config (the
// machine's own configuration when empty), and asks to quit there (answered No).
GameRun PlayToTheFirstLine(const TempFolder& folder, const fs::path& game, const std::string& config) {
  folder.Write("input.txt", std::string(testing::kPassDemoTitle) +
                               std::to_string(kFirstLineFrame) + " close\n");
  const std::string shot = folder.File("shot.png");
  fs::remove(shot);
  std::vector<std::string> command;
  if (!config.empty()) command.push_back("FONTCONFIG_FILE=" + config);
  command.insert(command.end(), {HALCYRA_TOOL_PATH, "run", game.string(), "--frames",
                                 std::to_string(kFirstLineFrame + 1), "--input",
                                 folder.File("input.txt"), "--screenshot",
                                 std::to_string(kFirstLineFrame) + ":" + shot});
  GameRun run;
  run.exitCode = RunProgram("env", folder, command);
  run.errors = folder.Read("stderr.txt");
  std::string error;
  EXPECT_TRUE(ReadPngFile(shot, run.shot, error)) << error << "\n" << run.errors;
  return run;
}

// The lines of text that name a character, by the character's U+ name.
std::map<std::string, std::vector<std::string>> LinesNaming(const std::string& text) {
  std::map<std::string, std::vector<std::string>> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const std::size_t at = line.find("U+");
    if (at != std::string::npos) lines[line.substr(at, 6)].push_back(line);
  }
  return lines;
}

class HiddenFontsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(game_);
    testing::CopyDemoGame(game_);
  }

  TempFolder folder_;
  fs::path game_ = folder_.Path() / "game";
};

// Only Latin fonts: the game falls back to them, and says once for each Japanese character that
// it has none, naming the fonts it tried.
TEST_F(HiddenFontsTest, WithOnlyLatinFontsEachMissingCharacterIsReportedOnce) {
  const GameRun run = PlayToTheFirstLine(folder_, game_, FontConfig(folder_, kLatinFonts));
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  const auto lines = LinesNaming(run.errors);
  ASSERT_TRUE(lines.contains(kYo)) << run.errors;
  for (const auto& [character, named] : lines) EXPECT_EQ(named.size(), 1u) << character;
  const std::string& report = lines.at(kYo)[0];
  EXPECT_NE(report.find("Missing glyph: No font has a glyph for U+3088 (\u3088)"),
            std::string::npos) << report;
  EXPECT_NE(report.find("Fonts tried: " + std::string(kLatinFonts)), std::string::npos) << report;
}

// No font at all: said once, not a silent empty window.
TEST_F(HiddenFontsTest, WithNoFontAtAllTheGameSaysSo) {
  const GameRun run = PlayToTheFirstLine(folder_, game_, FontConfig(folder_, ""));
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  const std::string said = "Missing font: No font could be opened";
  ASSERT_NE(run.errors.find(said), std::string::npos) << run.errors;
  EXPECT_EQ(run.errors.find(said, run.errors.find(said) + 1), std::string::npos) << run.errors;
}

// The game names a Latin font of its own and the machine has no other: "よ" is reported once,
// naming the game's font, at run time; check reports it before the game ships.
TEST_F(HiddenFontsTest, AGameFontLackingACharacterIsReportedAtRunTimeAndByCheck) {
  fs::create_directories(game_ / "fonts");
  fs::copy_file(kLatinFont, game_ / "fonts" / "latin.ttf");
  folder_.Write("game/game.ini", "[Game]\nTitle=Merrowdale\nFont=fonts/latin.ttf\n");
  const GameRun run = PlayToTheFirstLine(folder_, game_, FontConfig(folder_, ""));
  const auto lines = LinesNaming(run.errors);
  ASSERT_TRUE(lines.contains(kYo)) << run.errors;
  EXPECT_EQ(lines.at(kYo).size(), 1u);
  EXPECT_NE(lines.at(kYo)[0].find("Fonts tried: " + fs::absolute(game_ / "fonts/latin.ttf")
                                                        .lexically_normal()
                                                        .string()),
            std::string::npos)
      << lines.at(kYo)[0];

  EXPECT_EQ(RunTool(folder_, {"check", game_.string()}), 1);
  const auto checked = LinesNaming(folder_.Read("stdout.txt"));
  ASSERT_TRUE(checked.contains(kYo)) << folder_.Read("stdout.txt");
  ASSERT_EQ(checked.at(kYo).size(), 1u);
  EXPECT_EQ(checked.at(kYo)[0].rfind("game.ini: the font fonts/latin.ttf has no glyph for "
                                     "U+3088 (\u3088), shown first at scr.dat(",
                                     0),
            0u)
      << checked.at(kYo)[0];
}

// The release carries its font: started where fontconfig knows no font, its first line, its
// speaker's name and the quit box are drawn as the demo draws them with the machine's Japanese
// font, where the demo itself draws no text and a box of question marks.
TEST_F(HiddenFontsTest, AReleaseDrawsItsTextWithoutTheSystemsFonts) {
  const fs::path release = folder_.Path() / "release";
  ASSERT_EQ(RunTool(folder_, {"dist", game_.string(), release.string()}), 0)
      << folder_.Read("stderr.txt");
  // IPAGothic under its own name, as its licence asks, and the licence beside it.
  EXPECT_TRUE(fs::is_regular_file(release / "fonts/default/ipag.ttf"));
  EXPECT_NE(folder_.Read("release/fonts/default/copyright").find("IPA Font License Agreement"),
            std::string::npos);
  const std::string noFonts = FontConfig(folder_, "");
  const GameRun withFonts = PlayToTheFirstLine(folder_, game_, "");
  const GameRun bare = PlayToTheFirstLine(folder_, game_, noFonts);
  const GameRun released = PlayToTheFirstLine(folder_, release, noFonts);
  EXPECT_EQ(released.errors.find("Missing"), std::string::npos) << released.errors;
  for (const Area& text : {kMessageText, kNameText, kQuitBox}) {
    EXPECT_GT(DifferingPixels(withFonts.shot, bare.shot, text), 100) << text.top;
    EXPECT_EQ(DifferingPixels(released.shot, withFonts.shot, text), 0) << text.top;
  }
}

}  // namespace
}  // namespace halcyra

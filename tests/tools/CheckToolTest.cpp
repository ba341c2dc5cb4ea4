// halcyra-tool check: a table of games with one fault each, found at the right file and line,
// and the demo, in which nothing is found.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/text/ShiftJis.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

using testing::RunTool;
using testing::TempFolder;

// A small game that checks clean: its script's lines after the marker line (line 1), then title.
const std::vector<std::string> kCleanLines = {
    "window 0 0 400 800 200 64 72 28 4 _Window 20 8",  // line 2
    "auto_ret_off",                                    // line 3
    "bg1 room",                                        // line 4
    "bgm1 theme",                                      // line 5
    "「こんにちは。」",                                // line 6
    "ret",                                             // line 7
};

void WriteGame(const TempFolder& folder, const std::vector<std::string>& lines) {
  std::string script = "N\r\n";
  for (const std::string& line : lines) script += line + "\r\n";
  folder.Write("game/scr/open.scr", Utf8ToShiftJis(script));
  folder.Write("game/cg/room.bmp", "BM");
  folder.Write("game/cg/_Window.psd", "8BPS");
  folder.Write("game/wav/theme.wav", "RIFF");
}

std::vector<std::string> With(std::vector<std::string> lines, const std::string& fault) {
  lines.push_back(fault);
  lines.emplace_back("title");
  return lines;
}

TEST(CheckToolTest, FindsNothingInACleanGame) {
  TempFolder folder;
  // A window without a picture names it NULL.
  WriteGame(folder, With(kCleanLines, "window 1 0 0 800 60 24 16 30 1 NULL 0 0"));
  EXPECT_EQ(RunTool(folder, {"check", folder.File("game")}), 0) << folder.Read("stdout.txt");
  EXPECT_NE(folder.Read("stdout.txt").find("no problems found"), std::string::npos);
}

TEST(CheckToolTest, FindsEachFaultAtItsLine) {
  struct Case {
    std::string fault;   // line 8 of the script, before the closing title
    std::string report;  // what the report line says after "scr/open.scr:8: "
  };
  const std::vector<Case> cases = {
      {"windw 0 0", "unknown statement word \"windw\" (未定義のコマンド)"},
      {"window 0 0 400", "window: 12 numbers and names expected, 3 given (パラメータが足りない)"},
      {"bg room FADE_INN", "bg: kind must be one of FADE_NONE, "},
      {"posi 1 x 0", "posi: x must be a number, not \"x\" (パラメータが不正)"},
      {"bg1 roon",
       "picture \"roon\" not found (cg/roon.bmp or cg/roon.psd) (ファイルが存在しない)"},
      {"bgm1 thme", "sound \"thme\" not found (wav/thme.wav)"},
      {"change nowhere", "script \"nowhere\" not found (scr/nowhere.scr)"},
      {"movie intro", "movie \"intro\" not found (intro.mpg)"},
      {"midi nocturne", "MIDI file \"nocturne\" not found (nocturne.mid)"},
      {"goto nowhere", "label @nowhere not found in this script (ラベルが見つからない)"},
      {"bg1 " + std::string(70, 'a'),
       "picture name \"" + std::string(70, 'a') + "\" is longer than 63 bytes"},
      {"[F1 =1]{}", "a condition may not hold blanks (余分なスペースが入っている)"},
      {"[F1=]{}", "the condition ends after an operator"},
      {"[F1=1]", "a condition must be followed by \"{\" (複文が開始されていない)"},
      {"[F1=1]{", "block opened here is never closed"},
      {"}", "\"}\" closes no block (括弧が閉じていない)"},
      {"F3000=1", "flag F3000 is beyond F2047 (フラグの範囲を超えている)"},
      {"x=1", "only a flag or a variable A..Z can be assigned"},
      {"def_cg room G7", "def_cg: flag must be a flag F0..F2047"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    WriteGame(folder, With(kCleanLines, c.fault));
    EXPECT_EQ(RunTool(folder, {"check", folder.File("game")}), 1) << c.fault;
    const std::string output = folder.Read("stdout.txt");
    EXPECT_NE(output.find("scr/open.scr:8: " + c.report), std::string::npos) << c.fault << "\n"
                                                                             << output;
    // One fault, one report.
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << c.fault << "\n" << output;
  }
}

TEST(CheckToolTest, FindsAScriptThatRunsOffItsEnd) {
  TempFolder folder;
  WriteGame(folder, kCleanLines);
  EXPECT_EQ(RunTool(folder, {"check", folder.File("game")}), 1);
  EXPECT_NE(folder.Read("stdout.txt").find("scr/open.scr:7: the script runs off its end"),
            std::string::npos)
      << folder.Read("stdout.txt");
}

TEST(CheckToolTest, NamesAScriptInTheArchiveAndATableLine) {
  TempFolder folder;
  WriteGame(folder, With(kCleanLines, "change second"));
  folder.Write("in/second.scr", "N\r\nbg1 room\r\nfo\r\nwindw\r\ntitle\r\n");
  ASSERT_EQ(RunTool(folder,
                    {"arc", "pack", folder.File("game/scr.dat"), folder.File("in"), "--scramble"}),
            0);
  folder.Write("game/scr/cgmode.txt", "; group picture flag\r\n0 room\r\n");
  EXPECT_EQ(RunTool(folder, {"check", folder.File("game")}), 1);
  const std::string output = folder.Read("stdout.txt");
  EXPECT_NE(output.find("scr.dat(second.scr):4: unknown statement word \"windw\""),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("scr/cgmode.txt:2: the gallery cannot use this line (not of the table's form): 0 room"),
            std::string::npos)
      << output;
}

// The sounds a game's screens name beside its scripts: the extras' theme (the game has an extras
// table), the affection display's chime (a script shows it), the option screen's samples and the
// settings dialog's sample of each speaker.
TEST(CheckToolTest, NamesTheMissingSoundsOfTheScreens) {
  TempFolder folder;
  WriteGame(folder, With(kCleanLines, "koukando_disp 1"));
  folder.Write("game/scr/music.txt", "0 theme 1400 100 100\r\n");
  folder.Write("game/scr/option.txt", "3.1.sample1 540 80 36 20 nosample\r\n");
  folder.Write("game/characters.txt", Utf8ToShiftJis("ミラ 1 255 mir\r\n"));
  EXPECT_EQ(RunTool(folder, {"check", folder.File("game")}), 1);
  const std::string output = folder.Read("stdout.txt");
  for (const char* line : {"wav/bgm12.wav: the extras' music \"bgm12\" not found (ファイルが存在しない)",
                           "wav/se1000.wav: the affection display's sound \"se1000\" not found",
                           "scr/option.txt: sound \"nosample\" not found",
                           "characters.txt: sample voice \"mirtest\" not found"}) {
    EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
  }
}

// The built demo as it stands; the check only reads it.
TEST(CheckToolTest, FindsNothingInTheDemo) {
  TempFolder folder;
  const std::string demo =
      (std::filesystem::path(HALCYRA_GAME_PATH).parent_path() / "game").string();
  EXPECT_EQ(RunTool(folder, {"check", demo}), 0) << folder.Read("stdout.txt");
}

}  // namespace
}  // namespace halcyra

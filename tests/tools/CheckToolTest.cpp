// halcyra-tool check: a table of games with one fault each, found at the right file and line,
// and the demo, in which nothing is found.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/text/ShiftJis.h"
#include "tests/graphics/GraphicsFixtures.h"
#include "tests/support/DroppedFiles.h"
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

// How the script file is saved.
enum class Form { kShiftJis, kUtf8WithBom, kUtf8 };

// Every interface picture the clean game's features load by a name of their own.
const std::vector<std::string> kInterfacePictures = {
    "_Window_F", "_Name",  "_Name_F",  "_Sel",     "_Sel_S",    "_Ret",     "_RetPage",
    "_RetAuto",  "_RetSkip", "_iLog",  "_iLoad",   "_iSave",    "_iPrevSel", "_iNextSel",
    "_iSkip",    "_iAuto", "_iOption"};

// The marker line, then lines (UTF-8), then extra written byte for byte in a Shift-JIS script.
void WriteGame(const TempFolder& folder, const std::vector<std::string>& lines,
               Form form = Form::kShiftJis, const std::string& extra = "") {
  std::string script = "N\r\n";
  for (const std::string& line : lines) script += line + "\r\n";
  if (form == Form::kShiftJis) script = Utf8ToShiftJis(script) + extra;
  if (form == Form::kUtf8WithBom) script = "\xEF\xBB\xBF" + script + extra;
  if (form == Form::kUtf8) script += extra;
  folder.Write("game/scr/open.scr", script);
  folder.Write("game/cg/room.bmp", "BM");
  folder.Write("game/cg/_Window.psd", testing::FlatDocument(8, 8));
  for (const std::string& picture : kInterfacePictures) {
    folder.Write("game/cg/" + picture + ".psd", testing::FlatDocument(8, 8));
  }
  folder.Write("game/wav/theme.wav", testing::ToneWave());
}

// A file of tests/fixtures, byte for byte.
std::string Fixture(const std::string& path) {
  std::ifstream file(std::string(HALCYRA_SOURCE_DIR) + "/tests/fixtures/" + path,
                     std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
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
    std::string report;  // what the report line says after "scr/open.scr:LINE: "
    int line = 8;
    Form form = Form::kShiftJis;
    std::string missing = {};  // an interface picture the game lacks
  };
  const std::string choices = "window_sel 1 0 0 0 0 0 6 0 0 0 0 _Sel 0 0\r\nselect 1";
  std::string longWords;
  while (longWords.size() < 2700) longWords += "and then the rain came down ";
  std::string longJapanese;
  for (int i = 0; i < 600; ++i) longJapanese += "\x82\xa0";  // あ in Shift-JIS
  const std::vector<Case> cases = {
      // A line past the reader's limit is one finding; none of its words are looked at.
      {longWords, "the line is " + std::to_string(longWords.size()) +
                      " bytes long, past the 1023 a line may hold"},
      {longJapanese, "the line is 1200 bytes long, past the 1023 a line may hold"},
      // A loop back with nothing between that waits or branches never ends.
      {"@again\r\nA=A+1\r\ngoto again",
       "goto again loops back to @again with no statement between that waits or branches", 10},
      {"windw 0 0",
       "unknown statement word \"windw\": did you mean \"window\"? (未定義のコマンド)"},
      {"Light fell through the window.",
       "unknown statement word \"Light\": did you mean `msg \"Light fell through the window.\"`? "
       "(未定義のコマンド)"},
      {"window 0 0 400", "window: 12 numbers and names expected, 3 given (パラメータが足りない)"},
      {"bg room FADE_INN", "bg: kind must be one of FADE_NONE, "},
      {"posi 1 x 0", "posi: x must be a number, not \"x\" (パラメータが不正)"},
      {"bg1 roon",
       "picture \"roon\" not found (cg/roon.bmp or cg/roon.psd) (ファイルが存在しない)"},
      {"bgm1 thme", "sound \"thme\" not found (wav/thme.wav or wav/thme.ogg)"},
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
      // Text that cannot be Shift-JIS: an emoji in a UTF-8 script, a UTF-8 script without its
      // byte order mark (found at its first line of Japanese), stray bytes in a Shift-JIS one.
      {"「\xF0\x9F\x98\x80」",
       "Shift-JIS cannot hold \"\xF0\x9F\x98\x80\" (U+1F600, column 2), shown as '?'; declare "
       "Encoding=utf-8 in game.ini to keep it",
       8, Form::kUtf8WithBom},
      {"; saved as UTF-8", "the script looks like UTF-8 without a byte order mark", 6,
       Form::kUtf8},
      {"\x81\x7F\xFD", "2 character(s) that are not Shift-JIS, shown as '?'"},
      // A message past its window's four rows, laid out as the game types it.
      {"「一行目\r\n二行目\r\n三行目\r\n四行目\r\n五行目」",
       "the message runs past its window's 4 rows: the rest shows on a new page after a click "
       "(2 pages)",
       8, Form::kUtf8WithBom},
      // Interface pictures, each missing one found where its feature is first used.
      {"; nothing", "message window frame: cg/_Window_F.psd not found", 2, Form::kShiftJis,
       "_Window_F"},
      {"window 2 40 356 200 40 0 8 8 1 _Name 0 0", "name window frame: cg/_Name_F.psd not found",
       8, Form::kShiftJis, "_Name_F"},
      {"; nothing", "key-wait icon: cg/_RetPage.psd not found", 7, Form::kShiftJis, "_RetPage"},
      {"key", "key-wait icon: cg/_Ret.psd not found", 8, Form::kShiftJis, "_Ret"},
      {"; nothing", "key-wait icon: cg/_RetSkip.psd not found", 7, Form::kShiftJis, "_RetSkip"},
      {"; nothing", "icon bar: cg/_iSave.psd not found", 7, Form::kShiftJis, "_iSave"},
      {choices, "choice highlight: cg/_Sel_S.psd not found", 9, Form::kShiftJis, "_Sel_S"},
      {"select 1", "choice bar: no window_sel in the game names the choice bar picture"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    // A fault in a Shift-JIS script is written byte for byte.
    const bool raw = c.form == Form::kShiftJis;
    WriteGame(folder, raw ? kCleanLines : With(kCleanLines, c.fault), c.form,
              raw ? c.fault + "\r\ntitle\r\n" : "");
    if (!c.missing.empty()) std::filesystem::remove(folder.File("game/cg/" + c.missing + ".psd"));
    EXPECT_EQ(RunTool(folder, {"check", folder.File("game")}), 1) << c.fault;
    const std::string output = folder.Read("stdout.txt");
    EXPECT_NE(output.find("scr/open.scr:" + std::to_string(c.line) + ": " + c.report),
              std::string::npos)
        << c.fault << "\n"
        << output;
    // One fault, one report.
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << c.fault << "\n" << output;
  }
}

// An empty or half-copied folder is not clean: what would stop the game at its start is found,
// with the game's own message. A game without pictures or sounds of its own is no fault.
TEST(CheckToolTest, FindsWhatStopsAnEmptyOrIncompleteGameAtItsStart) {
  const struct {
    std::vector<std::string> files;
    std::vector<std::string> found;
  } cases[] = {
      {{},
       {"scr.dat: is missing and no scr/ folder stands in for it",
        "scr/open.scr: the script the game starts with is missing (オープンできません)"}},
      {{"scr/open.scr", "cg.dat"},
       {"cg.dat: cannot be read as an archive: the game stops at its start (データファイルが読めません)"}},
  };
  for (const auto& test : cases) {
    TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "game");
    for (const std::string& file : test.files) folder.Write("game/" + file, "N\r\ntitle\r\n");
    EXPECT_EQ(RunTool(folder, {"check", folder.File("game")}), 1);
    const std::string output = folder.Read("stdout.txt");
    for (const std::string& finding : test.found) {
      EXPECT_NE(output.find(finding), std::string::npos) << finding << "\n" << output;
    }
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), std::ssize(test.found)) << output;
  }
}

// A script of garbage lists the first thousand findings of a kind and counts the rest, so that
// its report (and the check's memory) stays small.
TEST(CheckToolTest, ListsAThousandFindingsOfAKindAndCountsTheRest) {
  TempFolder folder;
  std::vector<std::string> lines = kCleanLines;
  for (int i = 0; i < 3000; ++i) lines.push_back("frobnicate " + std::to_string(i));
  lines.emplace_back("title");
  WriteGame(folder, lines);
  EXPECT_EQ(RunTool(folder, {"check", folder.File("game")}), 1);
  const std::string output = folder.Read("stdout.txt");
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1001);
  EXPECT_NE(output.find("scr/open.scr:1007: unknown statement word \"frobnicate\""),
            std::string::npos);
  EXPECT_EQ(output.find("scr/open.scr:1008: unknown"), std::string::npos);
  EXPECT_NE(output.find("scr/open.scr:3008: 2000 more problems of the kinds listed (1000 of each "
                        "are) are not listed"),
            std::string::npos)
      << output.substr(output.size() - 300);
}

// The game plays a loose wav/NAME.ogg where wav/NAME.wav is missing.
TEST(CheckToolTest, ALooseOggSoundIsFound) {
  TempFolder folder;
  WriteGame(folder, With(kCleanLines, "se1 theme"));
  std::filesystem::remove(folder.File("game/wav/theme.wav"));
  folder.Write("game/wav/theme.ogg", Fixture("media/tone.oga"));
  EXPECT_EQ(RunTool(folder, {"check", folder.File("game")}), 0) << folder.Read("stdout.txt");
}

// A CMYK document, as painting programs save one for print.
std::string CmykDocument() {
  testing::PsdDocument document;
  document.channels = 4;
  document.width = 4;
  document.height = 4;
  document.colourMode = 4;
  document.merged = testing::RawBlock(testing::Bytes(4 * 4 * 4, 0x40));
  const testing::Bytes bytes = testing::MakePsd(document);
  return {bytes.begin(), bytes.end()};
}

// Files that are there but that the game refuses when it opens them, each found at the line
// that names it with the reason in words (tests/fixtures/media/make-fixtures.sh and
// tests/fixtures/pictures/make-fixtures.sh made the tools' files).
TEST(CheckToolTest, FindsFilesTheGameWillRefuseWithTheirReason) {
  const struct {
    std::string statement;  // line 8
    std::string file;       // in the game folder
    std::string bytes;
    std::vector<std::string> report;  // what the report line says after "scr/open.scr:8: "
  } cases[] = {
      {"bg1 print", "cg/print.psd", CmykDocument(),
       {"picture \"print\" cannot be shown: ", "colour mode CMYK; save it again in RGB colour"}},
      {"se1 adpcm", "wav/adpcm.wav", Fixture("media/adpcm.wav"),
       {"sound \"adpcm\" cannot be played: ADPCM WAVE is not supported: convert it with "
        "`sox IN -e signed -b 16 OUT.wav`"}},
      {"bgm1 opus", "wav/opus.ogg", Fixture("media/opus.ogg"),
       {"sound \"opus\" cannot be played: Opus audio is not supported: convert it with "
        "`ffmpeg -i IN -c:a libvorbis OUT.ogg`"}},
      {"midi nocturne", "nocturne.mid",
       std::string("MThd\0\0\0\6\0\0\0\1\0\x60MTrk\0\0\0\x20\0\x90\x3c", 25),
       {"MIDI file \"nocturne\" cannot be played: the MIDI file ends"}},
      {"sp1 hero", "cg/hero.psd", Fixture("pictures/gimp-sprite.psd"),
       {"picture \"hero\" has ", " layers, which the engine plays as animation cells",
        "flatten it: halcyra-tool picture cg/hero.psd --flatten OUT.psd"}},
      // Pictures the game shows, but not as their maker meant.
      {"bg1 narrow", "cg/narrow.psd", testing::FlatDocument(700, 600),
       {"picture \"narrow\" is 700x600, smaller than the 800x600 screen it fills as a "
        "background: the rest of the screen stays black"}},
      {"bg2 room tall", "cg/tall.psd", testing::FlatDocument(200, 800),
       {"picture \"tall\" is 200x800, taller than the 600-pixel screen a sprite stands on"}},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    WriteGame(folder, With(kCleanLines, c.statement));
    folder.Write("game/" + c.file, c.bytes);
    EXPECT_EQ(RunTool(folder, {"check", folder.File("game")}), 1) << c.statement;
    const std::string output = folder.Read("stdout.txt");
    EXPECT_EQ(output.rfind("scr/open.scr:8: " + c.report.front(), 0), 0u) << output;
    for (const std::string& words : c.report) {
      EXPECT_NE(output.find(words), std::string::npos) << words << "\n" << output;
    }
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
  }
}

// A file is opened once a game: a second statement naming it adds no report, and a layered
// document used as a cell animation (not shown as a still picture) is no fault.
TEST(CheckToolTest, ReportsARefusedFileOnceAndLayersOnlyOnStillPictures) {
  TempFolder folder;
  std::vector<std::string> lines = kCleanLines;
  lines.insert(lines.end(), {"se1 adpcm", "se1 adpcm", "ef2 hero room"});
  WriteGame(folder, With(lines, "; end"));
  folder.Write("game/wav/adpcm.wav", Fixture("media/adpcm.wav"));
  folder.Write("game/cg/hero.psd", Fixture("pictures/gimp-sprite.psd"));
  EXPECT_EQ(RunTool(folder, {"check", folder.File("game")}), 1);
  const std::string output = folder.Read("stdout.txt");
  EXPECT_NE(output.find("scr/open.scr:8: sound \"adpcm\" cannot be played"), std::string::npos)
      << output;
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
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

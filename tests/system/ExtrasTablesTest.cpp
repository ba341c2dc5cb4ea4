/*
 * Checks that the extras tables (gallery groups, recollections, music tracks and voices) parse
 * text lines into entries and report each broken line through a callback, giving its line number
 * and fault. Each test builds a fresh ExtrasTables, runs one or more parsers on inline text, and
 * then reads entries back by their index. The last test reads the tables through Read from the
 * fixture's script folder, where any broken line is reported in a message box.
 */
#include "system/ExtrasTables.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/ScriptFixture.h"

namespace halcyra {
namespace {

// Collects the line number and fault of each report, in call order, so a test can compare them as
// whole vectors; the line text passed to the callback is ignored.
struct BadLines {
  std::vector<int> numbers;
  std::vector<TableFault> faults;
  // The callback captures this, so the BadLines must outlive the parse it is handed to.
  ExtrasTables::BadLine Note() {
    return [this](int line, std::string_view, TableFault fault) {
      numbers.push_back(line);
      faults.push_back(fault);
    };
  }
};

TEST(ExtrasTablesTest, GalleryGroupsKeepTheirPicturesInLineOrder) {
  ExtrasTables tables;
  BadLines bad;
  std::string text = "; group picture flag\r\n0 ev01 1100\r\n0 ev01b F1101\r\n\r\n95\tev99 2020\r\n";
  for (int i = 0; i < 17; ++i) text += "3 pic" + std::to_string(i) + " 1200\n";  // the 17th is one too many
  tables.ParseGallery(text, bad.Note());
  ASSERT_EQ(tables.Group(0).size(), 2u);
  EXPECT_EQ(tables.Group(0)[1].name, "ev01b");
  EXPECT_EQ(tables.Group(0)[1].flag, 1101);
  EXPECT_EQ(tables.Group(95)[0].flag, 2020);
  EXPECT_EQ(tables.Group(3).size(), 16u);
  // A group that no line names reads as empty rather than failing.
  EXPECT_TRUE(tables.Group(1).empty());
  EXPECT_EQ(bad.numbers, std::vector<int>{22});
  EXPECT_EQ(bad.faults, std::vector<TableFault>{TableFault::kTooMany});
}

// Each broken line is named by its number and the lines around it are kept.
TEST(ExtrasTablesTest, BrokenLinesOfEveryTableAreNamedAndPassedOver) {
  // badLines lists, in order, the line numbers that must be reported; every case's first line is
  // valid and is not among them.
  struct Case {
    const char* table;
    std::string text;
    std::vector<int> badLines;
  };
  const std::vector<Case> cases = {
      {"gallery", "0 ev01 1100\n96 ev02 1100\n1 ev03\n2 ev04 F2048\n3 ev05 x\n4 ev06 1100 7\n", {2, 3, 4, 5, 6}},
      {"recollection", "0 1300 kaisou1 7 100 100 200 40\n0 1301 again 0 1 1 1 1\n1 1302 k 0 1 1 0 40\n"
                       "96 1300 k 0 1 1 1 1\n2 1303 k 0 1 1 1\n3 1304 k 0 1 1 801 40\n4 1305 k 0 1 1 20 601\n"
                       "5 1306 k -9 0 0 800 600\n",
       {2, 3, 4, 5, 6, 7}},
      {"music", "0 bgm01 1400 100 200\n18 bgm02 1401 1 1\n1 bgm03 1402 1\n0 bgm04 1403 1 1\n", {2, 3, 4}},
      {"voice", "14 v01 1500 10 20\n15 v02 1501 1 1\n1 v03 -1 1 1\n", {2, 3}},
  };
  // Each case gets fresh tables and a fresh collector, so no reports carry over from one case to
  // the next.
  for (const Case& c : cases) {
    ExtrasTables tables;
    BadLines bad;
    const std::string table = c.table;
    if (table == "gallery") tables.ParseGallery(c.text, bad.Note());
    if (table == "recollection") tables.ParseRecollections(c.text, bad.Note());
    if (table == "music") tables.ParseMusic(c.text, bad.Note());
    if (table == "voice") tables.ParseVoices(c.text, bad.Note());
    EXPECT_EQ(bad.numbers, c.badLines) << table;
  }
}

TEST(ExtrasTablesTest, EntriesCarryTheirScriptValueAndPlaces) {
  ExtrasTables tables;
  // A null callback is accepted when a test has no use for the reports. The words are index, flag,
  // script, value, then x, y, width and height.
  tables.ParseRecollections("5 F1300 kaisou1 7 100 120 200 40\n", nullptr);
  tables.ParseMusic("17 bgm03 1400 100 200\n", nullptr);
  tables.ParseVoices("0 mir001 1500 10 20\n", nullptr);
  const ExtrasTables::Recollection& recollection = tables.RecollectionAt(5);
  EXPECT_EQ(recollection.flag, 1300);
  EXPECT_EQ(recollection.script, "kaisou1");
  EXPECT_EQ(recollection.value, 7);
  EXPECT_EQ(recollection.width, 200);
  // A recollection index that no line fills reads back with kNoFlag.
  EXPECT_EQ(tables.RecollectionAt(4).flag, ExtrasTables::kNoFlag);
  EXPECT_EQ(tables.Track(17).file, "bgm03");
  EXPECT_EQ(tables.Track(17).y, 200);
  EXPECT_EQ(tables.Voice(0).file, "mir001");
  EXPECT_EQ(tables.Voice(0).x, 10);
}

class ExtrasTablesFileTest : public testing::ScriptFixture {};

// Only cgmode.txt and music.txt exist in the folder. The recollection and voice entries therefore
// keep kNoFlag, and the broken second gallery line produces the one message box, captioned with
// its file's path.
TEST_F(ExtrasTablesFileTest, TheGameFilesAreReadAndMissingOnesLeaveTheirScreensEmpty) {
  folder_.Write("scr/cgmode.txt", "0 ev01 1100\r\nbroken\r\n");
  folder_.Write("cg/ev01.psd", "a picture the gallery can name");
  folder_.Write("scr/music.txt", "0 bgm01 1400 100 200\r\n");
  ExtrasTables tables;
  tables.Read(script_);
  EXPECT_EQ(tables.Group(0).size(), 1u);
  EXPECT_EQ(tables.Track(0).file, "bgm01");
  EXPECT_EQ(tables.RecollectionAt(0).flag, ExtrasTables::kNoFlag);
  EXPECT_EQ(tables.Voice(0).flag, ExtrasTables::kNoFlag);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_TRUE(Reported("broken"));
  EXPECT_EQ(platform_.MessageBoxes()[0].request.caption, "scr/cgmode.txt");
}

}  // namespace
}  // namespace halcyra

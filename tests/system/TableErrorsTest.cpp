// What a game maker reads about the broken lines of the game's tables: one box a file a run,
// captioned with the file's path, each line named with what is wrong with it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/text/ShiftJis.h"
#include "system/ExtrasTables.h"
#include "system/OptionLayout.h"
#include "system/OptionScreen.h"
#include "tests/support/ScriptFixture.h"

namespace halcyra {
namespace {

class TableErrorsTest : public testing::ScriptFixture {
 protected:
  TableErrorsTest() { folder_.Write("cg/ev01.bmp", "a picture the gallery can name"); }

  // The text (UTF-8) of every box shown so far, by its caption.
  std::map<std::string, std::vector<std::string>> BoxesByCaption() const {
    std::map<std::string, std::vector<std::string>> boxes;
    for (const MessageBoxRecord& box : platform_.MessageBoxes()) {
      boxes[ShiftJisToUtf8(box.request.caption)].push_back(ShiftJisToUtf8(box.request.text));
    }
    return boxes;
  }
};

TEST_F(TableErrorsTest, EachBrokenLineSaysWhatIsWrongInOneBoxAFile) {
  std::string gallery = "0 ev01 1100\r\n0 nosuch 1100\r\n96 ev01 1100\r\n0 ev01\r\n0 ev01 F1x\r\n";
  for (int picture = 0; picture < 16; ++picture) gallery += "1 ev01 1101\r\n";
  gallery += "1 ev01 1102\r\n";  // line 22: the group's seventeenth
  folder_.Write("scr/cgmode.txt", gallery);
  folder_.Write("scr/kaisou.txt", "0 1300 kaisou1 0 0 0 100 40\r\n0 1301 kaisou2 0 0 0 100 40\r\n"
                                  "1 1302 kaisou3 0 0 0 801 40\r\n");
  folder_.Write("scr/music.txt", "0 bgm01 1400 100 200\r\n18 bgm02 1401 1 1\r\n");
  folder_.Write("scr/option.txt", "nosuch 1 2 3 4\r\nok 700 500 200 50\r\nok 10 10 x 40\r\n");
  const struct {
    const char* caption;
    const char* wording;
  } cases[] = {
      {"scr/cgmode.txt", "2行目: 絵が見つかりません: 0 nosuch 1100"},
      {"scr/cgmode.txt", "3行目: 番号が範囲外です: 96 ev01 1100"},
      {"scr/cgmode.txt", "4行目: 書式が違います: 0 ev01"},
      {"scr/cgmode.txt", "5行目: 書式が違います: 0 ev01 F1x"},
      {"scr/cgmode.txt", "22行目: 項目が多すぎます: 1 ev01 1102"},
      {"scr/kaisou.txt", "2行目: 同じ番号の行がすでにあります: 0 1301 kaisou2"},
      {"scr/kaisou.txt", "3行目: 番号が範囲外です: 1 1302 kaisou3"},
      {"scr/music.txt", "2行目: 番号が範囲外です: 18 bgm02"},
      {"scr/option.txt", "1行目: その名前の項目はありません: nosuch 1 2 3 4"},
      {"scr/option.txt", "2行目: 番号が範囲外です: ok 700 500 200 50"},
      {"scr/option.txt", "3行目: 書式が違います: ok 10 10 x 40"},
  };
  ExtrasTables tables;
  tables.Read(script_);
  ReadOptionLayout(script_);
  // The screens read their tables again each time they open: nothing more is shown.
  tables.Read(script_);
  ReadOptionLayout(script_);
  const auto boxes = BoxesByCaption();
  EXPECT_EQ(boxes.size(), 4u);
  for (const auto& c : cases) {
    const auto box = boxes.find(c.caption);
    ASSERT_NE(box, boxes.end()) << c.caption;
    ASSERT_EQ(box->second.size(), 1u) << c.caption;
    EXPECT_NE(box->second[0].find(c.wording), std::string::npos) << c.wording << "\n" << box->second[0];
  }
  EXPECT_EQ(tables.Group(0).size(), 1u);
  EXPECT_EQ(tables.Group(1).size(), 16u);
}

}  // namespace
}  // namespace halcyra

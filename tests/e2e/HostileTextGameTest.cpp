// Texts a game or a player writes, in front of the dialog library on the demo game: a table line
// holding a NUL, a table of many broken lines opened twice, a hero name holding a NUL when the
// settings dialog opens. The game stays up, the box shows what is wrong, and at the quit the
// read list and the settings are written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "config/IniFile.h"
#include "platform/text/ShiftJis.h"
#include "system/SaveData.h"
#include "tests/support/DemoRun.h"
#include "tests/support/DemoTitle.h"

namespace halcyra {
namespace {

using namespace std::string_literals;

constexpr char kOpenExtras[] = "wait click 600 385\n";
constexpr char kQuit[] = "wait close\n+0 box はい\n";

class HostileTextGameTest : public ::testing::Test {
 protected:
  // The extras are offered from the title once F2000 is set in the system data.
  HostileTextGameTest() {
    auto system = MakeClearedRecord();
    system->flags[2000] = 1;
    system->checksum = system->ComputeChecksum();
    run_.game.Write(SlotFileName(kSystemSlot),
                    std::string(reinterpret_cast<const char*>(system.get()), sizeof(GameState)));
  }

  int BoxesCaptioned(const std::string& captionUtf8) const {
    int count = 0;
    for (const MessageBoxRecord& box : run_.boxes) {
      if (ShiftJisToUtf8(box.request.caption).starts_with(captionUtf8)) ++count;
    }
    return count;
  }

  void ExpectQuitWroteItsFiles() const {
    EXPECT_TRUE(std::filesystem::exists(run_.game.Path() / "SaveXXX.dat"));
    EXPECT_TRUE(std::filesystem::exists(run_.game.Path() / "halcyra-gdi.ini"));
  }

  testing::DemoRun run_;
};

TEST_F(HostileTextGameTest, ANulInAnExtrasTableLineIsShownAsAnEscape) {
  run_.game.Write("scr/cgmode.txt", "0 ev_harbour 1100\r\n0 ev\0harbour\r\n"s);
  run_.Play(std::string(kOpenExtras) + "wait key Enter\nwait key Escape\n" + kQuit, 1500);
  ASSERT_EQ(BoxesCaptioned("scr/cgmode.txt"), 1);
  for (const MessageBoxRecord& box : run_.boxes) {
    if (!ShiftJisToUtf8(box.request.caption).starts_with("scr/cgmode.txt")) continue;
    EXPECT_NE(box.shownText.find("0 ev\\x00harbour"), std::string::npos) << box.shownText;
  }
  ExpectQuitWroteItsFiles();
}

// A table of a hundred broken lines (a file saved as UTF-16, say) costs one box for the whole
// run, however often its screen opens: it counts the lines and names the first ones.
TEST_F(HostileTextGameTest, ManyBrokenTableLinesMakeOneBoxForTheRun) {
  std::string table;
  for (int i = 0; i < 100; ++i) table += "broken line " + std::to_string(i) + "\r\n";
  run_.game.Write("scr/cgmode.txt", table);
  run_.Play(std::string(kOpenExtras) + "wait key Enter\nwait key Escape\n" + kOpenExtras +
                "wait key Escape\n" + kQuit,
            2500);
  ASSERT_EQ(BoxesCaptioned("scr/cgmode.txt"), 1);
  const MessageBoxRecord* shown = nullptr;
  for (const MessageBoxRecord& box : run_.boxes) {
    if (ShiftJisToUtf8(box.request.caption).starts_with("scr/cgmode.txt")) shown = &box;
  }
  EXPECT_NE(shown->shownText.find("100行を読み飛ばしました"), std::string::npos) << shown->shownText;
  EXPECT_NE(shown->shownText.find("1行目: 書式が違います: broken line 0"), std::string::npos) << shown->shownText;
  EXPECT_NE(shown->shownText.find("5行目: 書式が違います: broken line 4"), std::string::npos) << shown->shownText;
  EXPECT_EQ(shown->shownText.find("6行目"), std::string::npos) << shown->shownText;
  ExpectQuitWroteItsFiles();
}

TEST_F(HostileTextGameTest, TheSettingsDialogOpensOverAHeroNameHoldingANul) {
  run_.game.Write("halcyra-gdi.ini", "[User]\r\nName=\x88\xea\0\x96\xe7\r\n"s);
  // A page is read first, so that the read list has something to write; the key wait under the
  // dialog takes no further wait line, so the window is closed at a frame.
  run_.Play(std::string(testing::kPassDemoTitle) +
                "wait click 400 300\nwait rclick 400 300\nwait menu CmOption\n"
                "wait dialog set TbMsgSpeed 11\n+0 dialog press BtOk\n600 close\nwait box はい\n",
            2000);
  ASSERT_EQ(run_.dialogs.size(), 1u);
  EXPECT_EQ(run_.dialogs[0].answer, "BtOk");
  ExpectQuitWroteItsFiles();
  IniFile ini;
  ASSERT_TRUE(ini.Load(run_.game.File("halcyra-gdi.ini")));
  EXPECT_EQ(ini.ReadInteger("Message", "Speed", -1), 11);
}

}  // namespace
}  // namespace halcyra

#include "app/THelpForm.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/ShiftJis.h"
#include "platform/window/HeadlessPlatform.h"
#include "tests/support/IgnoredEvents.h"

namespace halcyra {
namespace {

// A line's width in half-width cells: a Shift-JIS double-byte character is two.
std::size_t ShownWidth(const std::string& utf8) { return Utf8ToShiftJis(utf8).size(); }

TEST(THelpFormTest, TheHelpPageNamesEveryKeyTheGameAnswersTo) {
  Dialog dialog;
  THelpForm::Build(dialog, KeyMap(Settings::KeyMap{}));
  EXPECT_EQ(ShiftJisToUtf8(dialog.caption), "キーボード説明");
  const DialogControl& text = *dialog.Find(THelpForm::kText);
  EXPECT_TRUE(text.readOnly);
  const std::string help = ShiftJisToUtf8(text.text);
  for (const char* key : {"[Ctrl]", "[Enter]", "[スペース]", "[Esc]", "[Page Up]", "[Page Down]",
                          "[Home]", "[End]", "[F1]", "[F2]", "[Shift]＋[F1]", "[Shift]＋[F2]",
                          "[Shift]＋[↓]", "[Shift]＋[↑]", "[↑] [↓] [←] [→]", "[ゲームパッド]",
                          "［メニュー・確認・設定の画面で］十字キー …… 選ぶ／A …… 決定",
                          "B …… 閉じる・キャンセル／START …… OK", "[F1] …… キーボード説明",
                          "[M] …… メニューを開く", "[S] …… セーブ画面を開く", "[L] …… ロード画面を開く",
                          "[F5] …… クイックセーブ", "[F9] …… クイックロード",
                          "[PageUp] …… バックログを開く", "[A] …… オートモードの切り替え",
                          "[Tab] …… スキップモードの切り替え", "[H] …… ウィンドウを隠す",
                          "[F12] …… 画面をスクリーンショット", "[F11]／[Alt]＋[Enter] …… ウィンドウ表示と全画面表示",
                          "[O] …… 設定を開く", "[KeyMap]"}) {
    EXPECT_NE(help.find(key), std::string::npos) << key;
  }
  // Every line fits the page's width (67 half-width cells).
  std::size_t lineStart = 0;
  for (std::size_t end = help.find('\n'); lineStart < help.size();
       lineStart = end + 1, end = help.find('\n', lineStart)) {
    if (end == std::string::npos) end = help.size();
    EXPECT_LE(ShownWidth(help.substr(lineStart, end - lineStart)), 67u) << help.substr(lineStart, end - lineStart);
  }
  // The page cannot be edited, and "閉じる" closes it.
  EXPECT_FALSE(dialog.SetText(THelpForm::kText, "x"));
  EXPECT_EQ(ShiftJisToUtf8(dialog.Find(THelpForm::kClose)->caption), "閉じる");
}

// The page shows the keys as the settings file maps them: a moved action under its new key, an
// action without a key not at all.
TEST(THelpFormTest, TheHelpPageShowsTheKeysOfThePlayersMap) {
  Settings::KeyMap lists;
  lists.save = "F2";
  lists.autoMode = "";
  const std::string help = ShiftJisToUtf8(THelpForm::HelpText(KeyMap(lists)));
  EXPECT_NE(help.find("[F2] …… セーブ画面を開く"), std::string::npos);
  EXPECT_EQ(help.find("[S] …… セーブ画面を開く"), std::string::npos);
  EXPECT_EQ(help.find("オートモードの切り替え"), std::string::npos);
}

TEST(THelpFormTest, EnterOrNoAnswerClosesIt) {
  for (const char* input : {"wait key Enter\n", ""}) {
    HeadlessPlatform platform;
    platform.OpenWindow(800, 600);
    std::string error;
    ASSERT_TRUE(platform.LoadInputScript(input, error)) << error;
    testing::IgnoredEvents nobody;
    THelpForm::Run(platform, nobody, KeyMap(Settings::KeyMap{}));
    ASSERT_EQ(platform.Dialogs().size(), 1u);
    EXPECT_EQ(platform.Dialogs()[0].answer, THelpForm::kClose);
  }
}

}  // namespace
}  // namespace halcyra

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
  THelpForm::Build(dialog);
  EXPECT_EQ(ShiftJisToUtf8(dialog.caption), "キーボード説明");
  const DialogControl& text = *dialog.Find(THelpForm::kText);
  EXPECT_TRUE(text.readOnly);
  const std::string help = ShiftJisToUtf8(text.text);
  for (const char* key : {"[Ctrl]", "[Enter]", "[スペース]", "[Esc]", "[Page Up]", "[Page Down]",
                          "[Home]", "[End]", "[F1]", "[F2]", "[Shift]＋[F1]", "[Shift]＋[F2]",
                          "[Shift]＋[↓]", "[Shift]＋[↑]", "[↑] [↓] [←] [→]", "[Alt]＋[Enter]", "[F12]", "[ゲームパッド]",
                          "［メニュー・確認・設定の画面で］十字キー …… 選ぶ／A …… 決定",
                          "B …… 閉じる・キャンセル／START …… OK", "[F1] …… キーボード説明"}) {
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

TEST(THelpFormTest, EnterOrNoAnswerClosesIt) {
  for (const char* input : {"wait key Enter\n", ""}) {
    HeadlessPlatform platform;
    platform.OpenWindow(800, 600);
    std::string error;
    ASSERT_TRUE(platform.LoadInputScript(input, error)) << error;
    testing::IgnoredEvents nobody;
    THelpForm::Run(platform, nobody);
    ASSERT_EQ(platform.Dialogs().size(), 1u);
    EXPECT_EQ(platform.Dialogs()[0].answer, THelpForm::kClose);
  }
}

}  // namespace
}  // namespace halcyra

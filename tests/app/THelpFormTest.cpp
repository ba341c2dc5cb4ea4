#include "app/THelpForm.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/window/HeadlessPlatform.h"
#include "platform/text/ShiftJis.h"
#include "tests/support/IgnoredEvents.h"

namespace halcyra {
namespace {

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
                          "［メニュー・確認・設定の画面で］十字キー …… 選ぶ／A …… 決定／B …… 閉じる・キャンセル／START …… OK"}) {
    EXPECT_NE(help.find(key), std::string::npos) << key;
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

/*
 * Checks the name form and the comment form through the Dialog each one builds. Each test edits a
 * control with SetText or Type, then reads back the control's text and caret and the state of the
 * controls next to it. The forms hold Shift-JIS bytes, so UTF-8 cases are converted going in and
 * converted back before they are compared. The name form is also run whole on a headless platform
 * driven by an input script, which decides whether the new name reaches the target string.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/TComForm.h"
#include "app/TNameForm.h"
#include "platform/text/ShiftJis.h"
#include "platform/window/HeadlessPlatform.h"
#include "tests/support/IgnoredEvents.h"

namespace halcyra {
namespace {

std::string Sjis(const char* utf8) { return Utf8ToShiftJis(utf8); }

class NameFormTest : public ::testing::Test {
 protected:
  // Members are built before the constructor body runs, so dialog_ already exists when Build fills
  // it with the controls that the helpers look up by id.
  NameFormTest() : form_(Sjis("一也"), Sjis("太郎"), 10) { form_.Build(dialog_); }

  const DialogControl& Edit() const { return *dialog_.Find(TNameForm::kEdit); }
  bool OkEnabled() const { return dialog_.Find(TNameForm::kOk)->enabled; }

  TNameForm form_;
  Dialog dialog_;
};

// Half-width letters and digits become full-width; other single-byte characters and full-width
// spaces go, the caret kept, and the note under the field says so at once.
TEST_F(NameFormTest, LettersWidenOtherSingleByteCharactersGoAndTheNoteSaysWhy) {
  struct Case {
    const char* typed;  // UTF-8, typed at the caret after "太"
    const char* name;
    // Bytes, not characters: in "太ａ郎" the caret after "ａ" is 2 + 2 = 4.
    int caret;          // bytes
    bool refused;       // the note shows
  };
  const Case cases[] = {
      {"a", "太ａ郎", 4, false},
      {"Taro", "太Ｔａｒｏ郎", 10, false},
      {"7", "太７郎", 4, false},
      {"次", "太次郎", 4, false},
      {"　", "太郎", 2, true},
      {"x次 y", "太ｘ次ｙ郎", 8, true},
      {"ｱ", "太郎", 2, true},  // half-width katakana is a single byte
      {"ｶﾅ次", "太次郎", 4, true},  // ...all of it: 0xC0-0xDF lead no pair
      {"ﾟ次", "太次郎", 4, true},
      {"!", "太郎", 2, true},
  };
  for (const Case& c : cases) {
    // Each case starts again from "太郎" with the caret at byte 2, between the two characters, so no
    // earlier case's text or note carries over.
    ASSERT_TRUE(dialog_.SetText(TNameForm::kEdit, Sjis("太郎"), 2));
    ASSERT_TRUE(dialog_.Type(TNameForm::kEdit, Sjis(c.typed)));
    EXPECT_EQ(ShiftJisToUtf8(Edit().text), c.name) << c.typed;
    EXPECT_EQ(Edit().caret, c.caret) << c.typed;
    EXPECT_EQ(dialog_.Find(TNameForm::kRefused)->visible, c.refused) << c.typed;
  }
}

TEST_F(NameFormTest, OkIsDisabledWhileTheFieldIsEmpty) {
  EXPECT_TRUE(OkEnabled());
  ASSERT_TRUE(dialog_.SetText(TNameForm::kEdit, ""));
  EXPECT_FALSE(OkEnabled());
  // Pressing a disabled OK fails and does not close the dialog.
  EXPECT_FALSE(dialog_.Press(TNameForm::kOk));
  // Both characters are refused, so the field stays empty and OK stays disabled.
  ASSERT_TRUE(dialog_.Type(TNameForm::kEdit, "!?"));
  EXPECT_EQ(Edit().text, "");
  EXPECT_FALSE(OkEnabled());
  ASSERT_TRUE(dialog_.Press(TNameForm::kDefault));
  EXPECT_EQ(ShiftJisToUtf8(Edit().text), "一也");
  EXPECT_TRUE(OkEnabled());
  // The default button only refills the field; it does not answer the dialog.
  EXPECT_FALSE(dialog_.Answer().has_value());
}

// A length of 10 allows 20 bytes: twelve double-byte characters (24 bytes) are cut to the first
// ten.
TEST_F(NameFormTest, TheFieldHoldsTwiceTheLengthInBytes) {
  ASSERT_TRUE(dialog_.SetText(TNameForm::kEdit, Sjis("あいうえおかきくけこさし")));
  EXPECT_EQ(ShiftJisToUtf8(Edit().text), "あいうえおかきくけこ");
}

TEST(NameFormRunTest, OkCopiesTheNameIntoTheTargetAndCancelLeavesIt) {
  const std::pair<const char*, const char*> cases[] = {
      {"wait dialog set EdName 花子\n+0 dialog press BtOk\n", "花子"},
      {"wait dialog set EdName 花子\n+0 dialog press BtCancel\n", "太郎"},
      {"wait dialog press BtDefault\n+0 key Enter\n", "一也"},
  };
  for (const auto& [input, expected] : cases) {
    HeadlessPlatform platform;
    platform.OpenWindow(320, 240);
    std::string error;
    ASSERT_TRUE(platform.LoadInputScript(input, error)) << error;
    testing::IgnoredEvents nobody;
    std::string name = Sjis("太郎");
    // The target keeps "太郎" unless the dialog ends with OK; in the third case Enter accepts the
    // default name.
    TNameForm::Run(platform, nobody, Sjis("一也"), name, 10);
    EXPECT_EQ(ShiftJisToUtf8(name), expected) << input;
  }
}

TEST(CommentFormTest, TheCommentIsCutAt56BytesWithoutSplittingACharacter) {
  struct Case {
    std::string typed;
    std::string kept;
  };
  // With 55 single bytes, a double-byte character would end at byte 57, past the 56-byte limit.
  const std::string fiftyFive(55, 'a');
  const Case cases[] = {
      {std::string(57, 'a'), std::string(56, 'a')},
      {fiftyFive + "\x82\xa0", fiftyFive},               // the character at byte 55 goes whole
      {std::string(54, 'a') + "\x82\xa0" "b", std::string(54, 'a') + "\x82\xa0"},
      {"a\\b\\\\c", "abc"},
      {"\x95\\\x8e\xa6", "\x95\\\x8e\xa6"},  // 表示: a second byte 0x5C is no backslash
  };
  for (const Case& c : cases) {
    TComForm form{""};
    Dialog dialog;
    form.Build(dialog);
    ASSERT_TRUE(dialog.SetText(TComForm::kEdit, c.typed));
    EXPECT_EQ(dialog.Find(TComForm::kEdit)->text, c.kept) << c.typed;
    EXPECT_EQ(form.Comment(), c.kept);
  }
}

TEST(CommentFormTest, RemovedBackslashesKeepTheCaretWhereTheTypingWas) {
  TComForm form{""};
  Dialog dialog;
  form.Build(dialog);
  // Caret at byte 2 ("ab|cd"); of the typed "\x\" only "x" stays, and the caret moves past it to
  // byte 3.
  ASSERT_TRUE(dialog.SetText(TComForm::kEdit, "abcd", 2));
  ASSERT_TRUE(dialog.Type(TComForm::kEdit, "\\x\\"));
  EXPECT_EQ(dialog.Find(TComForm::kEdit)->text, "abxcd");
  EXPECT_EQ(dialog.Find(TComForm::kEdit)->caret, 3);
}

}  // namespace
}  // namespace halcyra

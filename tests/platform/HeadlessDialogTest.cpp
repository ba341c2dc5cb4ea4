/*
 * Drives the headless platform's dialog runner from input scripts: a two-page settings dialog is
 * built with Shift-JIS captions, script lines set its controls, switch pages and press buttons,
 * and the tests read back the button name returned and the values left in the controls. The
 * fixture presents a plain grey frame first, so a frame observer can tell the dialog drawn over it
 * from the game's own frame. A script must be loaded before RunDialog runs; lines naming absent or
 * hidden controls are dropped, and an unanswered dialog returns its cancel button.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dialogs/Dialog.h"
#include "platform/text/ShiftJis.h"
#include "platform/window/HeadlessPlatform.h"
#include "tests/support/IgnoredEvents.h"

namespace halcyra {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
// The fill of the game's frame; the dialog must change the centre pixel away from it and leave it
// there again after closing.
constexpr std::uint32_t kGrey = 0xFF404040u;

// Captions are written in UTF-8 here and stored as Shift-JIS, the encoding the dialog holds.
DialogControl Make(DialogControlKind kind, const char* name, const char* captionUtf8 = "") {
  DialogControl control;
  control.kind = kind;
  control.name = name;
  control.caption = Utf8ToShiftJis(captionUtf8);
  return control;
}

// A two-page dialog with one control of each kind the lines work.
void BuildDialog(Dialog& dialog) {
  dialog.caption = Utf8ToShiftJis("設定");
  DialogControl bar = Make(DialogControlKind::kTrackBar, "TbSpeed", "速度");
  // A maximum of 16 leaves room for the value 9 the script sets.
  bar.maximum = 16;
  DialogControl radio = Make(DialogControlKind::kRadioGroup, "RgType", "種類");
  radio.items = {Utf8ToShiftJis("影付き"), Utf8ToShiftJis("縁取り")};
  DialogControl edit = Make(DialogControlKind::kEdit, "EdName", "名前");
  DialogPage first;
  first.name = "TsFirst";
  first.caption = Utf8ToShiftJis("一");
  first.controls = {bar, radio, edit};
  DialogPage second;
  second.name = "TsSecond";
  second.caption = Utf8ToShiftJis("二");
  second.controls = {Make(DialogControlKind::kCheckBox, "CbOn", "オン")};
  dialog.pages = {first, second};
  dialog.buttons = {Make(DialogControlKind::kButton, "BtOk", "OK"),
                    Make(DialogControlKind::kButton, "BtCancel", "キャンセル")};
  // Enter and a pressed BtOk both end with this name; Escape or a script that runs out ends with
  // the cancel button's name.
  dialog.defaultButton = "BtOk";
  dialog.cancelButton = "BtCancel";
}

class HeadlessDialogTest : public ::testing::Test {
 protected:
  HeadlessDialogTest() {
    platform_.OpenWindow(kWidth, kHeight);
    const std::vector<std::uint32_t> grey(static_cast<std::size_t>(kWidth) * kHeight, kGrey);
    platform_.PresentFrame(grey.data(), kWidth, kHeight, kWidth);
    BuildDialog(dialog_);
  }

  std::string Run(const std::string& input) {
    std::string error;
    EXPECT_TRUE(platform_.LoadInputScript(input, error)) << error;
    // The observer samples only the centre pixel, where the dialog is expected to cover the grey.
    platform_.SetFrameObserver([this](int, const std::uint32_t* pixels, int, int) {
      ++framesDrawn_;
      centre_ = pixels[static_cast<std::size_t>(kHeight / 2) * kWidth + kWidth / 2];
    });
    return platform_.RunDialog(dialog_, nobody_);
  }

  HeadlessPlatform platform_;
  testing::IgnoredEvents nobody_;
  Dialog dialog_;
  int framesDrawn_ = 0;
  std::uint32_t centre_ = kGrey;
};

TEST_F(HeadlessDialogTest, LinesChooseAPageSetControlsTypeAndPressAButton) {
  const std::string answer = Run(
      "wait dialog set TbSpeed 9\n"
      "+0 dialog set RgType 縁取り\n"
      "+0 dialog type EdName 太郎\n"
      "+0 dialog page TsSecond\n"
      "+0 dialog set CbOn 1\n"
      "+0 dialog press BtOk\n");
  EXPECT_EQ(answer, "BtOk");
  EXPECT_EQ(dialog_.Find("TbSpeed")->value, 9);
  // A radio group's value is the index of the item whose caption the line named: 縁取り is item 1.
  EXPECT_EQ(dialog_.Find("RgType")->value, 1);
  EXPECT_EQ(ShiftJisToUtf8(dialog_.Find("EdName")->text), "太郎");
  EXPECT_EQ(dialog_.Find("CbOn")->value, 1);
  ASSERT_EQ(platform_.Dialogs().size(), 1u);
  EXPECT_EQ(platform_.Dialogs()[0].captionUtf8, "設定");
  EXPECT_EQ(platform_.Dialogs()[0].answer, "BtOk");
  // The dialog was drawn over the frame, and the frame is the game's again once it closed.
  EXPECT_GT(framesDrawn_, 1);
  EXPECT_NE(centre_, kGrey);
  // LastFrame is the game's frame once the dialog has closed, so its centre is grey again.
  EXPECT_EQ(platform_.LastFrame()[static_cast<std::size_t>(kHeight / 2) * kWidth + kWidth / 2], kGrey);
}

TEST_F(HeadlessDialogTest, ADialogNobodyAnswersIsCancelled) {
  EXPECT_EQ(Run(""), "BtCancel");
  // An unanswered dialog leaves every control at its starting value, so the bar stays at 0.
  EXPECT_EQ(dialog_.Find("TbSpeed")->value, 0);
}

TEST_F(HeadlessDialogTest, EnterPressesTheDefaultButtonAndEscapeCancels) {
  EXPECT_EQ(Run("wait key Enter\n"), "BtOk");
  Dialog second;
  BuildDialog(second);
  std::string error;
  ASSERT_TRUE(platform_.LoadInputScript("wait key Escape\n", error)) << error;
  // A second dialog is needed because the first one has already stored its answer and values.
  EXPECT_EQ(platform_.RunDialog(second, nobody_), "BtCancel");
}

TEST_F(HeadlessDialogTest, LinesForWhatIsNotThereAreDropped) {
  EXPECT_EQ(Run("wait dialog set CbOn 1\n"        // on the page not shown
                "+0 dialog set TbNothing 3\n"
                "+0 dialog press BtNothing\n"),
            "BtCancel");
  // CbOn lies on the second page, which is not showing when the line runs, so the line is dropped
  // and the box stays 0.
  EXPECT_EQ(dialog_.Find("CbOn")->value, 0);
}

TEST(HeadlessDialogLinesTest, BadDialogLinesAreNamed) {
  // Dialog lines must begin with wait; a timed line is refused, and an unknown verb or a missing
  // argument both give the 'needs' message.
  const std::pair<const char*, const char*> cases[] = {
      {"120 dialog press BtOk\n", "input line 1: 'dialog' is written 'wait dialog ...'"},
      {"wait dialog push BtOk\n", "input line 1: 'dialog' needs page NAME"},
      {"wait dialog set TbSpeed\n", "input line 1: 'dialog' needs page NAME"},
      {"wait dialog press\n", "input line 1: 'dialog' needs page NAME"},
  };
  for (const auto& [input, message] : cases) {
    HeadlessPlatform platform;
    std::string error;
    EXPECT_FALSE(platform.LoadInputScript(input, error)) << input;
    // rfind at position 0 tests that the message is a prefix of the error, leaving room for text
    // after it.
    EXPECT_EQ(error.rfind(message, 0), 0u) << error;
  }
}

}  // namespace
}  // namespace halcyra

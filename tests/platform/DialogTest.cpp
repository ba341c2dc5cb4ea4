/*
 * Tests Dialog's control model with no window. A fixture builds three pages (the third hidden), a
 * track bar from 0 to 16, a three-item radio group, a 5-byte edit, a hidden check box, a disabled
 * group box holding a check box, and two bottom buttons. It registers a RecordingHandler that logs
 * every change and every press the dialog passes on. The tests cover clamping, changes refused on
 * controls the player cannot reach, caret typing that keeps whole two-byte characters, and buttons
 * that close only when the handler agrees. They also cover the free functions TrackBarPosition,
 * TrackBarValueText and CutShiftJis.
 */
#include "platform/dialogs/Dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace halcyra {
namespace {

DialogControl Make(DialogControlKind kind, const char* name) {
  DialogControl control;
  control.kind = kind;
  control.name = name;
  return control;
}

// Records what the dialog told its form; closes on every button but "Apply".
class RecordingHandler : public DialogHandler {
 public:
  void OnChange(Dialog&, DialogControl& control) override {
    // Logs name=value followed by the text, so a radio group change reads "RgType=2" while its
    // text is empty.
    changes.push_back(control.name + "=" + std::to_string(control.value) + control.text);
  }
  bool OnButton(Dialog&, const std::string& button) override {
    buttons.push_back(button);
    // Returning false keeps the dialog open, which is why "Apply" leaves no answer.
    return button != "Apply";
  }
  std::vector<std::string> changes;
  std::vector<std::string> buttons;
};

class DialogTest : public ::testing::Test {
 protected:
  DialogTest() {
    DialogControl bar = Make(DialogControlKind::kTrackBar, "TbSpeed");
    bar.minimum = 0;
    bar.maximum = 16;
    DialogControl radio = Make(DialogControlKind::kRadioGroup, "RgType");
    radio.items = {"a", "b", "c"};
    DialogControl edit = Make(DialogControlKind::kEdit, "EdText");
    edit.maxBytes = 5;
    DialogControl hidden = Make(DialogControlKind::kCheckBox, "CbHidden");
    hidden.visible = false;
    DialogControl group = Make(DialogControlKind::kGroupBox, "GbOff");
    group.enabled = false;
    group.children = {Make(DialogControlKind::kCheckBox, "CbInside")};
    DialogPage first;
    first.name = "TsFirst";
    first.controls = {bar, radio, edit, hidden, group, Make(DialogControlKind::kButton, "BtInner")};
    DialogPage second;
    second.name = "TsSecond";
    second.controls = {Make(DialogControlKind::kCheckBox, "CbSecond")};
    DialogPage third;
    third.name = "TsHidden";
    third.visible = false;
    dialog_.pages = {first, second, third};
    dialog_.buttons = {Make(DialogControlKind::kButton, "BtOk"),
                       Make(DialogControlKind::kButton, "Apply")};
    dialog_.cancelButton = "BtCancel";
    // Registered last, so none of the setup above is reported as a change.
    dialog_.SetHandler(&handler_);
  }

  Dialog dialog_;
  RecordingHandler handler_;
};

TEST_F(DialogTest, TrackBarsAreClampedAndEveryChangeReachesTheForm) {
  // 40 is clamped to the maximum 16, and -3 below to the minimum 0; each clamped value still
  // reaches the handler.
  EXPECT_TRUE(dialog_.SetValue("TbSpeed", 40));
  EXPECT_EQ(dialog_.Find("TbSpeed")->value, 16);
  EXPECT_TRUE(dialog_.SetValue("TbSpeed", -3));
  EXPECT_EQ(dialog_.Find("TbSpeed")->value, 0);
  // Chooses by item text: "c" is index 2.
  EXPECT_TRUE(dialog_.SetItem("RgType", "c"));
  EXPECT_EQ(handler_.changes, (std::vector<std::string>{"TbSpeed=16", "TbSpeed=0", "RgType=2"}));
  // Unlike the track bar, the radio group refuses index 3 of three items instead of clamping it,
  // and a refused change leaves the value at 2 and sends nothing to the handler.
  EXPECT_FALSE(dialog_.SetValue("RgType", 3));
  EXPECT_FALSE(dialog_.SetItem("RgType", "d"));
  EXPECT_EQ(dialog_.Find("RgType")->value, 2);
}

// A reversed bar stands its maximum at the left end; the value beside a bar is shown in its unit.
TEST(TrackBarTest, PositionsAndShownValues) {
  DialogControl bar;
  bar.kind = DialogControlKind::kTrackBar;
  bar.minimum = 2;
  bar.maximum = 16;
  const struct {
    bool reversed;
    int value;
    int position;
  } positions[] = {{false, 2, 2}, {false, 16, 16}, {true, 2, 16}, {true, 16, 2}, {true, 5, 13}};
  for (const auto& c : positions) {
    bar.reversed = c.reversed;
    EXPECT_EQ(TrackBarPosition(bar, c.value), c.position) << c.reversed << " " << c.value;
    EXPECT_EQ(TrackBarPosition(bar, TrackBarPosition(bar, c.value)), c.value);
  }
  bar.value = 10;
  EXPECT_EQ(TrackBarValueText(bar), "10");
  bar.unit = "ms";
  bar.unitScale = 19;
  bar.unitOffset = 100;
  // Shown value is value × unitScale + unitOffset, followed by the unit: 10 × 19 + 100 = 290.
  EXPECT_EQ(TrackBarValueText(bar), "290 ms");
}

TEST_F(DialogTest, WhatThePlayerCannotReachRefusesChanges) {
  EXPECT_FALSE(dialog_.SetValue("CbHidden", 1));
  EXPECT_FALSE(dialog_.SetValue("CbInside", 1));   // its group box is disabled
  EXPECT_FALSE(dialog_.SetValue("CbSecond", 1));   // on a page not shown
  EXPECT_FALSE(dialog_.SetValue("CbMissing", 1));
  EXPECT_FALSE(dialog_.SelectPage("TsHidden"));
  EXPECT_TRUE(handler_.changes.empty());
  EXPECT_TRUE(dialog_.SelectPage("TsSecond"));
  // A check box stores any nonzero value as 1.
  EXPECT_TRUE(dialog_.SetValue("CbSecond", 5));
  EXPECT_EQ(dialog_.Find("CbSecond")->value, 1);
  EXPECT_FALSE(dialog_.Press("BtInner"));  // its page is not shown now
}

TEST_F(DialogTest, TypingGoesInAtTheCaretAndTheLimitKeepsWholeCharacters) {
  // Sets the text and puts the caret at 1; the typed "X" goes in there, and the caret moves past
  // it to 2.
  EXPECT_TRUE(dialog_.SetText("EdText", "ab", 1));
  EXPECT_TRUE(dialog_.Type("EdText", "X"));
  EXPECT_EQ(dialog_.Find("EdText")->text, "aXb");
  EXPECT_EQ(dialog_.Find("EdText")->caret, 2);
  // 5 bytes: "aX" and one two-byte character fit; the second would be split, so it goes, and
  // "b" after it is past the end.
  EXPECT_TRUE(dialog_.Type("EdText", "\x82\xa0\x82\xa2"));
  EXPECT_EQ(dialog_.Find("EdText")->text, "aX\x82\xa0");
}

TEST_F(DialogTest, ButtonsCloseWhenTheFormSaysSo) {
  // Press reports that the press was handled even when the handler keeps the dialog open.
  EXPECT_TRUE(dialog_.Press("Apply"));
  EXPECT_FALSE(dialog_.Answer().has_value());
  EXPECT_TRUE(dialog_.Press("BtOk"));
  EXPECT_EQ(dialog_.Answer(), "BtOk");
  EXPECT_EQ(handler_.buttons, (std::vector<std::string>{"Apply", "BtOk"}));
  dialog_.Cancel();
  // Cancel answers with cancelButton's name, even though no button in buttons carries that name.
  EXPECT_EQ(dialog_.Answer(), "BtCancel");
}

TEST(CutShiftJisTest, CutsOnCharacterBoundaries) {
  struct Case {
    std::string text;
    std::size_t limit;
    std::string expected;
  };
  const Case cases[] = {
      {"abcdef", 4, "abcd"},
      {"a\x82\xa0" "b", 2, "a"},               // the character at bytes 1..2 would be split
      {"a\x82\xa0" "b", 3, "a\x82\xa0"},
      {"ab\x82", 3, "ab"},                     // a lead byte without its second byte
      {"\xb1\xb2", 1, "\xb1"},                 // half-width katakana is one byte
  };
  // The cut never exceeds the limit and never keeps a lead byte without its second byte;
  // single-byte characters count as one byte each.
  for (const Case& c : cases) {
    EXPECT_EQ(CutShiftJis(c.text, c.limit), c.expected) << c.text << " " << c.limit;
  }
}

}  // namespace
}  // namespace halcyra

/*
 * Checks the message box dialog from the outside: the buttons and labels each button set shows,
 * which answer Enter and Escape give, how keys move the focus, when a mouse press and release
 * count as a choice, how a button is looked up by name, and how a Shift-JIS caption and text come
 * out in UTF-8. The helpers build a request, read the labels in order and press a key as a down
 * and up pair. Every test starts from a fresh dialog and reads the result through Answer, which
 * stays empty until a button is taken.
 */
#include "platform/dialogs/MessageBoxDialog.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/text/ShiftJis.h"

namespace halcyra {
namespace {

// Sets only the button set and the optional named default; every other request field keeps
// MessageBoxRequest's own default.
MessageBoxRequest Request(MessageBoxButtons buttons,
                          std::optional<MessageBoxResult> defaultButton = std::nullopt) {
  MessageBoxRequest request;
  request.buttons = buttons;
  request.defaultButton = defaultButton;
  return request;
}

// Turns each button the dialog shows, in order, into its label through the static LabelOf, so the
// cases can be written as the strings a player sees.
std::vector<std::string> Labels(const MessageBoxDialog& dialog) {
  std::vector<std::string> labels;
  for (const MessageBoxResult button : dialog.Buttons()) {
    labels.emplace_back(MessageBoxDialog::LabelOf(button));
  }
  return labels;
}

// Sends a key-down and then a key-up with the same shift state and the last flag false, so an
// answer taken on either edge is covered by the checks that follow.
void Press(MessageBoxDialog& dialog, int key, bool shift = false) {
  dialog.OnKey(key, true, shift, false);
  dialog.OnKey(key, false, shift, false);
}

TEST(MessageBoxDialogTest, EachKindHasItsButtonsDefaultAndCancelAnswer) {
  using R = MessageBoxResult;
  struct Case {
    MessageBoxButtons buttons;
    std::optional<R> named;
    std::vector<std::string> labels;
    R enter;
    R escape;
  };
  // A default naming a button the box lacks, such as No on an OK box, is ignored and Enter still
  // gives OK. Without a named default, Enter takes the first button (Yes, Retry). Escape gives No
  // or Cancel whatever the default.
  const Case cases[] = {
      {MessageBoxButtons::kOk, std::nullopt, {"OK"}, R::kOk, R::kOk},
      {MessageBoxButtons::kOk, R::kNo, {"OK"}, R::kOk, R::kOk},  // a button the box lacks
      {MessageBoxButtons::kYesNo, std::nullopt, {"はい", "いいえ"}, R::kYes, R::kNo},
      {MessageBoxButtons::kYesNo, R::kNo, {"はい", "いいえ"}, R::kNo, R::kNo},
      {MessageBoxButtons::kRetryCancel, std::nullopt, {"再試行", "キャンセル"}, R::kRetry, R::kCancel},
      {MessageBoxButtons::kRetryCancel, R::kCancel, {"再試行", "キャンセル"}, R::kCancel, R::kCancel},
  };
  for (const Case& c : cases) {
    // Both traces print numbers: the button set's value and the named default's value, or -1 when
    // there is none.
    SCOPED_TRACE(static_cast<int>(c.buttons));
    SCOPED_TRACE(c.named ? static_cast<int>(*c.named) : -1);
    const MessageBoxRequest request = Request(c.buttons, c.named);
    // The static DefaultAnswer must agree with what Enter gives on a dialog made from the same
    // request.
    EXPECT_EQ(MessageBoxDialog::DefaultAnswer(request), c.enter);
    MessageBoxDialog entered(request);
    EXPECT_EQ(Labels(entered), c.labels);
    EXPECT_FALSE(entered.Answer());
    Press(entered, kKeyEnter);
    EXPECT_EQ(entered.Answer(), c.enter);
    // A second dialog, so that Escape is tried on a box that has not already been answered by
    // Enter.
    MessageBoxDialog escaped(request);
    Press(escaped, kKeyEscape);
    EXPECT_EQ(escaped.Answer(), c.escape);
  }
}

// On a Yes/No box whose default is No: Space takes the focused No. Left moves to Yes. Right from
// No wraps round to Yes, because there are only two buttons. Tab also moves to Yes, and two
// Shift+Tabs return to No. Escape gives No even with Yes focused. Up and A never answer.
TEST(MessageBoxDialogTest, KeysMoveTheFocusAndTakeTheFocusedButton) {
  using R = MessageBoxResult;
  struct Step {
    int key;
    bool shift;
  };
  struct Case {
    std::vector<Step> keys;
    std::optional<R> answer;
  };
  // A question whose default is No.
  const Case cases[] = {
      {{{kKeySpace, false}}, R::kNo},
      {{{kKeyLeft, false}, {kKeyEnter, false}}, R::kYes},
      {{{kKeyRight, false}, {kKeyEnter, false}}, R::kYes},  // the focus wraps round
      {{{kKeyTab, false}, {kKeyEnter, false}}, R::kYes},
      {{{kKeyTab, true}, {kKeyTab, true}, {kKeyEnter, false}}, R::kNo},
      {{{kKeyLeft, false}, {kKeyEscape, false}}, R::kNo},  // Escape whatever the focus
      {{{kKeyLeft, false}, {kKeyUp, false}, {kKeyA, false}}, std::nullopt},
  };
  for (const Case& c : cases) {
    MessageBoxDialog dialog(Request(MessageBoxButtons::kYesNo, R::kNo));
    for (const Step& step : c.keys) Press(dialog, step.key, step.shift);
    // The cases have no names, so a failure is identified by its number of keys and the code of
    // its first key.
    EXPECT_EQ(dialog.Answer(), c.answer) << c.keys.size() << " keys, first " << c.keys[0].key;
  }
}

// Button 0 (Retry) spans x 100 to 180 and button 1 (Cancel) spans x 190 to 270, both at y 200 to
// 230. Each of these leaves the dialog unanswered: a press on Retry released over Cancel, a
// right-button click, and a click at x 185, which is in the gap. Only a left press and release on
// the same button, here at (269, 229) inside Cancel's corner, answers.
TEST(MessageBoxDialogTest, TheMouseTakesTheButtonItWentDownAndCameUpOn) {
  MessageBoxDialog dialog(Request(MessageBoxButtons::kRetryCancel));
  dialog.SetButtonArea(0, {100, 200, 180, 230});
  dialog.SetButtonArea(1, {190, 200, 270, 230});
  dialog.OnMouseMove(200, 210);
  EXPECT_EQ(dialog.Hovered(), 1);
  dialog.OnMouseButton(MouseButton::kLeft, true, 120, 210);
  // A press only moves the focus to the button under it; the answer waits for the release.
  EXPECT_EQ(dialog.Focused(), 0);
  dialog.OnMouseButton(MouseButton::kLeft, false, 200, 210);  // came up elsewhere
  dialog.OnMouseButton(MouseButton::kRight, true, 200, 210);
  dialog.OnMouseButton(MouseButton::kRight, false, 200, 210);
  dialog.OnMouseButton(MouseButton::kLeft, true, 185, 210);  // between the buttons
  dialog.OnMouseButton(MouseButton::kLeft, false, 185, 210);
  EXPECT_FALSE(dialog.Answer());
  dialog.OnMouseButton(MouseButton::kLeft, true, 269, 229);
  dialog.OnMouseButton(MouseButton::kLeft, false, 269, 229);
  EXPECT_EQ(dialog.Answer(), MessageBoxResult::kCancel);
}

// The Japanese label and the English name both find a button. The lookup is case-sensitive, so
// "yes" finds nothing, and an empty name finds nothing.
TEST(MessageBoxDialogTest, ButtonsAreNamedByLabelOrEnglishName) {
  const std::pair<std::string, std::optional<MessageBoxResult>> cases[] = {
      {"OK", MessageBoxResult::kOk},         {"はい", MessageBoxResult::kYes},
      {"Yes", MessageBoxResult::kYes},       {"いいえ", MessageBoxResult::kNo},
      {"No", MessageBoxResult::kNo},         {"再試行", MessageBoxResult::kRetry},
      {"Retry", MessageBoxResult::kRetry},   {"キャンセル", MessageBoxResult::kCancel},
      {"Cancel", MessageBoxResult::kCancel}, {"yes", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [label, button] : cases) {
    EXPECT_EQ(MessageBoxDialog::ButtonNamed(label), button) << label;
  }
}

// Caption and text are stored as Shift-JIS bytes made by Utf8ToShiftJis. ConsoleText joins them in
// UTF-8 as "caption: text" with a closing newline, and the dialog gives back each one separately
// in UTF-8.
TEST(MessageBoxDialogTest, CaptionAndTextAreConvertedToUtf8) {
  MessageBoxRequest request;
  request.caption = Utf8ToShiftJis("確認");
  request.text = Utf8ToShiftJis("本当に終了してもよろしいですか？");
  EXPECT_EQ(MessageBoxDialog::ConsoleText(request), "確認: 本当に終了してもよろしいですか？\n");
  const MessageBoxDialog dialog(request);
  EXPECT_EQ(dialog.CaptionUtf8(), "確認");
  EXPECT_EQ(dialog.TextUtf8(), "本当に終了してもよろしいですか？");
}

}  // namespace
}  // namespace halcyra

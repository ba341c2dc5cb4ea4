/*
 * Keeps the state of one open message box. The constructor turns the request's caption and text
 * into UTF-8, picks the button set and focuses the default answer. Key and mouse events then move
 * the focus or set the answer. Mouse hits are tested against the button areas that the drawing
 * code stores through SetButtonArea. The static helpers map button sets to answers, turn answers
 * into labels and back, and send a box's text to standard error and the game log.
 */
#include "platform/dialogs/MessageBoxDialog.h"

#include <algorithm>
#include <cstdio>

#include "platform/files/GameLog.h"
#include "platform/text/EngineLanguage.h"
#include "platform/text/ShiftJis.h"
#include "platform/text/ShownText.h"

namespace halcyra {
namespace {

// Ties an answer to its catalogue label and its English name; LabelOf and ButtonNamed both search
// kButtonNames for it.
struct ButtonName {
  MessageBoxResult button;
  CatalogueKey label;   // as drawn, in the language shown
  const char* english;  // as input files may also write it
};

constexpr CatalogueKey kOkLabel{"OK"};
constexpr CatalogueKey kCancelLabel{"\x83L\x83\x83\x83\x93\x83Z\x83\x8b"};  // キャンセル
constexpr CatalogueKey kYesLabel{"\x82\xcd\x82\xa2"};                       // はい
constexpr CatalogueKey kNoLabel{"\x82\xa2\x82\xa2\x82\xa6"};                // いいえ
constexpr CatalogueKey kRetryLabel{"\x8d\xc4\x8e\x8e\x8ds"};                // 再試行

// The order here only matters to those searches; ButtonsOf alone sets the order in which buttons
// are drawn.
constexpr ButtonName kButtonNames[] = {
    {MessageBoxResult::kOk, kOkLabel, "OK"},
    {MessageBoxResult::kCancel, kCancelLabel, "Cancel"},
    {MessageBoxResult::kYes, kYesLabel, "Yes"},
    {MessageBoxResult::kNo, kNoLabel, "No"},
    {MessageBoxResult::kRetry, kRetryLabel, "Retry"},
};

}  // namespace

// areas_ is sized from buttons_, which works only because buttons_ is declared before areas_ and
// so is set first; each button index then has an area.
MessageBoxDialog::MessageBoxDialog(const MessageBoxRequest& request)
    : caption_(ShownText::Line(request.caption)),
      text_(ShownText::Box(request.text)),
      icon_(request.icon),
      buttons_(ButtonsOf(request.buttons)),
      areas_(buttons_.size()),
      cancel_(CancelAnswer(request.buttons)) {
  // DefaultAnswer picks from the same ButtonsOf list, so found never reaches end and focused_ is
  // always a valid index.
  const auto found = std::find(buttons_.begin(), buttons_.end(), DefaultAnswer(request));
  focused_ = static_cast<int>(found - buttons_.begin());
}

// kOk, and any value the switch does not list, gives the single OK button.
std::vector<MessageBoxResult> MessageBoxDialog::ButtonsOf(MessageBoxButtons buttons) {
  switch (buttons) {
    case MessageBoxButtons::kYesNo: return {MessageBoxResult::kYes, MessageBoxResult::kNo};
    case MessageBoxButtons::kRetryCancel:
      return {MessageBoxResult::kRetry, MessageBoxResult::kCancel};
    case MessageBoxButtons::kOk: break;
  }
  return {MessageBoxResult::kOk};
}

std::string MessageBoxDialog::LabelOf(MessageBoxResult button) {
  for (const ButtonName& name : kButtonNames) {
    if (name.button == button) return ShownText::Line(Tr(name.label));
  }
  // Only reached for an answer missing from kButtonNames.
  return "";
}

std::optional<MessageBoxResult> MessageBoxDialog::ButtonNamed(const std::string& label) {
  for (const ButtonName& name : kButtonNames) {
    // Three spellings match: the Japanese catalogue text converted from Shift-JIS, the label as
    // shown in the current language, and the English name.
    if (label == ShiftJisToUtf8(name.label.japanese) || label == ShownText::Line(Tr(name.label)) ||
        label == name.english) {
      return name.button;
    }
  }
  return std::nullopt;
}

MessageBoxResult MessageBoxDialog::DefaultAnswer(const MessageBoxRequest& request) {
  const std::vector<MessageBoxResult> buttons = ButtonsOf(request.buttons);
  // A default that is not in the set is ignored; for example, kCancel asked with kYesNo gives
  // kYes, the first button.
  if (request.defaultButton &&
      std::find(buttons.begin(), buttons.end(), *request.defaultButton) != buttons.end()) {
    return *request.defaultButton;
  }
  return buttons.front();
}

MessageBoxResult MessageBoxDialog::CancelAnswer(MessageBoxButtons buttons) {
  // The last button: No for Yes/No, Cancel for Retry/Cancel, OK when OK is alone.
  return ButtonsOf(buttons).back();
}

std::string MessageBoxDialog::ConsoleText(const MessageBoxRequest& request) {
  return ShownText::Whole(request.caption) + ": " + ShownText::Whole(request.text) + "\n";
}

void MessageBoxDialog::WriteToConsole(const MessageBoxRequest& request) {
  const std::string text = ConsoleText(request);
  std::fputs(text.c_str(), stderr);
  GameLog::Write(text);
}

void MessageBoxDialog::SetButtonArea(int index, const Area& area) {
  // Indices outside the button list are ignored.
  if (index >= 0 && index < static_cast<int>(areas_.size())) {
    areas_[static_cast<std::size_t>(index)] = area;
  }
}

void MessageBoxDialog::Choose(MessageBoxResult button) {
  // An answer the box does not offer leaves the answer unchanged.
  if (std::find(buttons_.begin(), buttons_.end(), button) != buttons_.end()) answer_ = button;
}

void MessageBoxDialog::MoveFocus(int step) {
  const int count = static_cast<int>(buttons_.size());
  // Wraps around: with two buttons and focus 0, a step of -1 gives (0 - 1 + 2) % 2 = 1.
  focused_ = (focused_ + step + count) % count;
}

void MessageBoxDialog::OnKey(int key, bool down, bool shift, bool) {
  // Only presses act; key releases are ignored.
  if (!down) return;
  switch (key) {
    case kKeyEnter:
    case kKeySpace: answer_ = buttons_[static_cast<std::size_t>(focused_)]; break;
    case kKeyEscape: answer_ = cancel_; break;
    case kKeyLeft: MoveFocus(-1); break;
    case kKeyRight: MoveFocus(1); break;
    case kKeyTab: MoveFocus(shift ? -1 : 1); break;
    default: break;
  }
}

int MessageBoxDialog::ButtonAt(int x, int y) const {
  const float px = static_cast<float>(x);
  const float py = static_cast<float>(y);
  for (std::size_t i = 0; i < areas_.size(); ++i) {
    const Area& area = areas_[i];
    // Areas are half-open, so the right and bottom edges belong to no button, and an area never
    // set, still all zero, matches no point.
    if (px >= area.left && px < area.right && py >= area.top && py < area.bottom) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void MessageBoxDialog::OnMouseButton(MouseButton button, bool down, int x, int y) {
  // Every button except the left one is ignored, both down and up.
  if (button != MouseButton::kLeft) return;
  const int under = ButtonAt(x, y);
  if (down) {
    // A press focuses the button under it and remembers which button that was.
    pressed_ = under;
    if (under >= 0) focused_ = under;
    return;
  }
  // The answer is taken only when the release lands on the button the press began on; a release
  // anywhere else clears the press and takes nothing.
  if (under >= 0 && under == pressed_) answer_ = buttons_[static_cast<std::size_t>(under)];
  pressed_ = -1;
}

void MessageBoxDialog::OnMouseMove(int x, int y) { hovered_ = ButtonAt(x, y); }

}  // namespace halcyra

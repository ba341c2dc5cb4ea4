// One open message box as the player works it, apart from how it is drawn: its buttons, the
// focused one, and the answer once a button was taken. Both platforms feed it the window's
// events (it is a PlatformEvents sink) and draw it with ImGuiMessageBox.
//
// Keys: Enter and Space take the focused button, Escape takes the box's cancel answer (No,
// Cancel, or OK when OK is the only button), Left, Right and Tab (Shift+Tab backwards) move the
// focus. The mouse takes a button when its left button goes down and comes up on the same
// button; the areas of the buttons are set by whoever draws the box (SetButtonArea).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace halcyra {

class MessageBoxDialog : public PlatformEvents {
 public:
  // A button's place in client pixels.
  struct Area {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
  };

  explicit MessageBoxDialog(const MessageBoxRequest& request);

  // The answers of a button set, left to right as drawn.
  static std::vector<MessageBoxResult> ButtonsOf(MessageBoxButtons buttons);
  // A button's label in UTF-8 in the language shown: "OK", "キャンセル", "はい", "いいえ", "再試行"
  // in Japanese.
  static std::string LabelOf(MessageBoxResult button);
  // The button named by label, either as drawn or by its English name (OK, Cancel, Yes, No,
  // Retry); nothing for another label.
  static std::optional<MessageBoxResult> ButtonNamed(const std::string& label);
  static MessageBoxResult DefaultAnswer(const MessageBoxRequest& request);
  // What Escape and closing the box's own window answer.
  static MessageBoxResult CancelAnswer(MessageBoxButtons buttons);
  // The lines a box leaves on standard error: its caption and text in UTF-8.
  static std::string ConsoleText(const MessageBoxRequest& request);
  // Leaves those lines on standard error and in the game's log.
  static void WriteToConsole(const MessageBoxRequest& request);

  const std::string& CaptionUtf8() const { return caption_; }
  const std::string& TextUtf8() const { return text_; }
  MessageBoxIcon Icon() const { return icon_; }
  const std::vector<MessageBoxResult>& Buttons() const { return buttons_; }
  int Focused() const { return focused_; }
  // The button under the pointer, or -1.
  int Hovered() const { return hovered_; }
  void SetButtonArea(int index, const Area& area);
  // Where each button was drawn last, in the order of Buttons(); empty areas until drawn.
  const std::vector<Area>& ButtonAreas() const { return areas_; }

  // Takes a button as the player would: when it is one of the box's buttons, it is the answer.
  void Choose(MessageBoxResult button);
  // Takes the cancel answer (the window's close button, a quit request).
  void Cancel() { answer_ = cancel_; }
  const std::optional<MessageBoxResult>& Answer() const { return answer_; }

  void OnKey(int key, bool down, bool shift, bool alt) override;
  void OnMouseButton(MouseButton button, bool down, int x, int y) override;
  void OnMouseMove(int x, int y) override;
  void OnWheel(bool) override {}
  void OnActivate(bool) override {}
  // The game window's close button does nothing while a box is open over it.
  void OnCloseRequest() override {}
  void OnPaint() override {}

 private:
  int ButtonAt(int x, int y) const;
  void MoveFocus(int step);

  std::string caption_;
  std::string text_;
  MessageBoxIcon icon_;
  std::vector<MessageBoxResult> buttons_;
  std::vector<Area> areas_;
  MessageBoxResult cancel_;
  int focused_ = 0;
  int hovered_ = -1;
  int pressed_ = -1;  // the button the left mouse button went down on
  std::optional<MessageBoxResult> answer_;
};

}  // namespace halcyra

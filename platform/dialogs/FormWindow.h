// A small window of fixed size made of one text label and push buttons, the way a program's
// only window is made when the program is a single form (the updater): the window, the boxes
// it raises and its folder picker. SdlFormWindow shows it on the screen.
//
// Texts are Shift-JIS bytes, as the engine holds them; paths are host paths (UTF-8).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"

namespace halcyra {

// A button's caption and place in client pixels.
struct FormButton {
  std::string caption;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

struct FormLayout {
  std::string caption;  // the window's title
  int width = 0;        // client size
  int height = 0;
  std::string label;
  int labelLeft = 0;
  int labelTop = 0;
  std::vector<FormButton> buttons;
  int defaultButton = 0;  // the button Enter takes when the window opens
};

class FormWindow {
 public:
  // WaitForButton's answer when the window was asked to close instead.
  static constexpr int kClosed = -1;

  virtual ~FormWindow() = default;

  // Opens the window centred on the desktop; false when no window can be made.
  virtual bool Open(const FormLayout& layout) = 0;
  virtual void SetLabel(std::string_view text) = 0;
  // Handles what is pending and draws the window now, so that a new label is seen before a
  // long step. Clicks that come meanwhile are dropped.
  virtual void Refresh() = 0;
  // Runs the window until a button is pressed (its index in the layout) or the window is asked
  // to close (kClosed).
  virtual int WaitForButton() = 0;
  // A modal box over the window, as Platform::ShowMessageBox.
  virtual MessageBoxResult ShowMessageBox(const MessageBoxRequest& request) = 0;
  // A modal folder picker that shows title above the folders, starting in start (a host path)
  // or, when that is empty or cannot be listed, in the home folder; the chosen folder (ending
  // with "/"), or nothing when the person cancelled.
  virtual std::optional<std::string> BrowseForFolder(std::string_view title,
                                                     const std::string& start) = 0;
  virtual void Close() = 0;
};

}  // namespace halcyra

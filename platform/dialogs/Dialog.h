// A modal dialog as data: its caption, pages, controls and buttons, the values the player sets,
// and the answer once a button closed it. The engine's forms (the settings, the hero's name, the
// save comment, the keyboard help, the debug forms) describe themselves with it, and the platform
// runs it (Platform::RunDialog): SdlPlatform draws it with Dear ImGui over the game screen,
// HeadlessPlatform draws it into the captured frame and answers it from input lines.
//
// Model. A Dialog has pages (one page is drawn without tabs; more are tabs in order), each a list
// of controls drawn top to bottom (a control with sameLine stands right of the one before it), and
// a row of buttons at the bottom. Every control and page has a name that is stable and unique in
// its dialog ("TbMsgSpeed", "TsSound"); input lines, tests and the form's code find it by that
// name. Texts are Shift-JIS bytes as the engine holds them; the platform converts at the edge.
//
//   kind        value                        other fields
//   kLabel      -                            caption (may hold line breaks), face
//   kCheckBox   0 off, 1 on                  caption
//   kRadioGroup chosen item, -1 none         caption (a title, may be empty), items, columns
//   kTrackBar   position, minimum..maximum   caption (drawn left of the bar)
//   kEdit       -                            caption (left of the field), text, caret, maxBytes,
//                                            multiLine and readOnly (a memo)
//   kList       chosen item, -1 none         caption, items, rows
//   kCombo      chosen item, -1 none         caption, items
//   kButton     -                            caption; pressing it asks the handler
//   kGroupBox   -                            caption, children (drawn inside a frame)
//
// A disabled control (or one inside a disabled group box) is drawn greyed and takes no input; a
// hidden one is not drawn and takes no input either. Pages can be hidden too.
//
// Changes. Every change the player makes, through the drawn dialog or an input line, goes through
// the operations below (SelectPage, SetValue, SetText, Type, Press): they refuse what the player
// could not do (a hidden or disabled control, a value out of range is clamped), store the value
// (an edit's text first through the handler's FilterEdit, then cut at its maxBytes) and call the
// DialogHandler's OnChange, which may change the dialog in turn (filter an edit's text, enable a
// button, apply a track bar at once). A button's press asks the handler whether it closes the
// dialog; Close ends it with the given answer. The cancel button is what Escape, the window's close
// request and a headless run without answering lines take.
//
// Ownership: the caller owns the Dialog and its handler; both must outlive RunDialog.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/ShiftJisText.h"

namespace halcyra {

enum class DialogControlKind {
  kLabel, kCheckBox, kRadioGroup, kTrackBar, kEdit, kList, kCombo, kButton, kGroupBox
};

struct DialogControl {
  DialogControlKind kind = DialogControlKind::kLabel;
  std::string name;
  std::string caption;
  std::vector<std::string> items;
  int value = 0;
  int minimum = 0;
  int maximum = 0;
  std::string unit;      // kTrackBar: written after the value beside the bar ("ms", "%")
  bool reversed = false;  // kTrackBar: the maximum at the bar's left end
  int unitScale = 1;      // kTrackBar: the value beside the bar is value * unitScale + unitOffset
  int unitOffset = 0;
  std::string text;
  int caret = 0;         // kEdit: a byte offset into text
  int maxBytes = 255;    // kEdit: the longest text in bytes
  bool multiLine = false;
  bool readOnly = false;
  bool enabled = true;
  bool visible = true;
  bool sameLine = false;  // drawn right of the control before it
  float width = 0.0f;     // pixels of the field; 0: the painter's choice
  int rows = 0;           // kList: visible rows; kEdit with multiLine: lines
  int columns = 1;        // kRadioGroup: items a row
  std::vector<DialogControl> children;  // kGroupBox
  std::string face;  // kLabel: the face (Shift-JIS name) its caption is drawn in, a font's preview
};

struct DialogPage {
  std::string name;
  std::string caption;
  bool visible = true;
  std::vector<DialogControl> controls;
};

class Dialog;

// Where a track bar's knob stands for a value, counted from the bar's left end as from its
// minimum; the same mapping takes a knob position back to the value.
int TrackBarPosition(const DialogControl& bar, int value);
// The text beside a track bar: its value in the unit shown ("2000 ms").
std::string TrackBarValueText(const DialogControl& bar);

// The form behind a dialog: told of every change, asked about every button.
class DialogHandler {
 public:
  virtual ~DialogHandler() = default;
  // An edit's new text, before the field's length limit cuts it: the form may take out what the
  // field refuses (control.text and control.caret may be changed).
  virtual void FilterEdit(Dialog&, DialogControl&) {}
  // control's value or text changed (it holds the new one; an edit's caret is set).
  virtual void OnChange(Dialog&, DialogControl&) {}
  // A button was pressed; true closes the dialog with the button's name as its answer.
  virtual bool OnButton(Dialog&, const std::string&) { return true; }
};

class Dialog {
 public:
  Dialog() = default;
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  std::string caption;
  std::vector<DialogPage> pages;
  std::vector<DialogControl> buttons;  // the bottom row, left to right
  std::string defaultButton;           // Enter outside an edit
  std::string cancelButton;            // Escape, closing the window, no answer at all
  float width = 0.0f;                  // pixels; 0: as wide as the contents
  float height = 0.0f;                 // pixels; 0: as tall as the contents

  void SetHandler(DialogHandler* handler) { handler_ = handler; }

  // The control or page of that name (buttons included); null when there is none.
  DialogControl* Find(std::string_view name);
  const DialogControl* Find(std::string_view name) const;
  DialogPage* FindPage(std::string_view name);
  // True when the control can be worked now: it, its group boxes and its page are visible and
  // enabled.
  bool IsLive(std::string_view name) const;

  int CurrentPage() const { return currentPage_; }
  // The first visible page, when the current one is hidden.
  void KeepPageVisible();

  // The player's operations; false (and nothing changes) when the player could not do it.
  bool SelectPage(std::string_view name);
  // Check boxes, radio groups, lists, combos (-1 or an item's index) and track bars (clamped).
  bool SetValue(std::string_view name, int value);
  // The item of a radio group, list or combo whose text is item (Shift-JIS).
  bool SetItem(std::string_view name, std::string_view item);
  // Replaces an edit's text, cut at its maxBytes on a character boundary, the caret at caretByte
  // (clamped; -1: the end).
  bool SetText(std::string_view name, std::string_view text, int caretByte = -1);
  // Types text into an edit at its caret, as the keyboard would.
  bool Type(std::string_view name, std::string_view text);
  bool Press(std::string_view name);

  // Ends the dialog with answer (a button's name).
  void Close(std::string answer) { answer_ = std::move(answer); }
  void Cancel() { Close(cancelButton); }
  const std::optional<std::string>& Answer() const { return answer_; }

  // Every Shift-JIS text the dialog shows, for a painter to build its glyphs.
  std::string AllTexts() const;

 private:
  bool Changed(DialogControl& control);

  DialogHandler* handler_ = nullptr;
  int currentPage_ = 0;
  std::optional<std::string> answer_;
};

}  // namespace halcyra

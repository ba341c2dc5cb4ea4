// Lays out a Dialog with Dear ImGui: a window of the dialog's size centred on the game screen,
// its caption in the title bar, the pages' captions in a column on the left (when there are
// several), the chosen page's controls top to bottom beside them and the buttons in a row at the
// bottom right. Every change the player makes goes to the Dialog's operations, so
// the form behind it hears of it; button presses and page changes are carried out after the
// frame is laid out, so that a handler may run a dialog of its own (the name dialog opened from
// the settings). Keys as in any desktop dialog: Enter outside a multi-line edit presses the
// default button; Escape leaves the field being typed in (an edit, a track bar's number field),
// and outside one presses the cancel button; Tab and Shift+Tab move through every control that
// can be worked (the page list, check boxes, radio groups, track bars, edits, lists, combos,
// buttons), a field taking the typing as it gets the focus; the arrows and Space work the
// controls (ImGui's keyboard navigation), and so does the mouse. The first edit that can be typed
// in has the focus when the dialog opens.
//
// Drawn through an ImGuiLayer (borrowed: it must outlive this object).
#pragma once

#include <string>
#include <vector>

struct ImGuiWindow;

#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/ImGuiLayer.h"

namespace halcyra {

class ImGuiDialog {
 public:
  // A key held when the dialog opens or closes was pressed for what was open before (the one
  // that opened it); its release goes there, so the layer forgets it.
  explicit ImGuiDialog(ImGuiLayer& layer) : layer_(layer) { layer_.ReleaseKeys(); }
  ~ImGuiDialog() { layer_.ReleaseKeys(); }
  ImGuiDialog(const ImGuiDialog&) = delete;
  ImGuiDialog& operator=(const ImGuiDialog&) = delete;

  // Makes the layer's font hold every character the dialog shows now; call before each frame
  // (an edit may have gained characters). False when the layer became unusable.
  bool Prepare(const Dialog& dialog);
  // Lays out one frame on a screen of width x height pixels, with the window's own input
  // (fed == null) or the input given, then carries out the presses of that frame; Draw then
  // draws it. The layer must be usable.
  void BuildFrame(Dialog& dialog, int width, int height, const ImGuiLayer::FedInput* fed);
  void Draw() { layer_.Draw(); }

 private:
  // A control Tab stops at, in the order drawn; a field takes the typing when it gets the focus.
  struct TabStop {
    unsigned id = 0;
    ImGuiWindow* window = nullptr;
    bool field = false;
  };
  // The item drawn last becomes a stop unless it is disabled; the first field of a new dialog
  // gets the focus.
  void NoteTabStop(bool field);
  void AddTabStop(unsigned id, bool field);
  void MoveFocusOnTab(bool backwards);
  void Focus(const TabStop& stop);
  void LayOutFrame(Dialog& dialog, int width, int height, const ImGuiLayer::FedInput* fed);
  static int NextVisiblePage(const Dialog& dialog, int step);
  void DrawControls(Dialog& dialog, std::vector<DialogControl>& controls);
  void DrawControl(Dialog& dialog, DialogControl& control);
  void FieldCaption(const DialogControl& control) const;
  void DrawEdit(Dialog& dialog, DialogControl& control);
  void DrawItems(Dialog& dialog, DialogControl& control);
  void DrawPages(Dialog& dialog, float bodyHeight);
  void DrawButtons(Dialog& dialog);

  ImGuiLayer& layer_;
  std::string title_;
  std::vector<std::string> presses_;  // buttons pressed during the frame
  int chosenPage_ = -1;               // a page the player chose during the frame
  float labelColumn_ = 0.0f;          // where the fields of the controls being drawn start
  std::vector<TabStop> tabStops_;     // of the frame being laid out
  bool firstFrame_ = true;
  bool editFocused_ = false;          // the first edit got the focus
  bool activationQueued_ = false;     // a field takes the typing from the next frame on
  bool activeAtFrameEnd_ = false;     // a control was being worked when the frame before ended
};

}  // namespace halcyra

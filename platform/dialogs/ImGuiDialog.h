// Lays out a Dialog with Dear ImGui: a window of the dialog's size centred on the game screen,
// its caption in the title bar, the pages' captions in a column on the left (when there are
// several), the chosen page's controls top to bottom beside them and the buttons in a row at the
// bottom right. Every change the player makes goes to the Dialog's operations, so
// the form behind it hears of it; button presses and page changes are carried out after the
// frame is laid out, so that a handler may run a dialog of its own (the name dialog opened from
// the settings). Enter outside an edit presses the default button and Escape the cancel button;
// Tab, the arrows and Space work the controls (ImGui's keyboard navigation), and so does the mouse.
//
// Drawn through an ImGuiLayer (borrowed: it must outlive this object).
#pragma once

#include <string>
#include <vector>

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
};

}  // namespace halcyra

// Lays out a FolderBrowser with Dear ImGui as a folder picker filling its window: the title text
// above, the current folder, the list of folders ("..", the folder above, first; a click selects
// one, a double click opens it; each folder is shown from the top of its list) and the buttons
// "OK" and "キャンセル". OK picks the selected
// folder, or the current one when none is selected. Keys: Down and Up move the selection, Enter
// is OK and Escape cancels. Drawn through an ImGuiLayer with the window's input (borrowed: it
// must outlive this object).
#pragma once

#include <optional>
#include <string>

#include "platform/dialogs/FolderBrowser.h"
#include "platform/dialogs/ImGuiLayer.h"

namespace halcyra {

class ImGuiFolderBrowser {
 public:
  // titleUtf8 is shown above the folders.
  ImGuiFolderBrowser(ImGuiLayer& layer, FolderBrowser& browser, std::string titleUtf8);

  // Makes the layer's font hold the texts of the folder shown now; before each frame. False
  // when the layer became unusable.
  bool Prepare();
  // Lays out one frame from the window's input; Draw then draws it.
  void BuildFrame();
  void Draw() { layer_.Draw(); }

  // Set once OK or キャンセル was taken: the chosen folder (ending with "/"), or an empty
  // string for cancel.
  const std::optional<std::string>& Answer() const { return answer_; }
  // Cancelling from outside (the window's close button).
  void Cancel() { answer_ = std::string(); }

 private:
  void DrawFolderList(float height);
  void MoveSelectionByKeys();
  void DrawButtons();
  void OpenEntry(int entry);

  ImGuiLayer& layer_;
  FolderBrowser& browser_;
  std::string title_;
  int selected_ = -1;  // index into the browser's subfolders; -1: none
  std::string listed_;  // the folder the list box shows, so that a new one starts at its top
  std::optional<std::string> answer_;
};

}  // namespace halcyra

// Lays out a MessageBoxDialog with Dear ImGui: a window centred on the screen with the caption
// in its title bar, the icon's mark and the text beside it, and the buttons in a row below, the
// focused one framed. The layout tells the dialog where its buttons are, so that clicks find
// them. Drawn through an ImGuiLayer (borrowed: it must outlive this object).
#pragma once

#include <string>

#include "platform/dialogs/ImGuiLayer.h"
#include "platform/dialogs/MessageBoxDialog.h"

namespace halcyra {

class ImGuiMessageBox {
 public:
  explicit ImGuiMessageBox(ImGuiLayer& layer) : layer_(layer) {}

  // Makes the layer's font hold every character the box shows; once a box, before its frames.
  // False when the layer became unusable.
  bool Prepare(const MessageBoxDialog& dialog);
  // Lays out one frame of the box on a screen of width x height pixels; Draw then draws it.
  // The layer must be usable.
  void BuildFrame(MessageBoxDialog& dialog, int width, int height);
  void Draw() { layer_.Draw(); }
  // The size of the box laid out last, in pixels: a window of its own takes this size.
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  void DrawIcon(MessageBoxIcon icon) const;
  void DrawButtons(MessageBoxDialog& dialog, float buttonWidth, float buttonHeight) const;

  ImGuiLayer& layer_;
  std::string title_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace halcyra

/*
 * Paints a message box over a frame: the canvas takes the frame under it, the ImGui box builds and
 * draws, and Finish reports success.
 */
#include "platform/dialogs/SoftwareMessageBox.h"

namespace halcyra {

SoftwareMessageBox::SoftwareMessageBox(int width, int height) : canvas_(width, height) {
  if (canvas_.IsUsable()) box_ = std::make_unique<ImGuiMessageBox>(canvas_.Layer());
}

bool SoftwareMessageBox::Paint(MessageBoxDialog& dialog, const std::uint32_t* under) {
  if (box_ == nullptr) return false;
  canvas_.Begin(under);
  box_->BuildFrame(dialog, Width(), Height());
  box_->Draw();
  return canvas_.Finish();
}

}  // namespace halcyra

// Message boxes drawn into a frame in memory (a SoftwareImGuiCanvas). The headless platform shows
// its boxes this way, so captured frames and screenshots show them as the window would.
//
// Made for one frame size. Paint copies the frame under the box into the buffer and draws the
// box over it; pixels outside the box stay those of the frame under it. IsUsable is false when
// SDL or ImGui could not be set up; nothing is painted then.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/dialogs/ImGuiMessageBox.h"
#include "platform/dialogs/MessageBoxDialog.h"
#include "platform/dialogs/SoftwareImGuiCanvas.h"

namespace halcyra {

class SoftwareMessageBox {
 public:
  SoftwareMessageBox(int width, int height);

  bool IsUsable() const { return box_ != nullptr; }
  int Width() const { return canvas_.Width(); }
  int Height() const { return canvas_.Height(); }
  // Makes the font hold every character of the box; once a box, before painting it.
  bool Prepare(const MessageBoxDialog& dialog) { return box_ != nullptr && box_->Prepare(dialog); }
  // Draws dialog over under (0xAARRGGBB, Width() x Height(), rows of Width() pixels) into
  // Pixels(); false when the box cannot be drawn.
  bool Paint(MessageBoxDialog& dialog, const std::uint32_t* under);
  const std::uint32_t* Pixels() const { return canvas_.Pixels(); }

 private:
  SoftwareImGuiCanvas canvas_;
  std::unique_ptr<ImGuiMessageBox> box_;
};

}  // namespace halcyra

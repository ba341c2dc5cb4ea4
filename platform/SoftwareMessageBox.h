// Message boxes drawn into a frame in memory: ImGui through SDL's software renderer over an
// SDL surface that wraps a pixel buffer of its own. The headless platform shows its boxes this
// way, so captured frames and screenshots show them as the window would.
//
// Made for one frame size. Paint copies the frame under the box into the buffer and draws the
// box over it; pixels outside the box stay those of the frame under it. IsUsable is false when
// SDL or ImGui could not be set up; nothing is painted then.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ImGuiLayer.h"
#include "platform/ImGuiMessageBox.h"
#include "platform/MessageBoxDialog.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace halcyra {

class SoftwareMessageBox {
 public:
  SoftwareMessageBox(int width, int height);
  ~SoftwareMessageBox();
  SoftwareMessageBox(const SoftwareMessageBox&) = delete;
  SoftwareMessageBox& operator=(const SoftwareMessageBox&) = delete;

  bool IsUsable() const { return box_ != nullptr; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Makes the font hold every character of the box; once a box, before painting it.
  bool Prepare(const MessageBoxDialog& dialog) { return box_ != nullptr && box_->Prepare(dialog); }
  // Draws dialog over under (0xAARRGGBB, Width() x Height(), rows of Width() pixels) into
  // Pixels(); false when the box cannot be drawn.
  bool Paint(MessageBoxDialog& dialog, const std::uint32_t* under);
  const std::uint32_t* Pixels() const { return pixels_.data(); }

 private:
  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<ImGuiLayer> layer_;
  std::unique_ptr<ImGuiMessageBox> box_;
};

}  // namespace halcyra

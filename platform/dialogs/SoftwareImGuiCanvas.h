// Dear ImGui drawn into a frame in memory: SDL's software renderer over an SDL surface that wraps
// a pixel buffer of its own. The headless platform draws its boxes and dialogs this way, so
// captured frames and screenshots show them as the window would.
//
// Made for one frame size. A painting starts with Begin, which copies the frame under it into the
// buffer; the caller lays out and draws its ImGui frame through Layer(); Finish makes sure the
// pixels are in the buffer. IsUsable is false when SDL or ImGui could not be set up; nothing may
// be drawn then.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/dialogs/ImGuiLayer.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace halcyra {

class SoftwareImGuiCanvas {
 public:
  SoftwareImGuiCanvas(int width, int height);
  ~SoftwareImGuiCanvas();
  SoftwareImGuiCanvas(const SoftwareImGuiCanvas&) = delete;
  SoftwareImGuiCanvas& operator=(const SoftwareImGuiCanvas&) = delete;

  bool IsUsable() const { return layer_ != nullptr && layer_->IsUsable(); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Builds only the characters asked for (ImGuiLayer::Glyphs::kOnDemand): small and quick.
  ImGuiLayer& Layer() { return *layer_; }
  // Copies under (0xAARRGGBB, Width() x Height(), rows of Width() pixels) into the buffer.
  void Begin(const std::uint32_t* under);
  // False when the drawing could not be finished.
  bool Finish();
  const std::uint32_t* Pixels() const { return pixels_.data(); }

 private:
  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<ImGuiLayer> layer_;
};

}  // namespace halcyra

/*
 * Draws ImGui frames into memory. The constructor wraps a pixel buffer of width x height in an SDL
 * surface, puts a software renderer on it, and builds the ImGui layer on that renderer. Any step
 * that fails leaves the later members null, and IsUsable is then false. Begin copies the frame
 * below into the buffer, the caller draws through Layer(), and Finish flushes the renderer into
 * the buffer.
 */
#include "platform/dialogs/SoftwareImGuiCanvas.h"

#include <SDL.h>

#include <algorithm>

namespace halcyra {

SoftwareImGuiCanvas::SoftwareImGuiCanvas(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0))) {
  // A zero or negative size leaves the buffer empty, so no surface or layer is made.
  if (pixels_.empty()) return;
  // The surface draws straight into pixels_; its row pitch is width x 4 bytes.
  surface_ = SDL_CreateRGBSurfaceWithFormatFrom(pixels_.data(), width, height, 32,
                                                width * static_cast<int>(sizeof(std::uint32_t)),
                                                SDL_PIXELFORMAT_ARGB8888);
  if (surface_ == nullptr) return;
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (renderer_ == nullptr) return;
  layer_ = std::make_unique<ImGuiLayer>(nullptr, renderer_, ImGuiLayer::Glyphs::kOnDemand);
}

SoftwareImGuiCanvas::~SoftwareImGuiCanvas() {
  // The layer goes first, then the renderer, then the surface it draws on.
  layer_.reset();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

void SoftwareImGuiCanvas::Begin(const std::uint32_t* under) {
  // under must hold Width() x Height() pixels.
  std::copy(under, under + pixels_.size(), pixels_.begin());
}

// Commands may be batched; the pixels must be in the buffer before anyone reads them.
bool SoftwareImGuiCanvas::Finish() { return SDL_RenderFlush(renderer_) == 0; }

}  // namespace halcyra

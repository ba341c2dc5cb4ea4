/*
 * Draws the engine's scenes with an SDL renderer, wrapping SDL textures made by CreateTexture.
 * Each scene runs BeginScene or BeginSceneArea, then DrawQuad calls, then EndScene, after which
 * Present copies frame_, when there is one, to the renderer's default target and shows it. A
 * window renderer is borrowed from the caller, while CreateOffscreen builds a software renderer
 * over its own surface and owns both. Results of target switches, clears, fills, copies and reads
 * go through Check into lastError_.
 */
#include "platform/window/SdlAcceleratedRenderer.h"

#include <SDL.h>

#include <cstddef>

namespace halcyra {
namespace {

// IsUsable refuses a renderer whose largest texture is narrower or shorter than this many pixels.
constexpr int kMinimumTextureSize = 2048;

// Owns one SDL texture and destroys it with itself; copying is deleted so two objects never
// destroy the same texture.
class SdlTexture : public AcceleratedTexture {
 public:
  SdlTexture(SDL_Texture* texture, int width, int height, bool renderTarget)
      : texture_(texture), width_(width), height_(height), renderTarget_(renderTarget) {}
  ~SdlTexture() override { SDL_DestroyTexture(texture_); }
  SdlTexture(const SdlTexture&) = delete;
  SdlTexture& operator=(const SdlTexture&) = delete;

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  bool IsRenderTarget() const override { return renderTarget_; }
  // pitch counts pixels but SDL wants bytes, so a pitch of 640 becomes 2560; the whole texture is
  // replaced.
  bool Upload(const std::uint32_t* pixels, int pitch) override {
    return SDL_UpdateTexture(texture_, nullptr, pixels,
                             pitch * static_cast<int>(sizeof(std::uint32_t))) == 0;
  }
  // pixels holds the whole texture's picture, and only area, cut to the texture, is sent. For area
  // {10, 5, 100, 50} and pitch 640 the copy starts at pixel 5 * 640 + 10 = 3210. An area wholly
  // outside uploads nothing and counts as success.
  bool UploadArea(const std::uint32_t* pixels, int pitch, const ScreenRect& area) override {
    const ScreenRect cut = area.CutTo(ScreenRect{0, 0, width_, height_});
    if (cut.IsEmpty()) return true;
    const SDL_Rect rect{cut.left, cut.top, cut.width, cut.height};
    return SDL_UpdateTexture(texture_, &rect,
                             pixels + static_cast<std::ptrdiff_t>(cut.top) * pitch + cut.left,
                             pitch * static_cast<int>(sizeof(std::uint32_t))) == 0;
  }
  SDL_Texture* Handle() const { return texture_; }

 private:
  SDL_Texture* texture_;
  int width_;
  int height_;
  bool renderTarget_;
};

// The static_cast holds only for textures made by this renderer's CreateTexture, so every texture
// passed in must come from there.
SDL_Texture* HandleOf(AcceleratedTexture* texture) {
  return texture == nullptr ? nullptr : static_cast<SdlTexture*>(texture)->Handle();
}

// True when ARGB8888 is among the renderer's texture formats; it is the layout every texture and
// the frame here are made in.
bool TakesArgb8888(const SDL_RendererInfo& info) {
  for (std::uint32_t i = 0; i < info.num_texture_formats; ++i) {
    if (info.texture_formats[i] == SDL_PIXELFORMAT_ARGB8888) return true;
  }
  return false;
}

}  // namespace

// The renderer is not owned unless CreateOffscreen marks it so. When frame_ cannot be made it
// stays null, and CopyFrameToScreen then has nothing to copy.
SdlAcceleratedRenderer::SdlAcceleratedRenderer(SDL_Renderer* renderer, int screenWidth,
                                               int screenHeight)
    : renderer_(renderer), screenWidth_(screenWidth), screenHeight_(screenHeight) {
  frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                             screenWidth, screenHeight);
  if (frame_ == nullptr) return;
  // The frame replaces the window's picture pixel for pixel.
  SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
}

// Chooses how frame_ is sampled when stretched to the output: linear blends neighbouring pixels,
// nearest keeps hard edges.
void SdlAcceleratedRenderer::SetFrameSmoothing(bool smooth) {
  if (frame_ != nullptr) {
    SDL_SetTextureScaleMode(frame_, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  }
}

// A caller's renderer stays theirs, and ownedSurface_ is null then. An offscreen renderer is
// destroyed before the surface it draws into.
SdlAcceleratedRenderer::~SdlAcceleratedRenderer() {
  if (frame_ != nullptr) SDL_DestroyTexture(frame_);
  if (ownedSurface_ == nullptr) return;
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(ownedSurface_);
}

// Builds a renderer with no window: SDL's software renderer draws into an ARGB8888 surface of
// width by height that the new object owns. It presents every frame, changed or not. The result is
// null when the surface or renderer cannot be made, and a made surface is freed again.
std::unique_ptr<SdlAcceleratedRenderer> SdlAcceleratedRenderer::CreateOffscreen(int width,
                                                                                int height) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return nullptr;
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (renderer == nullptr) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  auto offscreen = std::make_unique<SdlAcceleratedRenderer>(renderer, width, height);
  offscreen->ownedSurface_ = surface;
  offscreen->presentsUnchangedFrames_ = true;
  return offscreen;
}

// A renderer qualifies only when it is accelerated, draws into textures, takes ARGB8888 and allows
// textures of at least 2048 by 2048; a null renderer or a failed query does not.
bool SdlAcceleratedRenderer::IsUsable(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0) return false;
  const std::uint32_t needed = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
  return (info.flags & needed) == needed && TakesArgb8888(info) &&
         info.max_texture_width >= kMinimumTextureSize &&
         info.max_texture_height >= kMinimumTextureSize;
}

// A success empties lastError_, so it only ever holds the message of the most recent checked call.
bool SdlAcceleratedRenderer::Check(bool succeeded) {
  lastError_ = succeeded ? std::string() : std::string(SDL_GetError());
  return succeeded;
}

// Static textures are filled by Upload, and target textures can be a scene's target. Null, with
// lastError_ set, when SDL cannot make one.
std::unique_ptr<AcceleratedTexture> SdlAcceleratedRenderer::CreateTexture(int width, int height,
                                                                          bool renderTarget) {
  const int access = renderTarget ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC;
  SDL_Texture* texture =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, access, width, height);
  if (!Check(texture != nullptr)) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // Pictures are drawn pixel for pixel; a scaled picture samples its nearest pixel.
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  return std::make_unique<SdlTexture>(texture, width, height, renderTarget);
}

// A null target means ScreenTarget(). clearColour is 0xAARRGGBB and becomes the draw colour for
// the following clear or fill; 0x80FF2010 gives red 0xFF, green 0x20, blue 0x10 and alpha 0x80.
bool SdlAcceleratedRenderer::StartScene(AcceleratedTexture* target, std::uint32_t clearColour) {
  SDL_Texture* handle = target == nullptr ? ScreenTarget() : HandleOf(target);
  if (!Check(SDL_SetRenderTarget(renderer_, handle) == 0)) return false;
  SDL_SetRenderDrawColor(renderer_, static_cast<std::uint8_t>(clearColour >> 16),
                         static_cast<std::uint8_t>(clearColour >> 8),
                         static_cast<std::uint8_t>(clearColour),
                         static_cast<std::uint8_t>(clearColour >> 24));
  return true;
}

bool SdlAcceleratedRenderer::BeginScene(AcceleratedTexture* target, std::uint32_t clearColour) {
  // An empty sceneClip_ means no clip, so ReadPixels and EndScene leave the clip rectangle alone
  // during this scene.
  sceneClip_ = ScreenRect{};
  if (!StartScene(target, clearColour)) return false;
  return Check(SDL_RenderClear(renderer_) == 0);
}

bool SdlAcceleratedRenderer::BeginSceneArea(AcceleratedTexture* target, std::uint32_t clearColour,
                                            const ScreenRect& area) {
  // Stored before anything else because ApplySceneClip reads it here and again in any ReadPixels
  // during this scene.
  sceneClip_ = area;
  if (!StartScene(target, clearColour)) return false;
  ApplySceneClip();
  // A clear ignores the clip rectangle; a fill that replaces the pixels keeps to it.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  // With blending off, the fill stores clearColour's alpha as it is, so a transparent colour
  // really clears the area.
  const SDL_Rect rect{area.left, area.top, area.width, area.height};
  return Check(SDL_RenderFillRect(renderer_, &rect) == 0);
}

// An empty scene clip sets nothing and leaves the renderer's clip as it is.
void SdlAcceleratedRenderer::ApplySceneClip() {
  if (sceneClip_.IsEmpty()) return;
  const SDL_Rect clip{sceneClip_.left, sceneClip_.top, sceneClip_.width, sceneClip_.height};
  SDL_RenderSetClipRect(renderer_, &clip);
}

// Colour mod, alpha mod and blend mode stay on the SDL texture between calls, so each draw sets
// all three. Brightness scales red, green and blue alike, opacity scales alpha, and an opaque quad
// replaces the pixels under it. A sourceWidth of 0 or less draws the whole texture.
bool SdlAcceleratedRenderer::DrawQuad(AcceleratedTexture& texture, const QuadPlacement& placement) {
  SDL_Texture* handle = HandleOf(&texture);
  SDL_SetTextureColorMod(handle, placement.brightness, placement.brightness, placement.brightness);
  SDL_SetTextureAlphaMod(handle, placement.opacity);
  SDL_SetTextureBlendMode(handle, placement.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  const SDL_Rect source{placement.sourceX, placement.sourceY, placement.sourceWidth,
                        placement.sourceHeight};
  const SDL_Rect* cut = placement.sourceWidth > 0 ? &source : nullptr;
  const SDL_FRect destination{placement.x, placement.y, placement.width, placement.height};
  // With no angle the plain copy is used. Otherwise SDL turns the quad by angle degrees about
  // centre, measured from the destination's top left corner.
  if (placement.angle == 0.0) {
    return Check(SDL_RenderCopyF(renderer_, handle, cut, &destination) == 0);
  }
  const SDL_FPoint centre{placement.centreX, placement.centreY};
  return Check(SDL_RenderCopyExF(renderer_, handle, cut, &destination, placement.angle, &centre,
                                 SDL_FLIP_NONE) == 0);
}

// Lifts the clip only when this scene set one, then returns drawing to the default target.
bool SdlAcceleratedRenderer::EndScene() {
  if (!sceneClip_.IsEmpty()) SDL_RenderSetClipRect(renderer_, nullptr);
  sceneClip_ = ScreenRect{};
  return Check(SDL_SetRenderTarget(renderer_, nullptr) == 0);
}

bool SdlAcceleratedRenderer::CopyFrameToScreen() {
  if (frame_ == nullptr) return true;  // the scenes were drawn straight into the window
  if (!Check(SDL_SetRenderTarget(renderer_, nullptr) == 0)) return false;
  return Check(SDL_RenderCopy(renderer_, frame_, nullptr, nullptr) == 0);
}

// presentNext_ is cleared first, so one request shows only the next frame. beforePresent_ runs
// after the copy, so what it draws lands on top. The result tells only whether the copy worked.
bool SdlAcceleratedRenderer::Present() {
  presentNext_ = false;
  const bool copied = CopyFrameToScreen();
  if (beforePresent_) beforePresent_();
  SDL_RenderPresent(renderer_);
  return copied;
}

// An offscreen renderer shows every frame. A window renderer shows an unchanged frame only when
// presentNext_ asks for it, and otherwise reports success.
bool SdlAcceleratedRenderer::PresentUnchanged() {
  return presentsUnchangedFrames_ || presentNext_ ? Present() : true;
}

bool SdlAcceleratedRenderer::ReadPixels(AcceleratedTexture* source, std::uint32_t* pixels,
                                        int pitch) {
  // A read in the middle of a scene (a picture's render target read back while the frame is
  // drawn) leaves the scene's target in place.
  SDL_Texture* drawing = SDL_GetRenderTarget(renderer_);
  SDL_Texture* handle = source == nullptr ? ScreenTarget() : HandleOf(source);
  if (!Check(SDL_SetRenderTarget(renderer_, handle) == 0)) return false;
  // Reads the whole target, with pitch turned from pixels into bytes as in Upload.
  const bool read =
      Check(SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels,
                                 pitch * static_cast<int>(sizeof(std::uint32_t))) == 0);
  // The restore is not passed to Check, so lastError_ still reports the read.
  SDL_SetRenderTarget(renderer_, drawing);
  // Puts the clip of a scene in progress back on the restored target; outside a scene sceneClip_
  // is empty and nothing is set.
  ApplySceneClip();
  return read;
}

}  // namespace halcyra

// The accelerated drawing device on SDL_Renderer: one SDL texture per picture frame, colour and
// alpha modulation for brightness and opacity, SDL_RenderCopyExF for scale and rotation, target
// textures for scene captures. The screen's scenes are drawn into a window-sized frame texture
// that Present copies to the window, so the last frame stays readable and can be shown again
// under a message box.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/window/AcceleratedRenderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace halcyra {

class SdlAcceleratedRenderer : public AcceleratedRenderer {
 public:
  // Draws with renderer (borrowed: it must outlive this object and every texture made here) on
  // a screen of screenWidth x screenHeight pixels.
  SdlAcceleratedRenderer(SDL_Renderer* renderer, int screenWidth, int screenHeight);
  ~SdlAcceleratedRenderer() override;
  SdlAcceleratedRenderer(const SdlAcceleratedRenderer&) = delete;
  SdlAcceleratedRenderer& operator=(const SdlAcceleratedRenderer&) = delete;

  // A renderer of its own drawing into an offscreen ARGB8888 surface of width x height pixels
  // with SDL's software renderer: the accelerated path without a window or a graphics card
  // (conformance tests, tools). Null when SDL cannot make it.
  static std::unique_ptr<SdlAcceleratedRenderer> CreateOffscreen(int width, int height);

  // Whether a window's renderer is worth using: a hardware-accelerated driver that renders to
  // textures, takes ARGB8888 textures and allows textures of at least 2048 x 2048 pixels.
  static bool IsUsable(SDL_Renderer* renderer);

  int ScreenWidth() const override { return screenWidth_; }
  int ScreenHeight() const override { return screenHeight_; }
  std::unique_ptr<AcceleratedTexture> CreateTexture(int width, int height,
                                                    bool renderTarget) override;
  const std::string& LastError() const override { return lastError_; }
  bool BeginScene(AcceleratedTexture* target, std::uint32_t clearColour) override;
  bool BeginSceneArea(AcceleratedTexture* target, std::uint32_t clearColour,
                      const ScreenRect& area) override;
  bool DrawQuad(AcceleratedTexture& texture, const QuadPlacement& placement) override;
  bool EndScene() override;
  bool Present() override;
  // A window's renderer leaves the window alone; an offscreen one presents the frame again, so
  // that whoever records its frames sees every frame.
  bool PresentUnchanged() override;
  // Something was drawn over the window's frame (a box, a menu): the next frame is presented
  // even when it changed nothing, to take it away.
  void PresentNextFrame() { presentNext_ = true; }
  bool ReadPixels(AcceleratedTexture* source, std::uint32_t* pixels, int pitch) override;

  // Runs just before every Present shows the screen, after the frame was copied to it (the
  // window draws its popup menus there; the headless platform captures the frame).
  void SetBeforePresent(std::function<void()> step) { beforePresent_ = std::move(step); }
  // Copies the last finished frame to the window's drawing surface, for a window that draws
  // something of its own over the game (a message box). False when the driver refuses.
  bool CopyFrameToScreen();
  // How the frame is stretched over a window of another size: filtered (smooth scaling) or
  // pixel for pixel (whole-number scaling).
  void SetFrameSmoothing(bool smooth);

 private:
  bool Check(bool succeeded);
  // Where scenes for the screen go: the frame texture, or the window itself when the driver
  // could not make one.
  SDL_Texture* ScreenTarget() const { return frame_; }
  bool StartScene(AcceleratedTexture* target, std::uint32_t clearColour);
  // SDL forgets the clip rectangle whenever the render target changes.
  void ApplySceneClip();

  SDL_Renderer* renderer_;
  int screenWidth_;
  int screenHeight_;
  SDL_Surface* ownedSurface_ = nullptr;  // offscreen renderers own their surface and renderer
  SDL_Texture* frame_ = nullptr;         // the screen's frame, screenWidth_ x screenHeight_
  std::string lastError_;
  std::function<void()> beforePresent_;
  bool presentsUnchangedFrames_ = false;
  bool presentNext_ = false;
  // The area the scene being drawn is cut to; empty when it is drawn whole.
  ScreenRect sceneClip_;
};

}  // namespace halcyra

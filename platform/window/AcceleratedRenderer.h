// The accelerated drawing device: pictures held as textures by the graphics driver and drawn as
// scaled, rotated, colour-modulated quads, with render-target textures for scene captures.
//
// The engine's "Direct3D mode" (`UseDirect3D`) means that frames are drawn through this
// interface; SdlAcceleratedRenderer implements it on an SDL_Renderer.
//
// Pixels are 32-bit 0xAARRGGBB values, rows top to bottom, pitches in pixels. Blending is the
// usual alpha blend: colour = source x alpha + destination x (1 - alpha).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/window/ScreenRect.h"

namespace halcyra {

// One texture of width x height pixels. Owned by whoever created it; every texture must be
// destroyed before the renderer that made it.
class AcceleratedTexture {
 public:
  virtual ~AcceleratedTexture() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual bool IsRenderTarget() const = 0;
  // Replaces every pixel with width x height pixels read at the given pitch. False when the
  // driver refuses.
  virtual bool Upload(const std::uint32_t* pixels, int pitch) = 0;
  // The same for the pixels inside area alone (pixels still starts at the top-left corner of
  // the whole picture): only what changed crosses to the graphics device. The default sends
  // every pixel.
  virtual bool UploadArea(const std::uint32_t* pixels, int pitch, const ScreenRect& area) {
    static_cast<void>(area);
    return Upload(pixels, pitch);
  }
};

// Where and how one texture is drawn: the texture (or, with a source width above 0, the source
// rectangle of it) stretched to width x height pixels with its top-left corner at (x, y), turned
// clockwise by angle degrees about the point (centreX, centreY) measured from that corner, its
// colour channels multiplied by brightness / 255 and its alpha by opacity / 255. Scaled quads
// sample the nearest pixel. opaque: the texture's pixels replace what lies under them, alpha
// ignored (a finished frame shown whole).
struct QuadPlacement {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  double angle = 0.0;
  float centreX = 0.0f;
  float centreY = 0.0f;
  std::uint8_t brightness = 255;
  std::uint8_t opacity = 255;
  int sourceX = 0;
  int sourceY = 0;
  int sourceWidth = 0;
  int sourceHeight = 0;
  bool opaque = false;
};

class AcceleratedRenderer {
 public:
  virtual ~AcceleratedRenderer() = default;

  // Size of the screen the frames are drawn on, in pixels.
  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;

  // A new texture whose contents are undefined until uploaded or drawn into. renderTarget: it
  // can be the target of BeginScene. Null when the driver refuses; LastError says why.
  virtual std::unique_ptr<AcceleratedTexture> CreateTexture(int width, int height,
                                                            bool renderTarget) = 0;
  // The driver's explanation of the last failure (ASCII), empty when there was none.
  virtual const std::string& LastError() const = 0;

  // Starts drawing into target (a render-target texture of this renderer) or, when target is
  // null, into the screen's frame, and clears it to clearColour. Scenes do not nest.
  virtual bool BeginScene(AcceleratedTexture* target, std::uint32_t clearColour) = 0;
  // Starts drawing into target as BeginScene does but keeps its pixels outside area: only area
  // is cleared, and every quad drawn until EndScene is cut to it, so that a scene that changed
  // in a corner is drawn again there alone. A quad cut so gives the pixels it gives uncut.
  virtual bool BeginSceneArea(AcceleratedTexture* target, std::uint32_t clearColour,
                              const ScreenRect& area) = 0;
  virtual bool DrawQuad(AcceleratedTexture& texture, const QuadPlacement& placement) = 0;
  // Ends the scene; drawing goes to the screen again.
  virtual bool EndScene() = 0;
  // Shows the screen's finished frame in the window; the frame is kept until the next scene
  // drawn into the screen.
  virtual bool Present() = 0;
  // A frame passed that changed nothing: the window keeps the frame shown last. The default shows
  // it again; a window's renderer leaves it alone, one that records frames counts it.
  virtual bool PresentUnchanged() { return Present(); }

  // Copies the pixels of source (a render-target texture) or, when source is null, of the
  // screen's last finished frame into pixels (the source's size, pitch in pixels). False when the
  // driver refuses.
  virtual bool ReadPixels(AcceleratedTexture* source, std::uint32_t* pixels, int pitch) = 0;
};

}  // namespace halcyra

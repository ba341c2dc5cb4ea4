// The display device: owns the 800 x 600 game screen and composes each frame from the sprite
// table, with the camera pan, the screen shake, the letterbox bars, the screen darkening and the
// screen zoom.
//
// Both drawing modes show the same frame for the same state. The scene slots 0..28 are drawn
// moved by the pan and the shake, then the letterbox and the darkenings are laid over them, then
// slots 29..299 are drawn. The finished frame reaches the window by one law (the window copy):
// with a vertical shake it moves by it, else with a horizontal shake by that (so the scene
// layers move twice the shake, the rest once); with neither, a zoom above 16 (of 0..255) cuts
// zoom/256 of each dimension away around the centre and stretches the rest over the window.
// Uncovered window pixels are black.
//
// A frame costs what it changes. Before drawing, every sprite takes its step and says what it
// will show (SpriteFootprint); the software compositor then composes only the screen rectangles
// where a footprint or a picture's pixels changed, and the window is sent only those. A frame
// that changes nothing composes nothing and shows nothing new, yet it is still a presented
// frame: the sprites took their step and the platform is told a frame passed, so animations and
// frame counts run exactly as when every frame was drawn whole. The accelerated renderer keeps
// the composed scene in a texture and draws it again only inside the changed rectangles (whole
// while a turned, scaled or tiled sprite is shown), skipping an unchanged frame the same way. Whatever changes
// the back buffer or the window behind the compositor's back (the effects that write the back
// buffer, an exposed window, a renderer reset) makes the next frame whole.
//
// `UseDirect3D` here means "the accelerated SDL renderer draws the frames" (the platform's
// AcceleratedRenderer); without it frames are composed by the software compositor into a back
// buffer in plain memory that the main window copies to the screen. `HasMmx` (SSE2 SIMD
// available, graphics/SimdFlag.h) enables the software frame's darkening steps.
//
// Borrowed for the device's life: the platform, the window's ScreenPainter, and what the setters
// give (sprite table, error reporter, picture archive, text renderer); each of those may be null.
// The scene values of a frame (pan, shake, zoom, the letterbox and darkenings of SceneTone) are
// given by the caller; the device keeps the last ones given.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "graphics/CDIBitmap.h"
#include "graphics/DirtyRegion.h"
#include "graphics/GraphicsContext.h"
#include "graphics/SceneTone.h"
#include "graphics/SpriteFootprint.h"
#include "platform/Platform.h"

namespace halcyra {

class CArcFile;
class ErrorReporter;
class SpriteTable;
class TextRenderer;

// The window side of presentation: asked to copy the finished back buffer to the screen, and
// for accelerated frames to draw what it lays over the finished frame (the screen shot's
// notice).
class ScreenPainter {
 public:
  virtual ~ScreenPainter() = default;
  virtual void PaintScreen() = 0;
  // Asked once an accelerated frame: true when what it lays over the frame changed since the
  // last frame shown, which is then shown again though its scene stayed the same.
  virtual bool OverlayChanged() { return false; }
  // Draws over the accelerated window copy, inside the screen's scene.
  virtual void DrawOverFrame(AcceleratedRenderer&) {}
};

class CDIB {
 public:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;
  static constexpr std::uint32_t kFrameInterval = 17;  // ms: at most one frame per interval
  static constexpr int kMaskRowUnit = 8;               // rows per letterbox unit
  static constexpr std::uint32_t kAcceleratedClearColour = 0xFF000000u;
  static constexpr int kSlots = 300;  // the sprite table's

  CDIB() = default;
  ~CDIB() { Release(); }
  CDIB(const CDIB&) = delete;
  CDIB& operator=(const CDIB&) = delete;

  // Chooses the drawing mode for the window: the platform's accelerated renderer unless
  // forceSoftware is set, the platform has none or the renderer cannot make the frame's own
  // textures, else the software compositor. The software back buffer (800 x 600, all 0) is made
  // in both modes, so the window can always copy it. False, reported, when it cannot be made.
  bool Init(Platform& platform, ScreenPainter& painter, bool forceSoftware);
  // Clears the mode, the zoom and the suspension and frees the back buffer. Sprites holding
  // textures must be released first.
  void Release();
  // Accelerated: the renderer exists; software: the back buffer exists.
  bool IsReady() const;
  bool UseDirect3D() const { return context_.UseDirect3D(); }

  // What surfaces and sprites need: give it to SpriteTable. Its renderer is set by Init.
  const GraphicsContext& Context() const { return context_; }
  void SetErrorReporter(ErrorReporter* reporter) { context_.errors = reporter; }
  void SetPictureArchive(CArcFile* pictures) { context_.pictures = pictures; }
  void SetTextRenderer(TextRenderer* text) { context_.text = text; }
  // The sprites drawn each frame; null draws none.
  void SetSprites(SpriteTable* sprites) { sprites_ = sprites; }
  // The letterbox and darkenings the software frames lay over the scene from now on.
  void SetSceneTone(const SceneTone& tone) { tone_ = tone; }

  // Window and full-screen switching is offered in both drawing modes.
  bool IsWindowed() const { return IsReady(); }
  // Stores the windowed flag; the other arguments are ignored. Always true.
  bool SetScreenMode(bool windowed, int width, int height, int bitsPerPixel);
  bool IsWindowMode() const { return windowed_; }

  void SetPan(int pixels) { pan_ = pixels; }
  int GetPan() const { return pan_; }
  void SetShakeX(int pixels) { shakeX_ = pixels; }
  int GetShakeX() const { return shakeX_; }
  void SetShakeY(int pixels) { shakeY_ = pixels; }
  int GetShakeY() const { return shakeY_; }
  // Clamps to 0..255 and stores it; the window copy applies it (see the top of this header).
  // False when the device is not ready.
  bool SetZoom(int level);
  int GetZoom() const { return zoom_; }

  // While suspended, frames are neither composed nor presented.
  void Suspend(bool on) { suspended_ = on; }
  bool IsSuspended() const { return suspended_; }

  // Composes one frame and, unless noPresent, presents it: software through the painter,
  // accelerated by the renderer. Frames closer than kFrameInterval ms to the previous one are
  // slept for (wait) or dropped (no wait, result true). advance: accelerated sprites move one
  // step (software sprites move on every draw; slot 299 always moves). An advancing frame that
  // comes sooner than the shown-frame interval after the last one shown takes its step unseen:
  // the sprites move and what they changed waits for the next frame shown. False when not ready.
  bool DrawFrame(bool advance, bool wait, bool noPresent);
  // The least time between two frames shown, ms: the player's cap on the screen's updates
  // (0: every frame). Animations keep their pace, counted in frames drawn or not.
  void SetShownFrameInterval(std::uint32_t milliseconds) { shownInterval_ = milliseconds; }
  // How many frames to come would show just what the window shows now (see
  // CDIBSprite::StillFrames): 0 when the next one differs, CDIBSprite::kStillForever when none
  // would. The scene tone must already be the one the next frame is drawn with.
  int StillFrames();
  // Counts frames that would have shown nothing new as drawn, without drawing them: the sprites
  // take their steps (their frame animations count them) and the frame time moves on by as many
  // intervals. At most StillFrames() frames.
  void PassStillFrames(int frames);
  // When the last frame was drawn (or passed), on the platform clock.
  std::uint32_t LastFrameTime() const { return lastFrameTime_; }
  // The window lost its picture (exposed, a renderer reset): the next presentation shows the
  // whole frame.
  void ExposeWindow();
  // The part of the window the next software presentation must send: what was composed since
  // the last MarkShown, or the whole window when the shake or the zoom moves the window copy.
  DirtyRegion UnshownArea() const;
  // The painter has shown the back buffer in the window.
  void MarkShown();
  // Shows the back buffer as it stands, without composing (the screen zoom and the rule
  // transition change only what the window copies), paced like DrawFrame with wait and left
  // unshown like an advancing frame under the shown-frame interval (the next frame shown then
  // shows the whole window). In
  // accelerated mode the back buffer is uploaded to a texture of its own and shown through the
  // window copy. False when not ready.
  bool RepaintWindow();
  // Makes the back buffer hold the last composed frame (before the window copy), so that an
  // effect can work on it and show it with RepaintWindow. The software compositor keeps it there
  // anyway; accelerated, the renderer's frame is read back. False when it cannot be read.
  bool HoldFrameInBackBuffer();

  // The software back buffer: kWidth x kHeight pixels 0xAARRGGBB, pitch kWidth (black in
  // accelerated mode); null before Init. Whoever takes it to write makes the next frame whole.
  const std::uint32_t* BackBuffer() const { return backBuffer_.GetBits(0); }
  std::uint32_t* BackBuffer();
  CDIBitmap& BackBufferSurface();

 private:
  // What moves the finished frame on its way to the window.
  struct WindowCopy {
    int shakeX = 0;
    int shakeY = 0;
    int zoom = 0;
    bool operator==(const WindowCopy&) const = default;
  };

  WindowCopy CurrentCopy() const { return WindowCopy{shakeX_, shakeY_, zoom_}; }
  bool PaceFrame(bool wait);
  // Before an advancing frame: true when it is not to be shown, after it took its step unseen.
  bool StepUnseen(bool advance, bool noPresent);
  int SceneOffsetX(int slot) const;
  // Every sprite takes its step (onto target, or the renderer when null) and the changes of
  // their footprints go into changed_.
  void StepSprites(bool advance, CDIBitmap* target);
  void NoteChange(const SpriteFootprint& before, const SpriteFootprint& now);
  void RenderSprites(int firstSlot, int lastSlot, const ScreenRect& area);
  void FinishSprites();
  void ComposeSoftware();
  void ComposeArea(const ScreenRect& area);
  // Returns the first scene slot still to draw over area; 0 when nothing was laid (then the
  // area is cleared and every slot drawn).
  int LayOpaqueBottom(const ScreenRect& area);
  void DrawLetterbox(const ScreenRect& area);
  void DarkenScreen(const ScreenRect& area);
  bool MakeAcceleratedTextures();
  bool ComposeAccelerated(bool advance, bool noPresent);
  bool DrawChangedSceneAccelerated();
  bool DrawSceneAccelerated(const ScreenRect* area);
  void DrawLetterboxAccelerated(const ScreenRect& area);
  void DarkenAccelerated(const ScreenRect& area);
  void DrawBlackAccelerated(const ScreenRect& rect, const ScreenRect& area, std::uint8_t opacity,
                            bool opaque);
  // Draws frame onto the renderer's screen by the window copy and presents it unless noPresent.
  bool ShowAccelerated(AcceleratedTexture& frame, bool noPresent);
  QuadPlacement WindowCopyPlacement() const;

  GraphicsContext context_;
  Platform* platform_ = nullptr;
  ScreenPainter* painter_ = nullptr;
  GraphicsContext softwareContext_;  // the back buffer's: never accelerated
  CDIBitmap backBuffer_{softwareContext_};
  // Accelerated mode, made at Init: the composed scene, the back buffer's picture for
  // RepaintWindow, and one black pixel for the bars and darkenings.
  std::unique_ptr<AcceleratedTexture> sceneTexture_;
  std::unique_ptr<AcceleratedTexture> backTexture_;
  std::unique_ptr<AcceleratedTexture> blackTexture_;
  SpriteTable* sprites_ = nullptr;
  SceneTone tone_;
  // What each slot showed in the last composed frame.
  std::array<SpriteFootprint, kSlots> footprints_{};
  DirtyRegion changed_{ScreenRect{0, 0, kWidth, kHeight}};  // this frame's changes
  bool unboundedSpriteDrawn_ = false;  // this frame draws a sprite with a whole-screen footprint
  DirtyRegion unshown_{ScreenRect{0, 0, kWidth, kHeight}};  // composed, not yet in the window
  DirtyRegion unseen_{ScreenRect{0, 0, kWidth, kHeight}};   // changed by frames not shown
  std::uint32_t shownInterval_ = 0;
  std::uint32_t lastShownTime_ = 0;
  bool hasShown_ = false;  // an advancing frame was shown since Init
  bool composeWhole_ = true;  // the back buffer or the scene is not the last frame composed
  bool exposed_ = true;       // the window does not show the last frame composed
  SceneTone composedTone_;
  WindowCopy composedCopy_;  // the window copy of the last frame composed, and of the last shown
  WindowCopy shownCopy_;
  bool windowed_ = true;
  int shakeY_ = 0;
  int shakeX_ = 0;
  int zoom_ = 0;
  std::uint32_t lastFrameTime_ = 0;
  bool hasDrawn_ = false;
  int pan_ = 0;
  bool suspended_ = false;
};

}  // namespace halcyra

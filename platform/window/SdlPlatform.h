// The platform on a real screen: one SDL2 window with a streaming texture for software frames,
// SDL's event queue, SDL ticks, and popup menus and message boxes drawn with Dear ImGui over the
// game screen (a box raised before the window exists gets a small window of its own).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Platform.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/ImGuiDialog.h"
#include "platform/dialogs/ImGuiLayer.h"
#include "platform/dialogs/ImGuiPopupMenu.h"
#include "platform/dialogs/MessageBoxDialog.h"
#include "platform/speech/SelfVoicing.h"
#include "platform/speech/SpeechDispatcherOutput.h"
#include "platform/window/GameViewport.h"
#include "platform/window/GamepadInput.h"
#include "platform/window/SdlAcceleratedRenderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Cursor;
struct SDL_Rect;
union SDL_Event;

namespace halcyra {

// How the window's renderer is chosen. kBestOffered: the best SDL offers, unless its graphics
// driver rasterizes in software; kSoftware: SDL's software renderer, always (the software build,
// which composes every pixel itself and only copies its frames to the window).
enum class WindowRenderer { kBestOffered, kSoftware };

class SdlPlatform : public Platform {
 public:
  explicit SdlPlatform(WindowRenderer choice = WindowRenderer::kBestOffered);
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  // False when SDL's video system could not start (no display); the message is kept.
  bool IsUsable() const { return videoReady_; }

  bool OpenWindow(int clientWidth, int clientHeight) override;
  void SetCaption(std::string_view shiftJisCaption) override;
  void SetApplicationName(std::string_view shiftJisName) override;
  void SetFullScreen(bool fullScreen, const DisplayMode* mode) override;
  void SetScaling(bool wholeNumbers) override;
  void SetWindowSize(int width, int height) override;
  bool WindowSize(int& width, int& height) const override;
  bool IsActive() const override { return active_; }
  void BringToFront() override;
  void CloseWindow() override;
  DisplayMode DesktopMode() const override;
  std::vector<DisplayMode> DisplayModes() const override;
  void PumpEvents(PlatformEvents& sink) override;
  void WaitingForInput() override {}
  bool QuitRequested() const override { return quitRequested_; }
  std::uint32_t Ticks() const override;
  void Sleep(std::uint32_t milliseconds) override;
  // Sleeps in SDL's event wait, which the window system's connection wakes.
  void WaitForEvent(std::uint32_t milliseconds) override;
  AudioDevice& Audio() override { return audio_; }
  SelfVoicing& Speech() override { return speech_; }
  // Runs the box's own frames over the last frame shown until the player answers; a quit
  // request answers it as Escape does and is kept.
  MessageBoxResult ShowMessageBox(const MessageBoxRequest& request) override;
  // Runs the menu's own frames until it closes; a quit or close request dismisses it and is
  // delivered afterwards.
  std::optional<int> ShowPopupMenu(const PopupMenuModel& menu, int x, int y,
                                   PlatformEvents& sink) override;
  // Runs the dialog's own frames over the game screen, which the sink paints, until it closes;
  // a quit request or the window's close button cancels it (the quit request is kept).
  std::string RunDialog(Dialog& dialog, PlatformEvents& sink) override;
  bool SetCursorFile(const std::string& hostPath, std::string& error) override;
  bool SetClipboardText(std::string_view shiftJisText) override;
  void PresentFrame(const std::uint32_t* pixels, int width, int height, int pitch) override;
  // Uploads only the changed rectangles; with none the window is left as it is.
  void PresentFrameArea(const std::uint32_t* pixels, int width, int height, int pitch,
                        std::span<const ScreenRect> changed) override;
  // Made on first request from the window's renderer when that renderer qualifies
  // (SdlAcceleratedRenderer::IsUsable), presenting in step with the display's refresh where the
  // driver offers it; released when the window closes.
  AcceleratedRenderer* Accelerated() override;

 private:
  void Dispatch(const SDL_Event& event, PlatformEvents& sink);
  // The window's renderer by rendererChoice_; a graphics driver that rasterizes in software (no
  // graphics device at all, a virtual display) is passed over for SDL's software renderer, which shows
  // frames through the window system's shared memory: such a driver draws no faster than the
  // compositor, costs tens of megabytes of code generator and more processor time per present
  // than a frame's own composition. Null when none can be made.
  SDL_Renderer* CreateWindowRenderer();
  void CentreWindow();
  // Fits the game picture into the window's drawable area as it is now (GameViewport) and
  // gives the renderer the matching scale and viewport.
  void ApplyViewport();
  void ApplyTextureSmoothing();
  // Follows a change of the window's size; true when the event was one.
  bool FollowWindowSize(const SDL_Event& event);
  void ClearTexture(int height);
  void RunPopupMenuFrame(PlatformEvents& sink, std::vector<SDL_Event>& deferred);
  // Draws the open popup menu or dialog into the frame about to be presented.
  void DrawOverlays();
  void PumpDialogEvents(Dialog& dialog, ImGuiLayer& layer, std::vector<SDL_Event>& deferred);
  void DrawLastFrame();
  // Shows the streaming texture, with the open menu or dialog over it.
  void ShowSoftwareFrame();
  // The window shows the streaming texture as it stood before the last upload, and the changed
  // rectangles can be drawn into it where they are.
  bool RedrawsInPlace() const;
  // A box, menu or dialog was drawn over the frame in the window: the next frame is shown whole,
  // even one that changed nothing.
  void FrameCoveredInWindow();
  // The window's ImGui, made on first use; null when it cannot draw.
  ImGuiLayer* WindowImGui();
  // Run a box until it is answered; false when it could not be drawn.
  bool RunBoxOverGame(MessageBoxDialog& dialog);
  bool RunBoxInOwnWindow(MessageBoxDialog& dialog);
  bool RunBoxInWindow(MessageBoxDialog& dialog, SDL_Window* window, SDL_Renderer* renderer);
  void PumpBoxEvents(MessageBoxDialog& dialog, std::vector<SDL_Event>& deferred, bool ownWindow);

  WindowRenderer rendererChoice_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::unique_ptr<SdlAcceleratedRenderer> accelerated_;
  std::unique_ptr<ImGuiLayer> imgui_;          // made for the first popup menu or box
  std::unique_ptr<ImGuiPopupMenu> popupMenu_;  // made for the first popup menu
  bool popupMenuDrawn_ = false;  // the menu's frame reached the window
  ImGuiDialog* openDialog_ = nullptr;  // the dialog drawn over the game, while one runs
  bool dialogDrawn_ = false;           // the dialog's frame reached the window
  SDL_Cursor* cursor_ = nullptr;       // the cursor made from a file, while it is shown
  bool acceleratedChecked_ = false;
  bool acceleratedFrameShown_ = false;  // the accelerated renderer presented the last frame
  bool windowHoldsFrame_ = false;  // the last present showed the streaming texture alone
  std::vector<SDL_Rect> presentedRects_;  // a partial present's rectangles, kept for their memory
  int clientWidth_ = 0;
  int clientHeight_ = 0;
  int windowedWidth_ = 0;   // the window's size when not full screen, window units; 0: the
  int windowedHeight_ = 0;  // game's size
  bool wholeNumberScaling_ = false;
  GameViewport viewport_;
  int pointerX_ = 0;  // the pointer's last game pixel, where the gamepad's right button acts
  int pointerY_ = 0;
  GamepadInput gamepads_;
  bool videoReady_ = false;
  bool active_ = true;
  bool quitRequested_ = false;
  SdlAudioDevice audio_;
  SpeechDispatcherOutput speechOutput_;
  SelfVoicing speech_{speechOutput_};
};

}  // namespace halcyra

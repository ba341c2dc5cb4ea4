// The engine's one door to the operating system: the game window, input events, the clock,
// message boxes, display modes and the presentation of a finished frame.
//
// Two backends implement it: SdlPlatform (a real window) and HeadlessPlatform (virtual clock,
// scripted input, captured frames). Engine code never includes a backend's header except where
// it chooses one (program entry, the tool, tests).
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialogs/PopupMenu.h"
#include "platform/text/ShiftJis.h"
#include "platform/window/ScreenRect.h"

namespace halcyra {

class AudioDevice;

class AcceleratedRenderer;

class Dialog;

class SelfVoicing;

// Key codes follow the classic virtual-key numbering so that key handlers read naturally.
enum Key : int {
  kKeyNone = 0,
  kKeyTab = 0x09,
  kKeyEnter = 0x0D,
  kKeyShift = 0x10,
  kKeyCtrl = 0x11,
  kKeyAlt = 0x12,
  kKeyEscape = 0x1B,
  kKeySpace = 0x20,
  kKeyPageUp = 0x21,
  kKeyPageDown = 0x22,
  kKeyEnd = 0x23,
  kKeyHome = 0x24,
  kKeyLeft = 0x25,
  kKeyUp = 0x26,
  kKeyRight = 0x27,
  kKeyDown = 0x28,
  kKey0 = 0x30,  // digits 0..9 are 0x30..0x39
  kKey9 = 0x39,
  kKeyA = 0x41,  // letters A..Z are 0x41..0x5A
  kKeyZ = 0x5A,
  kKeySelfVoicing = 0x56,  // V: reading aloud on or off
  kKeyF1 = 0x70,
  kKeyF2 = 0x71,
  kKeyF12 = 0x7B,
};

enum class MouseButton { kLeft, kRight, kMiddle };

// Receives the window's events while PumpEvents runs. Coordinates are client pixels.
class PlatformEvents {
 public:
  virtual ~PlatformEvents() = default;
  virtual void OnKey(int key, bool down, bool shift, bool alt) = 0;
  virtual void OnMouseButton(MouseButton button, bool down, int x, int y) = 0;
  virtual void OnMouseMove(int x, int y) = 0;
  virtual void OnWheel(bool up) = 0;
  virtual void OnActivate(bool active) = 0;
  // The player asked to close the window (title-bar button, window manager, Alt+F4).
  virtual void OnCloseRequest() = 0;
  // The window needs its contents drawn again (exposed, restored).
  virtual void OnPaint() = 0;
  // The accelerated renderer lost its textures (a driver reset, a display change): everything
  // drawn through it must be uploaded again.
  virtual void OnRenderReset() {}
  // A gamepad's shoulder button: skip mode (skip) or auto mode switched on or off.
  virtual void OnPlayModeToggle(bool /*skip*/) {}
  // A file dropped on the window from the desktop: its host path (UTF-8), one call per file.
  virtual void OnFileDrop(const std::string& /*hostPath*/) {}
};

struct DisplayMode {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  int refreshRate = 0;  // Hz, 0 when unknown
  std::uint32_t flags = 0;
};

// The button sets the engine's boxes use: "OK" alone (errors, notices), "はい" and "いいえ"
// (questions), "再試行" and "キャンセル" (a step the player can repeat after fixing its cause).
enum class MessageBoxButtons { kOk, kYesNo, kRetryCancel };
enum class MessageBoxIcon { kNone, kError, kQuestion, kInformation, kWarning };
enum class MessageBoxResult { kOk, kYes, kNo, kRetry, kCancel };

// Texts are Shift-JIS bytes, as the engine holds them; backends convert at the edge.
struct MessageBoxRequest {
  std::string text;
  std::string caption;
  MessageBoxButtons buttons = MessageBoxButtons::kOk;
  MessageBoxIcon icon = MessageBoxIcon::kNone;
  // The button that Enter takes when the box opens; empty, or a button the set does not have:
  // the first button (OK, Yes, Retry).
  std::optional<MessageBoxResult> defaultButton;
  bool ownedByWindow = true;  // false: shown above every window, not tied to the game's
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Window. OpenWindow creates the window hidden-to-shown at the given client size,
  // centred on the desktop; false when no window can be made.
  virtual bool OpenWindow(int clientWidth, int clientHeight) = 0;
  virtual void SetCaption(std::string_view shiftJisCaption) = 0;
  // The name the desktop groups the game's windows by (the window class); before OpenWindow.
  virtual void SetApplicationName(std::string_view shiftJisName) = 0;
  // Full screen at the given mode, or with no mode over the desktop's own mode (no mode switch),
  // the picture scaled to fit either way; or back to a centred window at its windowed size.
  // Failures are ignored, as callers do.
  virtual void SetFullScreen(bool fullScreen, const DisplayMode* mode) = 0;
  // How the game picture fills a window of another size: scaled by any factor (smooth) or by
  // whole numbers only, aspect kept, between black bars. Takes effect at once.
  virtual void SetScaling(bool /*wholeNumbers*/) {}
  // The window's size in window units when windowed: applied now to an open window (and
  // remembered for the way back from full screen). Sizes out of reason are ignored.
  virtual void SetWindowSize(int /*width*/, int /*height*/) {}
  // The windowed size to remember; false when there is no window that can be resized.
  virtual bool WindowSize(int& /*width*/, int& /*height*/) const { return false; }
  virtual bool IsActive() const = 0;
  virtual void BringToFront() = 0;
  // Takes the window down; later presentations are dropped.
  virtual void CloseWindow() = 0;

  // Display modes of the screen the window lives on.
  virtual DisplayMode DesktopMode() const = 0;
  virtual std::vector<DisplayMode> DisplayModes() const = 0;

  // Delivers every pending event to the sink, in arrival order, and returns.
  virtual void PumpEvents(PlatformEvents& sink) = 0;
  // Called by the engine each time it starts waiting for the player (a key wait or a choice),
  // so that scripted input can answer exactly there.
  virtual void WaitingForInput() = 0;
  // The process is asked to end without questions (signal, or a headless run's budget spent).
  virtual bool QuitRequested() const = 0;

  // Clock: milliseconds since an arbitrary start, wrapping at 2^32; Sleep blocks (or, headless,
  // advances the virtual clock).
  virtual std::uint32_t Ticks() const = 0;
  // The calendar time in seconds since 1970: the system's own; a headless run's is virtual and
  // moves with its clock, so that what the game takes from the date (the random seed, a date
  // on the screen) repeats from run to run.
  virtual std::time_t WallClock() const { return std::time(nullptr); }
  virtual void Sleep(std::uint32_t milliseconds) = 0;
  // Blocks until an event is pending (left for PumpEvents) or the time has passed, whichever
  // comes first: a game waiting for the player sleeps here instead of drawing frames that show
  // nothing new. The default returns at once, so that the caller goes on pacing its frames one
  // by one (a virtual clock gains nothing from sleeping).
  virtual void WaitForEvent(std::uint32_t /*milliseconds*/) {}

  // The sound output of this platform; owned by the platform, opened by the sound device.
  virtual AudioDevice& Audio() = 0;

  // Reading the game's text aloud (platform/SelfVoicing.h), off until the engine turns it on;
  // the platform's own boxes, menus and dialogs speak through it too.
  virtual SelfVoicing& Speech() = 0;

  // Shows a modal box over the game screen, writes its text to standard error and returns the
  // button pressed. The game stands still meanwhile. A box that cannot be shown says so on
  // standard error and returns its default button.
  virtual MessageBoxResult ShowMessageBox(const MessageBoxRequest& request) = 0;
  // A note for the game's maker that asks nothing of the player (a script saved in a form the
  // reader had to convert): one line on standard error, the text converted from Shift-JIS.
  void Notice(std::string_view shiftJisText) { NoticeUtf8(ShiftJisToUtf8(shiftJisText)); }
  // The same note in UTF-8, for one that names characters Shift-JIS has no place for.
  virtual void NoticeUtf8(std::string_view utf8Text) {
    std::fprintf(stderr, "halcyra: %.*s\n", static_cast<int>(utf8Text.size()), utf8Text.data());
  }

  // Shows a popup menu modally with its top-left corner at the client point (x, y) and returns
  // the id of the item the player chose, or nothing when the menu was dismissed. The game
  // stands still meanwhile: no event reaches the game, except that the sink may be asked to
  // paint (OnPaint) the screen the menu is drawn over.
  virtual std::optional<int> ShowPopupMenu(const PopupMenuModel& menu, int x, int y,
                                           PlatformEvents& sink) = 0;

  // Runs a dialog (platform/Dialog.h) modally over the game screen until it closes and returns
  // its answer: the name of the button that closed it, or its cancel button's when it was
  // cancelled (Escape, the window's close button, a quit request, nobody to answer it). It is a
  // wait for the player (WaitingForInput). The game stands still meanwhile: no event reaches the
  // game, except that the sink may be asked to paint (OnPaint) the screen the dialog is drawn
  // over, so that a change the form applies at once shows. A dialog that cannot be drawn says so
  // on standard error and is cancelled.
  virtual std::string RunDialog(Dialog& dialog, PlatformEvents& sink) = 0;

  // The window's mouse cursor: the standard one for an empty path, else the cursor file at
  // hostPath (a ".cur", or the first frame of an ".ani"; platform/CursorFile.h). A file that
  // cannot be read leaves the standard cursor and returns false with the reason in error.
  virtual bool SetCursorFile(const std::string& hostPath, std::string& error) = 0;

  // Puts text (Shift-JIS) on the desktop's clipboard as plain text; false when it could not.
  virtual bool SetClipboardText(std::string_view shiftJisText) = 0;

  // Shows one finished 32-bit frame (0xAARRGGBB, rows top to bottom) in the window's client area.
  // pitch is in pixels. The pixels are copied before the call returns.
  virtual void PresentFrame(const std::uint32_t* pixels, int width, int height, int pitch) = 0;
  // The same for a frame that differs from the one presented before only inside the changed
  // rectangles; with none, nothing changed, yet a frame passed (a platform that records frames
  // counts it). The window shows the rest of the frame presented before, so a window that lost
  // its picture must be given the whole frame. The default presents the whole frame.
  virtual void PresentFrameArea(const std::uint32_t* pixels, int width, int height, int pitch,
                                std::span<const ScreenRect> changed) {
    static_cast<void>(changed);
    PresentFrame(pixels, width, height, pitch);
  }

  // The accelerated renderer of the open window, owned by the platform until the window closes;
  // null when there is none worth using (then frames are composed in software).
  virtual AcceleratedRenderer* Accelerated() { return nullptr; }
};

}  // namespace halcyra

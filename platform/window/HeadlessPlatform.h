// The platform without a screen: a virtual clock, scripted input, captured frames and a log of
// message boxes with scripted answers. Boxes are drawn into the captured frames as the window
// would show them. Whole-engine runs in tests and `halcyra-tool run` use it;
// every run with the same inputs repeats exactly.
#pragma once

#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/ImGuiLayer.h"
#include "platform/dialogs/MessageBoxDialog.h"
#include "platform/speech/SelfVoicing.h"
#include "platform/speech/SpeechRecorder.h"
#include "platform/window/CursorFile.h"

namespace halcyra {

struct HeadlessOptions {
  DisplayMode desktop{1920, 1080, 32, 60, 0};
  std::vector<DisplayMode> displayModes{{800, 600, 32, 60, 0}, {800, 600, 32, 75, 0},
                                        {1920, 1080, 32, 60, 0}};
  bool windowCanOpen = true;
  // The run ends (QuitRequested) once this many frames were presented; negative: never.
  int frameLimit = -1;
  // The run ends once the virtual clock passes this many milliseconds; 0: never.
  std::uint32_t timeLimit = 0;
  // The run also ends as soon as this says so (for example: the script reached its end).
  std::function<bool()> endWhen;
  // Offers the accelerated renderer, drawn by SDL's software renderer off screen; its presented
  // frames are captured like software ones.
  bool accelerated = false;
  // The calendar time (seconds since 1970) when the virtual clock starts: 2000-01-01 00:00 UTC.
  std::time_t wallClockStart = 946684800;
  // Why no sound device can be opened, as where the machine has none; empty: it opens.
  std::string soundDeviceFault;
};

// One message box the engine showed, with the answer it got.
struct MessageBoxRecord {
  MessageBoxRequest request;
  MessageBoxResult answer = MessageBoxResult::kOk;
  int frame = 0;  // frames presented before it appeared
  // Where its buttons were drawn (client pixels), left to right; empty areas when not drawn.
  std::vector<MessageBoxDialog::Area> buttonAreas;
  std::string shownText;  // the text as the box showed it (UTF-8)
};

// One popup menu the engine showed, with the answer the input script gave.
struct PopupMenuRecord {
  PopupMenuModel menu;
  int x = 0;
  int y = 0;
  std::string answer;        // the ITEM of the answering menu line; empty when there was none
  std::optional<int> chosen;  // the id returned
  int frame = 0;             // frames presented before it appeared
};

// One dialog the engine ran, with the answer it got.
struct DialogRecord {
  std::string captionUtf8;
  std::string answer;  // the name of the button that closed it
  int frame = 0;       // frames presented before it appeared
};

class SdlAcceleratedRenderer;
class SoftwareMessageBox;
class SoftwareImGuiCanvas;
class ImGuiDialog;

class HeadlessPlatform : public Platform {
 public:
  explicit HeadlessPlatform(HeadlessOptions options = {});
  ~HeadlessPlatform() override;
  HeadlessPlatform(const HeadlessPlatform&) = delete;
  HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

  // Input script, one event a line: "FRAME EVENT ARGS", "wait EVENT ARGS" or "+N EVENT ARGS"
  // ('#' starts a comment). Events: click X Y, rclick X Y, mclick X Y, move X Y,
  // key NAME [down|up], wheel up|down, close, activate, deactivate, menu ITEM, box BUTTON,
  // drop PATH (a file dropped on the window from the desktop: PATH is the rest of the line, a
  // host path in UTF-8, its words joined by single blanks).
  // False with a message naming the line on error.
  //
  // "+N" applies N frames after the event on the line before it was delivered, so input can go
  // on where the engine waits without entering a new wait (a quick save from the menu keeps the
  // same key wait; the backlog runs a loop of its own): "wait wheel up" then "+10 key Escape".
  // Lines arrive in file order: a "wait" line after "+N" lines reaches the first wait of the
  // engine that comes once they were all delivered (the wait then under way counts).
  //
  // "menu ITEM" answers the popup menu that the event on the line before it opens, and is
  // written with that line's frame or "wait" ("wait rclick 400 300" then "wait menu CmQSave");
  // a popup menu holds the game still, so the answer comes at once. ITEM is an item's name in
  // the menu model, or "none" to dismiss the menu; an item the player could not choose (hidden,
  // disabled, in a hidden or disabled submenu, or opening a submenu) dismisses it too. A popup
  // menu whose event has no menu line is dismissed; an answer whose event opens no menu is
  // dropped.
  //
  // A message box holds the game still: no frame passes while it is open. It is a wait for
  // input, so the next "wait" line reaches it; then the "+N" lines waiting to come (those after
  // that line, or after the event that opened the box) reach it one after another at once. After
  // each the box is drawn again into the last frame. So "wait key Right" then "+1 key Enter"
  // takes the button right of the default one, and "wait click X Y" clicks a button. A "box
  // BUTTON" line ("wait box ..." or "+N box ...") takes a button by its label as drawn (OK,
  // キャンセル, はい, いいえ, 再試行) or its English name (OK, Cancel, Yes, No, Retry); a box
  // ignores a button it does not have, and the line is dropped when no box is open. A box that
  // this input does not answer takes its default button.
  //
  // A dialog (RunDialog) is a wait for input in the same way, and takes the same "wait" and "+N"
  // lines one after another; keys and clicks work it as in the window. "dialog ACTION NAME
  // [VALUE]" lines (written with "wait" or "+N") work a control by its name: "dialog page NAME"
  // shows a page, "dialog set NAME VALUE" sets a check box (0 or 1), a track bar, or a radio
  // group, list or combo (an item's index or its text) and replaces an edit's text, "dialog type
  // NAME TEXT" types into an edit at its caret, "dialog press NAME" presses a button (VALUE and
  // TEXT are the rest of the line, UTF-8). A line the dialog refuses (no such control, hidden or
  // disabled) is dropped, as is a line with no dialog open. A dialog this input does not close is
  // cancelled.
  bool LoadInputScript(std::string_view text, std::string& error);

  // Answers for the coming message boxes, in order, taken before any input line; when none is
  // queued a box is answered by the input script or gets its default button.
  void QueueMessageBoxAnswer(MessageBoxResult answer);
  const std::vector<MessageBoxRecord>& MessageBoxes() const { return messageBoxes_; }
  // Every notice so far, in UTF-8, in order; each is written to standard error as well.
  const std::vector<std::string>& Notices() const { return notices_; }
  const std::vector<PopupMenuRecord>& PopupMenus() const { return popupMenus_; }
  // Every line of the input script was delivered.
  bool InputDelivered() const {
    return timedEvents_.empty() && waitEvents_.empty() && readyEvents_.empty() && followerEvents_.empty();
  }
  const std::vector<DialogRecord>& Dialogs() const { return dialogs_; }

  // Called with every presented frame (pixels are 0xAARRGGBB, pitch = width), and again with
  // the same number each time a message box is drawn over that frame.
  using FrameObserver = std::function<void(int frameNumber, const std::uint32_t* pixels,
                                           int width, int height)>;
  void SetFrameObserver(FrameObserver observer) { frameObserver_ = std::move(observer); }

  int PresentedFrames() const { return presentedFrames_; }
  const std::vector<std::uint32_t>& LastFrame() const { return lastFrame_; }
  // The parts of the window the last presentation sent, as a real window would receive them:
  // the changed rectangles of a partial one (none when nothing changed), the whole frame else.
  const std::vector<ScreenRect>& LastPresentedArea() const { return lastPresentedArea_; }
  int LastFrameWidth() const { return lastFrameWidth_; }
  int LastFrameHeight() const { return lastFrameHeight_; }
  const std::string& CaptionUtf8() const { return caption_; }
  const std::string& ApplicationNameUtf8() const { return applicationName_; }
  bool IsWindowOpen() const { return windowOpen_; }
  bool IsFullScreen() const { return fullScreen_; }
  const DisplayMode& FullScreenMode() const { return fullScreenMode_; }
  std::uint32_t TotalSleep() const { return totalSleep_; }
  // How a wait for an event passes: given the milliseconds asked for, the milliseconds the
  // virtual clock moves on (fewer when the test lets input arrive sooner). Without one a wait
  // returns at once and the engine paces its frames one by one, as every recorded run expects.
  using EventWait = std::function<std::uint32_t(std::uint32_t requested)>;
  void SetEventWait(EventWait eventWait) { eventWait_ = std::move(eventWait); }
  // The sound output: mixed as the virtual clock advances; capturing is off unless a test turns
  // it on.
  NullAudioDevice& NullAudio() { return audio_; }

  bool OpenWindow(int clientWidth, int clientHeight) override;
  void SetCaption(std::string_view shiftJisCaption) override;
  void SetApplicationName(std::string_view shiftJisName) override;
  void SetFullScreen(bool fullScreen, const DisplayMode* mode) override;
  bool IsActive() const override { return active_; }
  void BringToFront() override;
  void CloseWindow() override;
  DisplayMode DesktopMode() const override { return options_.desktop; }
  std::vector<DisplayMode> DisplayModes() const override { return options_.displayModes; }
  void PumpEvents(PlatformEvents& sink) override;
  // Takes the due scripted events as PumpEvents does, with nobody listening: for hosts that read
  // only the input state the events leave behind.
  void DiscardEvents();
  void WaitingForInput() override;
  bool QuitRequested() const override;
  std::uint32_t Ticks() const override { return now_; }
  std::time_t WallClock() const override { return options_.wallClockStart + now_ / 1000; }
  void Sleep(std::uint32_t milliseconds) override;
  void WaitForEvent(std::uint32_t milliseconds) override;
  AudioDevice& Audio() override { return audio_; }
  SelfVoicing& Speech() override { return speech_; }
  // What self-voicing spoke, in order; also makes the speech service appear missing.
  SpeechRecorder& SpeechLog() { return speechRecorder_; }
  MessageBoxResult ShowMessageBox(const MessageBoxRequest& request) override;
  void NoticeUtf8(std::string_view utf8Text) override;
  std::optional<int> ShowPopupMenu(const PopupMenuModel& menu, int x, int y,
                                   PlatformEvents& sink) override;
  std::string RunDialog(Dialog& dialog, PlatformEvents& sink) override;
  // Reads the file as the window would; the image shown is kept for tests (Cursor).
  bool SetCursorFile(const std::string& hostPath, std::string& error) override;
  // The cursor made from a file, or null while the standard cursor shows.
  const CursorImage* Cursor() const { return customCursor_ ? &cursor_ : nullptr; }
  void PresentFrame(const std::uint32_t* pixels, int width, int height, int pitch) override;
  // Copies only the changed rectangles into the frame kept, unless a box covers it.
  void PresentFrameArea(const std::uint32_t* pixels, int width, int height, int pitch,
                        std::span<const ScreenRect> changed) override;
  // There is no desktop: the text is kept for tests (ClipboardText).
  bool SetClipboardText(std::string_view shiftJisText) override;
  const std::string& ClipboardText() const { return clipboard_; }
  // With HeadlessOptions::accelerated, once the window is open: the off-screen renderer (made on
  // the first call, kept for the platform's life); otherwise null.
  AcceleratedRenderer* Accelerated() override;

 private:
  class DialogInput;
  enum class DialogAction { kPage, kSet, kType, kPress };
  enum class EventKind { kClick, kRightClick, kMiddleClick, kMove, kKey, kWheel, kClose,
                                              kActivate, kDeactivate, kMenu, kBox, kDialog, kDrop };
  enum class KeyAction { kPress, kDown, kUp };
  struct ScriptedEvent {
    int frame = 0;          // applies once this many frames were presented (+N lines: N)
    bool onWait = false;    // applies at the engine's next wait for input instead
    bool relative = false;  // a "+N" line: applies N frames after the event before it
    EventKind kind = EventKind::kMove;
    int x = 0;
    int y = 0;
    int key = kKeyNone;
    KeyAction keyAction = KeyAction::kPress;
    bool wheelUp = false;
    std::string menuItem;   // kMenu: the item's name or "none"
    MessageBoxResult boxButton = MessageBoxResult::kOk;  // kBox: the button taken
    DialogAction dialogAction = DialogAction::kPress;    // kDialog: what is done
    std::string dialogName;                              // kDialog: the control or page
    std::string dialogValue;                             // kDialog: Shift-JIS
    std::string dropPath;                                // kDrop: the host path, UTF-8
    std::optional<std::string> menuAnswer;  // the menu line after this event
    std::vector<ScriptedEvent> followers;    // the "+N" lines written right after this event
  };

  static bool ParseEvent(const std::vector<std::string>& words, ScriptedEvent& event,
                         std::string& error);
  void Deliver(const ScriptedEvent& event, PlatformEvents& sink);
  void DeliverKey(int key, bool down, PlatformEvents& sink);
  void DeliverWithAnswer(const ScriptedEvent& event, PlatformEvents& sink);
  void DeliverDueFollowers(PlatformEvents& sink);
  // The first "+N" event waiting to come, taken off the queue; the next one is then due N frames
  // on.
  ScriptedEvent TakeFollower();
  // Makes the next "wait" line ready for the next pump, unless one is ready and not yet delivered.
  void ReleaseWaitEvent();
  void RunBox(MessageBoxDialog& dialog);
  // Readies the painter for the frame size and the box's characters; false when it cannot draw.
  bool PrepareBoxPainter(const MessageBoxDialog& dialog);
  // Draws the box over the frame under it into the last frame; false when nothing was drawn.
  void CopyFrameArea(const std::uint32_t* pixels, int pitch, const ScreenRect& area);
  // Counts the frame and shows it to the observer.
  void FramePresented();
  bool ShowBoxFrame(MessageBoxDialog& dialog);
  static bool ParseDialogEvent(const std::vector<std::string>& words, ScriptedEvent& event,
                               std::string& error);
  void ApplyDialogEvent(const ScriptedEvent& event);
  // Lays out and draws the open dialog over the frame under it into the last frame, with the
  // input given.
  void ShowDialogFrame(Dialog& dialog, ImGuiDialog& painter, const std::vector<std::uint32_t>& under,
                       const ImGuiLayer::FedInput& input);
  static void TakeTimingOf(const ScriptedEvent& opener, ScriptedEvent& menuLine);
  static bool AttachMenuAnswer(const ScriptedEvent& menuLine, ScriptedEvent* previous,
                               std::string& error);

  HeadlessOptions options_;
  NullAudioDevice audio_;
  SpeechRecorder speechRecorder_;
  SelfVoicing speech_{speechRecorder_};
  std::deque<ScriptedEvent> timedEvents_;
  std::deque<ScriptedEvent> waitEvents_;
  std::deque<ScriptedEvent> readyEvents_;
  // "+N" events of delivered events, in order; the first is due at followerDueFrame_.
  std::deque<ScriptedEvent> followerEvents_;
  int followerDueFrame_ = 0;
  // The engine waited while "+N" lines were still to come: the next "wait" line is released
  // once the last of them was delivered.
  bool waitAfterFollowers_ = false;
  std::deque<MessageBoxResult> answers_;
  std::vector<MessageBoxRecord> messageBoxes_;
  std::vector<std::string> notices_;
  MessageBoxDialog* openBox_ = nullptr;  // the box scripted events answer, while one is open
  std::unique_ptr<SoftwareMessageBox> boxPainter_;  // made for the first box, at the frame size
  bool boxPainterReady_ = false;  // boxPainter_ can draw the open box
  std::vector<std::uint32_t> frameUnderBox_;
  bool boxShown_ = false;  // the last frame holds a box drawn over frameUnderBox_
  bool presentWhole_ = false;  // the kept frame missed presents: the next one sends it whole
  std::vector<PopupMenuRecord> popupMenus_;
  std::vector<DialogRecord> dialogs_;
  std::string clipboard_;
  Dialog* openDialog_ = nullptr;  // the dialog scripted events work, while one runs
  std::unique_ptr<SoftwareImGuiCanvas> dialogCanvas_;  // made for the first dialog
  CursorImage cursor_;
  bool customCursor_ = false;
  // While an event is delivered: the answer for the popup menu it opens.
  std::optional<std::string> menuAnswer_;
  FrameObserver frameObserver_;
  std::unique_ptr<SdlAcceleratedRenderer> accelerated_;
  std::vector<std::uint32_t> acceleratedFrame_;  // the renderer's frame read back for capture
  std::vector<std::uint32_t> lastFrame_;
  std::vector<ScreenRect> lastPresentedArea_;
  int lastFrameWidth_ = 0;
  int lastFrameHeight_ = 0;
  int presentedFrames_ = 0;
  std::uint32_t now_ = 0;
  std::uint32_t totalSleep_ = 0;
  EventWait eventWait_;
  std::string caption_;
  std::string applicationName_;
  DisplayMode fullScreenMode_{};
  bool windowOpen_ = false;
  bool fullScreen_ = false;
  bool active_ = true;
  bool shiftDown_ = false;
  bool altDown_ = false;
};

}  // namespace halcyra

/*
 * Runs the engine without a screen by replaying a parsed input script and capturing what would be
 * shown. LoadInputScript splits the script into frame-timed events sorted by frame, "wait" events
 * that WaitingForInput releases one at a time into the ready queue, and "+N" followers stored on
 * the event before them and queued only once that event is delivered. PumpEvents hands ready, due
 * timed and due follower events to the sink, each through DeliverWithAnswer so a popup menu it
 * opens finds its scripted answer. Message boxes and dialogs take their input at once from the
 * same queues, with no frame passing, and are painted over the kept frame, which the frame
 * observer sees again under the unchanged frame number. Time moves only through Sleep.
 */
#include "platform/window/HeadlessPlatform.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <utility>

#include "platform/dialogs/ImGuiDialog.h"
#include "platform/dialogs/ImGuiPopupMenu.h"
#include "platform/dialogs/SoftwareImGuiCanvas.h"
#include "platform/dialogs/SoftwareMessageBox.h"
#include "platform/files/FileSystem.h"
#include "platform/text/ShiftJis.h"
#include "platform/text/ShownText.h"
#include "platform/window/IgnoredEvents.h"
#include "platform/window/KeyNames.h"
#include "platform/window/SdlAcceleratedRenderer.h"

namespace halcyra {
namespace {

// Succeeds only when the whole word is a base-10 int: "12" gives 12, but "12x", "" or "+3" fail,
// because from_chars takes no leading plus and must consume every character.
bool ParseInt(const std::string& word, int& value) {
  const char* end = word.data() + word.size();
  const auto result = std::from_chars(word.data(), end, value);
  return result.ec == std::errc() && result.ptr == end;
}

// Drops everything from the first '#' on, then splits on any run of whitespace, so "30 click 5 5 #
// go" gives four words and a line holding only a comment gives none.
std::vector<std::string> SplitWords(const std::string& line) {
  std::istringstream stream(line.substr(0, line.find('#')));
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

// The words from first on, joined by single blanks: a value that may hold blanks.
std::string JoinedWords(const std::vector<std::string>& words, std::size_t first) {
  // SplitWords has already collapsed whitespace, so a run of blanks or tabs in the line comes back
  // as one blank: "drop a  b.png" yields "a b.png".
  std::string joined;
  for (std::size_t i = first; i < words.size(); ++i) joined += (i > first ? " " : "") + words[i];
  return joined;
}

}  // namespace

// Capture stays off until a test turns it on; a non-empty soundDeviceFault makes the null device
// refuse to open.
HeadlessPlatform::HeadlessPlatform(HeadlessOptions options) : options_(std::move(options)) {
  audio_.SetCapturing(false);
  audio_.RefuseToOpen(options_.soundDeviceFault);
}

HeadlessPlatform::~HeadlessPlatform() = default;

// Fills event from words[1] on and returns false with error set on any mismatch; the caller has
// already set frame, onWait or relative from words[0] and passes at least two words, so
// argumentCount cannot wrap below zero.
bool HeadlessPlatform::ParseEvent(const std::vector<std::string>& words, ScriptedEvent& event,
                                  std::string& error) {
  // words[0] is the frame or "wait"; words[1] the event; the rest its arguments.
  const std::string& kind = words[1];
  const std::size_t argumentCount = words.size() - 2;
  auto needPoint = [&]() {
    if (argumentCount != 2 || !ParseInt(words[2], event.x) || !ParseInt(words[3], event.y)) {
      error = "'" + kind + "' needs two numbers: X Y";
      return false;
    }
    return true;
  };
  // The four pointer events share needPoint, which requires exactly X and Y, both parsed as ints.
  if (kind == "click" || kind == "rclick" || kind == "mclick" || kind == "move") {
    event.kind = kind == "click"    ? EventKind::kClick
                 : kind == "rclick" ? EventKind::kRightClick
                 : kind == "mclick" ? EventKind::kMiddleClick
                                    : EventKind::kMove;
    return needPoint();
  }
  if (kind == "key") {
    event.kind = EventKind::kKey;
    if (argumentCount < 1 || argumentCount > 2) {
      error = "'key' needs a key name and optionally down or up";
      return false;
    }
    event.key = KeyFromName(words[2]);
    if (event.key == kKeyNone) {
      error = "unknown key name '" + words[2] + "'";
      return false;
    }
    // With no action word keyAction stays kPress, which Deliver turns into a down followed by an
    // up.
    if (argumentCount == 2) {
      if (words[3] != "down" && words[3] != "up") {
        error = "a key action is 'down' or 'up', not '" + words[3] + "'";
        return false;
      }
      event.keyAction = words[3] == "down" ? KeyAction::kDown : KeyAction::kUp;
    }
    return true;
  }
  if (kind == "wheel") {
    event.kind = EventKind::kWheel;
    if (argumentCount != 1 || (words[2] != "up" && words[2] != "down")) {
      error = "'wheel' needs up or down";
      return false;
    }
    event.wheelUp = words[2] == "up";
    return true;
  }
  if (kind == "menu") {
    event.kind = EventKind::kMenu;
    if (argumentCount != 1) {
      error = "'menu' needs an item name or none";
      return false;
    }
    event.menuItem = words[2];
    return true;
  }
  if (kind == "box") {
    event.kind = EventKind::kBox;
    // Checked before the button name, so "40 box OK" is refused for its frame timing even though
    // OK is a valid button.
    if (!event.onWait && !event.relative) {
      error = "'box' is written 'wait box ...' or '+N box ...': no frame passes under a box";
      return false;
    }
    // ButtonNamed is tried only with exactly one argument; any other count leaves button empty and
    // gives the same error.
    const std::optional<MessageBoxResult> button =
        argumentCount == 1 ? MessageBoxDialog::ButtonNamed(words[2]) : std::nullopt;
    if (!button) {
      error = "'box' needs a button: OK, Cancel, Yes, No, Retry or its label as drawn";
      return false;
    }
    event.boxButton = *button;
    return true;
  }
  if (kind == "dialog") return ParseDialogEvent(words, event, error);
  if (kind == "drop") {
    event.kind = EventKind::kDrop;
    if (argumentCount == 0) {
      error = "'drop' needs the path of the dropped file";
      return false;
    }
    event.dropPath = JoinedWords(words, 2);
    return true;
  }
  // Events without arguments are matched by table; any word left after them is an error.
  const std::pair<const char*, EventKind> plain[] = {
      {"close", EventKind::kClose},
      {"activate", EventKind::kActivate},
      {"deactivate", EventKind::kDeactivate}};
  for (const auto& [name, plainKind] : plain) {
    if (kind == name) {
      event.kind = plainKind;
      if (argumentCount != 0) {
        error = "'" + kind + "' takes no arguments";
        return false;
      }
      return true;
    }
  }
  error = "unknown event '" + kind + "'";
  return false;
}

bool HeadlessPlatform::ParseDialogEvent(const std::vector<std::string>& words,
                                        ScriptedEvent& event, std::string& error) {
  event.kind = EventKind::kDialog;
  if (!event.onWait && !event.relative) {
    error = "'dialog' is written 'wait dialog ...' or '+N dialog ...': no frame passes under a dialog";
    return false;
  }
  // Entries are tried in order by find_if; the size check in the lambda makes a bare "wait dialog"
  // miss every entry and reach the error.
  const std::pair<const char*, DialogAction> actions[] = {{"page", DialogAction::kPage},
                                                           {"set", DialogAction::kSet},
                                                           {"type", DialogAction::kType},
                                                           {"press", DialogAction::kPress}};
  const auto action = std::find_if(std::begin(actions), std::end(actions), [&](const auto& entry) {
    return words.size() > 2 && words[2] == entry.first;
  });
  // set and type need a value of at least one word (five words or more); page and press take
  // exactly four words, so "dialog press OK now" is refused.
  const bool takesValue = action != std::end(actions) &&
                          (action->second == DialogAction::kSet || action->second == DialogAction::kType);
  if (action == std::end(actions) || words.size() < 4 || (takesValue && words.size() < 5) ||
      (!takesValue && words.size() != 4)) {
    error = "'dialog' needs page NAME, set NAME VALUE, type NAME TEXT or press NAME";
    return false;
  }
  event.dialogAction = action->second;
  event.dialogName = words[3];
  // A value of several words is joined with single blanks and converted to Shift-JIS here; for
  // page and press it is empty.
  event.dialogValue = Utf8ToShiftJis(JoinedWords(words, 4));
  return true;
}

// A menu line written without its own timing takes the opener's, so that it attaches to it.
void HeadlessPlatform::TakeTimingOf(const ScriptedEvent& opener, ScriptedEvent& menuLine) {
  // Copying all three timing fields makes the comparison in AttachMenuAnswer pass for a bare menu
  // line.
  menuLine.frame = opener.frame;
  menuLine.onWait = opener.onWait;
  menuLine.relative = opener.relative;
}

// A menu line belongs to the event written just before it, with the same frame, "wait" or "+N".
bool HeadlessPlatform::AttachMenuAnswer(const ScriptedEvent& menuLine, ScriptedEvent* previous,
                                        std::string& error) {
  // Timing must match exactly: "wait rclick 400 300" followed by "10 menu X" is refused even
  // though an event precedes it.
  if (previous == nullptr || previous->frame != menuLine.frame ||
      previous->onWait != menuLine.onWait || previous->relative != menuLine.relative) {
    error = "'menu' must follow the event that opens the menu (alone, or with its frame, wait or +N)";
    return false;
  }
  // A second menu line for the same event is refused rather than replacing the first answer.
  if (previous->menuAnswer) {
    error = "one 'menu' answer per event";
    return false;
  }
  previous->menuAnswer = menuLine.menuItem;
  return true;
}

// Returns false at the first bad line, leaving the queues loaded earlier untouched, because the
// members are replaced only after every line has parsed.
bool HeadlessPlatform::LoadInputScript(std::string_view text, std::string& error) {
  std::istringstream lines{std::string(text)};
  std::deque<ScriptedEvent> timed;
  std::deque<ScriptedEvent> onWait;
  // The last timed or wait event, which "+N" lines follow, and the last event of any kind, which
  // a menu line answers. Both point into deques that only grow at the back, or into the
  // followers of the first, which are pointed at again after each growth.
  ScriptedEvent* anchor = nullptr;
  ScriptedEvent* previous = nullptr;
  int lineNumber = 0;
  for (std::string line; std::getline(lines, line);) {
    ++lineNumber;
    const std::vector<std::string> words = SplitWords(line);
    if (words.empty()) continue;
    ScriptedEvent event;
    std::string problem;
    // A line starting with "menu" has no timing word and borrows the previous event's timing; when
    // there is no previous event, AttachMenuAnswer reports the error.
    const bool bareMenu = words[0] == "menu";
    if (bareMenu) {
      if (previous != nullptr) TakeTimingOf(*previous, event);
      event.kind = EventKind::kMenu;
      if (words.size() == 2) event.menuItem = words[1];
      else problem = "'menu' needs an item name or none";
    } else if (words.size() < 2) {
      problem = "an event line is 'FRAME EVENT ...', 'wait EVENT ...' or '+N EVENT ...'";
    } else if (words[0] == "wait") {
      event.onWait = true;
    } else if (words[0][0] == '+') {
      event.relative = true;
      if (!ParseInt(words[0].substr(1), event.frame) || event.frame < 0) {
        problem = "'" + words[0] + "' is not '+' and a number of frames";
      } else if (anchor == nullptr) {
        problem = "a '+N' line must follow a timed or wait event";
      }
    } else if (!ParseInt(words[0], event.frame) || event.frame < 0) {
      problem = "'" + words[0] + "' is neither a frame number, 'wait' nor '+N'";
    }
    // ParseEvent's return value is not needed: problem alone tells whether it failed.
    if (problem.empty() && !bareMenu) ParseEvent(words, event, problem);
    // A menu line with its own timing is also parsed into kMenu by ParseEvent; either way it is
    // attached to the previous event and never queued.
    if (problem.empty() && event.kind == EventKind::kMenu) {
      AttachMenuAnswer(event, previous, problem);
    } else if (problem.empty() && event.relative) {
      anchor->followers.push_back(event);
      previous = &anchor->followers.back();
    } else if (problem.empty()) {
      // A timed or wait event becomes both the anchor for later "+N" lines and the event a
      // following menu line answers.
      std::deque<ScriptedEvent>& events = event.onWait ? onWait : timed;
      events.push_back(event);
      anchor = previous = &events.back();
    }
    if (!problem.empty()) {
      error = "input line " + std::to_string(lineNumber) + ": " + problem;
      return false;
    }
  }
  // Events of one frame keep their file order; frames need not be written in order.
  std::stable_sort(timed.begin(), timed.end(),
                   [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.frame < b.frame; });
  // Replacing the queues and clearing pending followers drops any script loaded before; events
  // already in readyEvents_ are kept.
  timedEvents_ = std::move(timed);
  waitEvents_ = std::move(onWait);
  followerEvents_.clear();
  waitAfterFollowers_ = false;
  return true;
}

// ShowMessageBox takes these in order, before any scripted input and in place of it.
void HeadlessPlatform::QueueMessageBoxAnswer(MessageBoxResult answer) { answers_.push_back(answer); }

bool HeadlessPlatform::OpenWindow(int clientWidth, int clientHeight) {
  if (!options_.windowCanOpen) return false;
  windowOpen_ = true;
  // The kept frame starts as opaque black (full alpha in 0xAARRGGBB) at the client size, so a box
  // or dialog shown before the first present has a frame to draw over.
  lastFrame_.assign(static_cast<std::size_t>(clientWidth) * static_cast<std::size_t>(clientHeight),
                    0xFF000000u);
  lastFrameWidth_ = clientWidth;
  lastFrameHeight_ = clientHeight;
  return true;
}

void HeadlessPlatform::SetCaption(std::string_view shiftJisCaption) {
  caption_ = ShownText::Line(shiftJisCaption);
}

void HeadlessPlatform::SetApplicationName(std::string_view shiftJisName) {
  applicationName_ = ShiftJisToUtf8(shiftJisName);
}

void HeadlessPlatform::SetFullScreen(bool fullScreen, const DisplayMode* mode) {
  fullScreen_ = fullScreen;
  // A mode is kept only when going full screen with one given; leaving full screen, or giving
  // none, resets it to a default DisplayMode.
  fullScreenMode_ = (fullScreen && mode != nullptr) ? *mode : DisplayMode{};
}

void HeadlessPlatform::BringToFront() {}

void HeadlessPlatform::CloseWindow() { windowOpen_ = false; }

// Shift and Alt states persist across lines: "key Shift down" then "key A" delivers A with shift
// true until "key Shift up".
void HeadlessPlatform::DeliverKey(int key, bool down, PlatformEvents& sink) {
  if (key == kKeyShift) shiftDown_ = down;
  if (key == kKeyAlt) altDown_ = down;
  sink.OnKey(key, down, shiftDown_, altDown_);
}

void HeadlessPlatform::Deliver(const ScriptedEvent& event, PlatformEvents& sink) {
  switch (event.kind) {
    case EventKind::kClick:
    case EventKind::kRightClick:
    case EventKind::kMiddleClick: {
      // A click is a move to the point, then a press and a release there, all in one pump, so the
      // sink sees the pointer arrive before the button.
      const MouseButton button = event.kind == EventKind::kClick        ? MouseButton::kLeft
                                 : event.kind == EventKind::kRightClick ? MouseButton::kRight
                                                                        : MouseButton::kMiddle;
      sink.OnMouseMove(event.x, event.y);
      sink.OnMouseButton(button, true, event.x, event.y);
      sink.OnMouseButton(button, false, event.x, event.y);
      break;
    }
    case EventKind::kMove:
      sink.OnMouseMove(event.x, event.y);
      break;
    // kPress delivers a down then an up; kDown only the down; kUp only the up.
    case EventKind::kKey:
      if (event.keyAction != KeyAction::kUp) DeliverKey(event.key, true, sink);
      if (event.keyAction != KeyAction::kDown) DeliverKey(event.key, false, sink);
      break;
    case EventKind::kWheel:
      sink.OnWheel(event.wheelUp);
      break;
    case EventKind::kClose:
      sink.OnCloseRequest();
      break;
    case EventKind::kActivate:
    case EventKind::kDeactivate:
      active_ = event.kind == EventKind::kActivate;
      sink.OnActivate(active_);
      break;
    case EventKind::kMenu:  // answers ride on the event before them and are never queued
      break;
    // With no box open the line is dropped.
    case EventKind::kBox:
      if (openBox_ != nullptr) openBox_->Choose(event.boxButton);
      break;
    case EventKind::kDialog:
      ApplyDialogEvent(event);
      break;
    case EventKind::kDrop:
      sink.OnFileDrop(event.dropPath);
      break;
  }
}

// Does nothing while no dialog runs, so a dialog line pumped outside RunDialog is dropped.
void HeadlessPlatform::ApplyDialogEvent(const ScriptedEvent& event) {
  if (openDialog_ == nullptr) return;
  Dialog& dialog = *openDialog_;
  const std::string& name = event.dialogName;
  switch (event.dialogAction) {
    case DialogAction::kPage: dialog.SelectPage(name); return;
    case DialogAction::kType: dialog.Type(name, event.dialogValue); return;
    case DialogAction::kPress: dialog.Press(name); return;
    // The control's kind decides: an edit gets the text as is; any other control takes an integer
    // when the whole value parses as one ("set volume 3" calls SetValue with 3), and otherwise the
    // value names an item ("set mode Fast" calls SetItem).
    case DialogAction::kSet: {
      // Find gives null for an unknown name; the line is then dropped.
      const DialogControl* control = dialog.Find(name);
      if (control == nullptr) return;
      int number = 0;
      if (control->kind == DialogControlKind::kEdit) {
        dialog.SetText(name, event.dialogValue);
      } else if (ParseInt(event.dialogValue, number)) {
        dialog.SetValue(name, number);
      } else {
        dialog.SetItem(name, event.dialogValue);
      }
      return;
    }
  }
}

// The keys and the pointer of the input lines, as the open dialog's ImGui sees them: each change
// is one frame of the dialog, so a press and its release, or a click's down and up, are two.
class HeadlessPlatform::DialogInput : public PlatformEvents {
 public:
  // under is held by reference; the local copy in RunDialog outlives this object.
  DialogInput(HeadlessPlatform& platform, Dialog& dialog, ImGuiDialog* painter,
              const std::vector<std::uint32_t>& under)
      : platform_(platform), dialog_(dialog), painter_(painter), under_(under) {}

  // Nothing is drawn without a painter (no window, no kept frame, or an unusable canvas) or once
  // the dialog has an answer.
  void Show() {
    if (painter_ != nullptr && !dialog_.Answer()) {
      platform_.ShowDialogFrame(dialog_, *painter_, under_, input_);
    }
  }
  // A down sets the key for one frame and an up clears it, so a "key Tab" line gives a frame with
  // Tab held and then one with no key; Alt is not passed on.
  void OnKey(int key, bool down, bool shift, bool) override {
    input_.key = down ? key : kKeyNone;
    input_.shift = shift;
    Show();
  }
  // Only the left button reaches the dialog; right and middle clicks change nothing and draw no
  // frame.
  void OnMouseButton(MouseButton button, bool down, int x, int y) override {
    if (button != MouseButton::kLeft) return;
    input_.mouseX = static_cast<float>(x);
    input_.mouseY = static_cast<float>(y);
    input_.mouseDown = down;
    Show();
  }
  void OnMouseMove(int x, int y) override {
    input_.mouseX = static_cast<float>(x);
    input_.mouseY = static_cast<float>(y);
    Show();
  }
  void OnWheel(bool) override {}
  void OnActivate(bool) override {}
  // A scripted "close" line cancels the dialog instead of reaching the game.
  void OnCloseRequest() override { dialog_.Cancel(); }
  void OnPaint() override {}

 private:
  HeadlessPlatform& platform_;
  Dialog& dialog_;
  ImGuiDialog* painter_;
  const std::vector<std::uint32_t>& under_;
  ImGuiLayer::FedInput input_;
};

// Like a box, the dialog is one wait for input: it takes the line its wait releases, then the
// "+N" lines waiting to come, one a step and at once; what is left open is cancelled.
std::string HeadlessPlatform::RunDialog(Dialog& dialog, PlatformEvents&) {
  // The frame under it: the game's, or the dialog this one was opened from.
  const std::vector<std::uint32_t> under = lastFrame_;
  // Drawing needs an open window and a kept frame; the canvas is rebuilt whenever the frame size
  // differs from the size it was made for.
  const bool canDraw = windowOpen_ && !lastFrame_.empty();
  if (canDraw && (dialogCanvas_ == nullptr || dialogCanvas_->Width() != lastFrameWidth_ ||
                  dialogCanvas_->Height() != lastFrameHeight_)) {
    dialogCanvas_ = std::make_unique<SoftwareImGuiCanvas>(lastFrameWidth_, lastFrameHeight_);
  }
  std::unique_ptr<ImGuiDialog> painter;
  if (canDraw && dialogCanvas_->IsUsable()) {
    painter = std::make_unique<ImGuiDialog>(dialogCanvas_->Layer());
  }
  // Saving outer lets a dialog opened from within another dialog run, and then hands dialog lines
  // back to the outer one.
  Dialog* outer = openDialog_;
  openDialog_ = &dialog;
  // The frame count at opening goes into the DialogRecord.
  const int frame = presentedFrames_;
  speech_.SayShiftJis(dialog.caption);
  DialogInput input(*this, dialog, painter.get(), under);
  // Releasing a wait line first means the next "wait" line goes to this dialog, or waits behind
  // "+N" lines still to come.
  WaitingForInput();
  input.Show();
  // Ready events go to input, so keys and clicks work the dialog rather than the game; the loop
  // stops at the first answer and leaves later lines queued for the game.
  while (!readyEvents_.empty() && !dialog.Answer()) {
    const ScriptedEvent event = readyEvents_.front();
    readyEvents_.pop_front();
    DeliverWithAnswer(event, input);
    input.Show();
  }
  // Followers are taken without checking their due frame, since no frame passes while the dialog
  // runs; a wait line that TakeFollower releases stays in readyEvents_ for the next pump.
  while (!followerEvents_.empty() && !dialog.Answer()) {
    DeliverWithAnswer(TakeFollower(), input);
    input.Show();
  }
  if (!dialog.Answer()) dialog.Cancel();
  openDialog_ = outer;
  // Restoring the frame under the dialog removes its drawing, but only while the size is
  // unchanged.
  if (lastFrame_.size() == under.size()) lastFrame_ = under;
  // The game's frames presented while the dialog was open went under it and are gone from the
  // kept frame: the next present sends the whole frame.
  presentWhole_ = true;
  dialogs_.push_back({ShownText::Line(dialog.caption), *dialog.Answer(), frame});
  return *dialog.Answer();
}

bool HeadlessPlatform::SetClipboardText(std::string_view shiftJisText) {
  clipboard_ = shiftJisText;
  return true;
}

bool HeadlessPlatform::SetCursorFile(const std::string& hostPath, std::string& error) {
  // Reset first so that a failed read or parse leaves the standard cursor; an empty path asks for
  // the standard cursor and succeeds.
  customCursor_ = false;
  if (hostPath.empty()) return true;
  std::string bytes;
  if (!ReadWholeFile(hostPath, bytes)) {
    error = "the file cannot be read";
    return false;
  }
  customCursor_ = ReadCursorFile(bytes, cursor_, error);
  return customCursor_;
}

void HeadlessPlatform::ShowDialogFrame(Dialog& dialog, ImGuiDialog& painter,
                                       const std::vector<std::uint32_t>& under,
                                       const ImGuiLayer::FedInput& input) {
  // Skipped when the frame size changed since the dialog opened, or when the painter cannot
  // prepare this dialog.
  if (under.size() != lastFrame_.size() || !painter.Prepare(dialog)) return;
  dialogCanvas_->Begin(under.data());
  painter.BuildFrame(dialog, lastFrameWidth_, lastFrameHeight_, &input);
  painter.Draw();
  if (!dialogCanvas_->Finish()) return;
  // Copies exactly one kept frame's worth of pixels; presentedFrames_ is unchanged, so the
  // observer sees the dialog under the last frame number again.
  std::copy(dialogCanvas_->Pixels(), dialogCanvas_->Pixels() + lastFrame_.size(), lastFrame_.begin());
  if (frameObserver_) {
    frameObserver_(presentedFrames_, lastFrame_.data(), lastFrameWidth_, lastFrameHeight_);
  }
}

// The events are still consumed, and their effects on this platform (Shift and Alt state, the
// active flag, dialog lines) still happen.
void HeadlessPlatform::DiscardEvents() {
  IgnoredEvents ignored;
  PumpEvents(ignored);
}

void HeadlessPlatform::PumpEvents(PlatformEvents& sink) {
  // Released wait lines go first, then timed events whose frame has been reached; timedEvents_ is
  // sorted, so the first one not yet due ends the loop. At presentedFrames_ 30, lines for frames
  // 10 and 30 are delivered and one for 31 waits.
  while (!readyEvents_.empty()) {
    const ScriptedEvent event = readyEvents_.front();
    readyEvents_.pop_front();
    DeliverWithAnswer(event, sink);
  }
  while (!timedEvents_.empty() && timedEvents_.front().frame <= presentedFrames_) {
    const ScriptedEvent event = timedEvents_.front();
    timedEvents_.pop_front();
    DeliverWithAnswer(event, sink);
  }
  // Followers queued by the events just delivered are due at the current count plus N, so a "+0"
  // one arrives in this same pump.
  DeliverDueFollowers(sink);
}

void HeadlessPlatform::DeliverDueFollowers(PlatformEvents& sink) {
  // followerDueFrame_ is an absolute frame count; one pump can deliver several followers when the
  // later ones have N of 0.
  while (!followerEvents_.empty() && presentedFrames_ >= followerDueFrame_) {
    DeliverWithAnswer(TakeFollower(), sink);
  }
}

HeadlessPlatform::ScriptedEvent HeadlessPlatform::TakeFollower() {
  ScriptedEvent event = followerEvents_.front();
  followerEvents_.pop_front();
  // The next follower's N counts from now: after an event at frame 100, "+10 A" then "+5 B" gives
  // A at 110 and B at 115.
  if (!followerEvents_.empty()) followerDueFrame_ = presentedFrames_ + followerEvents_.front().frame;
  // Taking the last follower frees a wait the engine entered while followers were pending.
  if (followerEvents_.empty() && waitAfterFollowers_) ReleaseWaitEvent();
  return event;
}

// The event's menu answer is there for the popup menu it opens; a handler that pumps events
// again (a display change does) delivers further events with answers of their own.
void HeadlessPlatform::DeliverWithAnswer(const ScriptedEvent& event, PlatformEvents& sink) {
  // The outer answer is moved aside and restored, so a nested pump inside Deliver cannot leave its
  // own answer behind for the outer event's menu.
  std::optional<std::string> outer = std::move(menuAnswer_);
  menuAnswer_ = event.menuAnswer;
  if (!event.followers.empty()) {
    // Only an empty queue gets a new due frame; otherwise these go behind the pending followers
    // and the current due frame stands.
    if (followerEvents_.empty()) followerDueFrame_ = presentedFrames_ + event.followers.front().frame;
    followerEvents_.insert(followerEvents_.end(), event.followers.begin(), event.followers.end());
  }
  // Followers are queued before delivery, so a box or dialog this event opens takes them at once.
  Deliver(event, sink);
  menuAnswer_ = std::move(outer);
}

void HeadlessPlatform::WaitingForInput() {
  // Input comes in file order: a "wait" line after "+N" lines still to come waits for them, and
  // then for the engine's next wait (one released line at a time).
  if (!followerEvents_.empty()) {
    waitAfterFollowers_ = true;
    return;
  }
  ReleaseWaitEvent();
}

// Clears the flag even when nothing is released; at most one wait line is ready at a time, so a
// second wait before the first line is pumped releases nothing more.
void HeadlessPlatform::ReleaseWaitEvent() {
  waitAfterFollowers_ = false;
  if (waitEvents_.empty() || !readyEvents_.empty()) return;
  readyEvents_.push_back(waitEvents_.front());
  waitEvents_.pop_front();
}

bool HeadlessPlatform::QuitRequested() const {
  // Any one of three limits ends the run: the frame count (negative disables it), endWhen, or the
  // virtual clock (0 disables it).
  if (options_.frameLimit >= 0 && presentedFrames_ >= options_.frameLimit) return true;
  if (options_.endWhen && options_.endWhen()) return true;
  return options_.timeLimit != 0 && now_ >= options_.timeLimit;
}

// Only this moves the virtual clock; audio is mixed up to the new time, so sound follows the clock
// rather than real time.
void HeadlessPlatform::Sleep(std::uint32_t milliseconds) {
  now_ += milliseconds;
  totalSleep_ += milliseconds;
  audio_.PumpUntil(now_);
}

void HeadlessPlatform::WaitForEvent(std::uint32_t milliseconds) {
  // Without eventWait_ no time passes at all.
  if (eventWait_) Sleep(eventWait_(milliseconds));
}

void HeadlessPlatform::NoticeUtf8(std::string_view utf8Text) {
  notices_.emplace_back(utf8Text);
  // Kept in notices_ first, then passed to the base class.
  Platform::NoticeUtf8(utf8Text);
}

MessageBoxResult HeadlessPlatform::ShowMessageBox(const MessageBoxRequest& request) {
  MessageBoxDialog::WriteToConsole(request);
  MessageBoxDialog dialog(request);
  speech_.SayMessageBox(dialog);
  // Stands unless a queued answer or scripted input gives another.
  MessageBoxResult answer = MessageBoxDialog::DefaultAnswer(request);
  // A box opening right after another one stands over the game's frame, as in the window.
  if (!boxShown_) frameUnderBox_ = lastFrame_;
  boxPainterReady_ = PrepareBoxPainter(dialog);
  // A queued answer wins over scripted input: the box is drawn once and takes no input line.
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
    ShowBoxFrame(dialog);
  } else {
    RunBox(dialog);
    // Input that left the box unanswered yields the default answer.
    answer = dialog.Answer().value_or(answer);
  }
  // The record keeps the frame count at the box, where its buttons were drawn and its text as
  // shown.
  messageBoxes_.push_back({request, answer, presentedFrames_, dialog.ButtonAreas(), dialog.TextUtf8()});
  return answer;
}

// The box is one wait for input: it takes the line its wait releases, then the "+N" lines
// waiting to come, one a step and at once, since no game frame passes under a box; it shows
// itself again after every step.
void HeadlessPlatform::RunBox(MessageBoxDialog& dialog) {
  // openBox_ lets "box" lines reach this box through Deliver; the dialog itself is the sink, so
  // keys and clicks work it.
  openBox_ = &dialog;
  WaitingForInput();
  ShowBoxFrame(dialog);
  // Stops at the first answer and leaves later ready lines for the game; after each unanswered
  // step the box is drawn again.
  while (!readyEvents_.empty() && !dialog.Answer()) {
    const ScriptedEvent event = readyEvents_.front();
    readyEvents_.pop_front();
    DeliverWithAnswer(event, dialog);
    if (!dialog.Answer()) ShowBoxFrame(dialog);
  }
  while (!followerEvents_.empty() && !dialog.Answer()) {
    DeliverWithAnswer(TakeFollower(), dialog);
    if (!dialog.Answer()) ShowBoxFrame(dialog);
  }
  // Cleared so that later "box" lines are dropped.
  openBox_ = nullptr;
}

bool HeadlessPlatform::PrepareBoxPainter(const MessageBoxDialog& dialog) {
  // Needs a window and a kept frame of the same size as the frame under the box; without them
  // nothing is drawn, but the box still takes input.
  if (!windowOpen_ || frameUnderBox_.size() != lastFrame_.size() || lastFrame_.empty()) {
    return false;
  }
  // The painter is remade only when the frame size changes.
  if (boxPainter_ == nullptr || boxPainter_->Width() != lastFrameWidth_ ||
      boxPainter_->Height() != lastFrameHeight_) {
    boxPainter_ = std::make_unique<SoftwareMessageBox>(lastFrameWidth_, lastFrameHeight_);
  }
  return boxPainter_->Prepare(dialog);
}

// The box is drawn over the frame shown when it opened and becomes the last frame: the same
// frame number, observed again, as the screen showed it meanwhile.
bool HeadlessPlatform::ShowBoxFrame(MessageBoxDialog& dialog) {
  // Painting over frameUnderBox_ rather than lastFrame_ keeps repeated draws of this box, or of a
  // box just before it, from stacking.
  if (!boxPainterReady_ || !boxPainter_->Paint(dialog, frameUnderBox_.data())) return false;
  std::copy(boxPainter_->Pixels(), boxPainter_->Pixels() + lastFrame_.size(), lastFrame_.begin());
  // boxShown_ makes the next PresentFrameArea send a whole frame, because lastFrame_ now holds box
  // pixels outside any changed rectangle.
  boxShown_ = true;
  if (frameObserver_) {
    frameObserver_(presentedFrames_, lastFrame_.data(), lastFrameWidth_, lastFrameHeight_);
  }
  return true;
}

std::optional<int> HeadlessPlatform::ShowPopupMenu(const PopupMenuModel& menu, int x, int y,
                                                   PlatformEvents&) {
  // The record keeps the answer the script gave even when no item matches it.
  PopupMenuRecord record{menu, x, y, menuAnswer_.value_or(""), std::nullopt, presentedFrames_};
  menuAnswer_.reset();  // one answer, for the first menu the event opens
  // When no choosable item has that name, chosen stays empty and the menu is dismissed.
  if (const PopupMenuItem* item = FindChoosableItem(menu.items, record.answer)) {
    record.chosen = item->id;
    speech_.SayUtf8(ImGuiPopupMenu::CaptionOf(*item));  // highlighted on the way to taking it
  }
  popupMenus_.push_back(record);
  return record.chosen;
}

void HeadlessPlatform::PresentFrame(const std::uint32_t* pixels, int width, int height,
                                    int pitch) {
  // With the window closed nothing is kept or counted, so frames presented then do not advance
  // presentedFrames_.
  if (!windowOpen_) return;
  const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // A size change resizes the kept frame; every pixel is rewritten just after.
  if (lastFrame_.size() != size) lastFrame_.resize(size);
  lastFrameWidth_ = width;
  lastFrameHeight_ = height;
  const ScreenRect whole{0, 0, width, height};
  CopyFrameArea(pixels, pitch, whole);
  lastPresentedArea_.assign(1, whole);
  FramePresented();
}

void HeadlessPlatform::PresentFrameArea(const std::uint32_t* pixels, int width, int height,
                                        int pitch, std::span<const ScreenRect> changed) {
  if (!windowOpen_) return;
  // A partial copy works only while lastFrame_ holds the previous game frame at this size; a box
  // drawn over it, presents missed under a dialog, or a new size force a whole present.
  if (boxShown_ || presentWhole_ || width != lastFrameWidth_ || height != lastFrameHeight_ ||
      lastFrame_.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    return PresentFrame(pixels, width, height, pitch);
  }
  const ScreenRect whole{0, 0, width, height};
  lastPresentedArea_.clear();
  // Rectangles are clipped to the frame, and empty ones are skipped and not reported, so a present
  // with nothing changed still counts a frame and leaves LastPresentedArea empty.
  for (const ScreenRect& rect : changed) {
    const ScreenRect cut = rect.CutTo(whole);
    if (cut.IsEmpty()) continue;
    CopyFrameArea(pixels, pitch, cut);
    lastPresentedArea_.push_back(cut);
  }
  FramePresented();
}

void HeadlessPlatform::CopyFrameArea(const std::uint32_t* pixels, int pitch,
                                     const ScreenRect& area) {
  // pitch is in pixels, not bytes, while kept rows are lastFrameWidth_ apart: for left 10, top 20,
  // width 5 in an 800-wide frame, the first row copies 20 bytes from source offset 20*pitch+10 to
  // offset 20*800+10.
  const auto width = static_cast<std::size_t>(lastFrameWidth_);
  for (int y = area.top; y < area.Bottom(); ++y) {
    const auto row = static_cast<std::size_t>(y);
    std::memcpy(lastFrame_.data() + row * width + static_cast<std::size_t>(area.left),
                pixels + row * static_cast<std::size_t>(pitch) + static_cast<std::size_t>(area.left),
                static_cast<std::size_t>(area.width) * sizeof(std::uint32_t));
  }
}

void HeadlessPlatform::FramePresented() {
  // After a present the kept frame is the game's own again.
  boxShown_ = false;
  presentWhole_ = false;
  // Counted before the observer call, so the first present is reported as frame 1.
  ++presentedFrames_;
  if (frameObserver_) {
    frameObserver_(presentedFrames_, lastFrame_.data(), lastFrameWidth_, lastFrameHeight_);
  }
}

AcceleratedRenderer* HeadlessPlatform::Accelerated() {
  // Null without the option or before the window opens; a failed creation also returns null and is
  // tried again on the next call.
  if (!options_.accelerated || !windowOpen_) return nullptr;
  if (accelerated_ != nullptr) return accelerated_.get();
  // The size is fixed at creation to the kept frame's size at that moment.
  const int width = lastFrameWidth_;
  const int height = lastFrameHeight_;
  accelerated_ = SdlAcceleratedRenderer::CreateOffscreen(width, height);
  if (accelerated_ == nullptr) return nullptr;
  acceleratedFrame_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  // Before each present the renderer's pixels are read back, with the pitch equal to the width,
  // and captured as a whole software frame.
  accelerated_->SetBeforePresent([this, width, height]() {
    if (accelerated_->ReadPixels(nullptr, acceleratedFrame_.data(), width)) {
      PresentFrame(acceleratedFrame_.data(), width, height, width);
    }
  });
  return accelerated_.get();
}

}  // namespace halcyra

#include "scenario/KeyWait.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/Platform.h"
#include "scenario/AffectionDisplay.h"
#include "scenario/Backlog.h"
#include "scenario/Choices.h"
#include "scenario/IconBar.h"
#include "scenario/InterfacePicture.h"
#include "scenario/LayerCommands.h"
#include "scenario/LayerModel.h"
#include "scenario/MessageSpeech.h"
#include "scenario/MessageWindow.h"
#include "scenario/PageMode.h"
#include "scenario/SoundCommands.h"
#include "scenario/WaitInputWatch.h"
#include "script/CScript.h"
#include "script/Engine.h"
#include "script/GameSystem.h"
#include "script/ScriptHost.h"
#include "script/ScriptReader.h"

namespace halcyra {
namespace {

namespace slots = message_slots;

constexpr int kKeyWaitIconX = 732;
constexpr int kKeyWaitIconY = 546;
constexpr int kKeyWaitIconInterval = 4;
constexpr int kBackToStart = -10000;  // MoveWindow: back to the standard place
constexpr int kStandardWindowY = 423;
constexpr int kClickDistance = 4;     // a drag shorter than this in both axes is a click
constexpr int kVoiceChannel = 4;
constexpr int kVoiceFadeStep = -20;
constexpr int kForgottenHover = -2;

// What the player asked for in one frame, in the order in which the actions take precedence.
enum class Action {
  kNone,
  kAdvance,
  kBacklog,
  kLoadScreen,
  kSaveScreen,
  kSkip,
  kAuto,
  kHide,
  kNextChoice,
  kPreviousChoice,
  kQuickLoad,
  kQuickSave,
  kExit,
  kOption,
  kCloseAffection,
};

Action IconAction(int icon) {
  switch (icon) {
    case kIconLog: return Action::kBacklog;
    case kIconLoad: return Action::kLoadScreen;
    case kIconSave: return Action::kSaveScreen;
    case kIconPreviousChoice: return Action::kPreviousChoice;
    case kIconNextChoice: return Action::kNextChoice;
    case kIconSkip: return Action::kSkip;
    case kIconAuto: return Action::kAuto;
    case kIconOption: return Action::kOption;
    case kIconAffectionClose: return Action::kCloseAffection;
    case kIconExit: return Action::kExit;
    case kIconHide: return Action::kHide;
    default: return Action::kNone;
  }
}

bool IsSwitchedOff(const Engine& engine) {
  return engine.state->flags[GameState::kWindowOffFlag] != 0;
}

bool InPageMode(const Engine& engine) {
  return engine.state->flags[GameState::kPageModeFlag] != 0;
}

// Slots 130..229 hide with the window when the player hides it.
void HideOverlays(Engine& engine, bool hide) {
  MessagePage& page = engine.message;
  for (int k = 0; k < MessagePage::kOverlaySlotCount; ++k) {
    CDIBSprite& sprite = engine.sprites->At(slots::kFirstOverlay + k);
    if (hide) {
      page.overlaySlotShown[static_cast<std::size_t>(k)] = sprite.IsShown();
      sprite.Show(false);
    } else {
      sprite.Show(page.overlaySlotShown[static_cast<std::size_t>(k)]);
    }
  }
}

// While the window is hidden a click, the cancel input or the hide request only shows it.
int HandleHiddenWindow(CScript& script) {
  Engine& engine = script.GetEngine();
  InputState& input = engine.input;
  if (input.IsLatched(kInputAdvance | kInputCancel)) {
    input.ClearInput(0, true);
  } else if (!engine.requests.hideWindow) {
    return kWaitNothing;
  }
  engine.state->flags[GameState::kPageDimFlag] =
      static_cast<std::uint8_t>(InPageMode(engine) ? 255 - engine.settings.novel.novelRate : 0);
  HideWindowSprites(engine, false);
  script.System().UpdateMenuState(script, true);
  engine.requests.hideWindow = false;
  HideOverlays(engine, false);
  return kWaitScreen;
}

// The left button held on the window drags it; released within a few pixels of where it went
// down, it is a click after all and the window goes back.
void Drag(CScript& script) {
  Engine& engine = script.GetEngine();
  MessagePage& page = engine.message;
  const int x = script.MouseX();
  const int y = script.MouseY();
  const bool held = engine.input.IsHeld(kInputLeftButton);
  const int mode = engine.settings.window.drag;
  if (page.dragging) {
    if (held) {
      MoveWindow(engine, mode == 2 ? kBackToStart : x - page.dragLastX, y - page.dragLastY);
      page.dragLastX = x;
      page.dragLastY = y;
      return;
    }
    page.dragging = false;
    if (std::abs(x - page.dragStartX) < kClickDistance &&
        std::abs(y - page.dragStartY) < kClickDistance) {
      MoveWindow(engine, mode == 2 ? 0 : page.dragStartX - page.dragLastX,
                 page.dragStartY - page.dragLastY);
      engine.input.SetInput(kInputAdvance, true);
      engine.input.ClearInput(kInputAdvance, false);
    }
    return;
  }
  const SpriteTable& sprites = *engine.sprites;
  if (!held || !script.IsScenarioMode() || mode == 0) return;
  if (!sprites.At(slots::kBoard).HitTest(x, y) && !sprites.At(slots::kBackground).HitTest(x, y)) {
    return;
  }
  // The press that starts a drag is not a click.
  engine.input.ClearLatched(kInputAdvance);
  page.dragging = true;
  page.dragStartX = page.dragLastX = x;
  page.dragStartY = page.dragLastY = y;
}

// The first latched key or wheel input with a job in this wait; every one consumes the latches.
// The cancel input raises the hide request.
Action LatchedKeyAction(CScript& script) {
  Engine& engine = script.GetEngine();
  InputState& input = engine.input;
  const SpriteTable& sprites = *engine.sprites;
  const bool scenario = script.IsScenarioMode();
  auto has = [&](int icon) { return sprites.At(slots::kIconBase + icon).GetSurface() != nullptr; };
  const struct {
    std::uint32_t bit;
    bool offered;
    Action action;
  } keys[] = {
      {kInputWheelUp, has(kIconLog), Action::kBacklog},
      {kInputLoadKey, has(kIconLoad) && scenario, Action::kLoadScreen},
      {kInputSaveKey, has(kIconSave) && scenario, Action::kSaveScreen},
      {kInputNextChoiceKey, scenario, Action::kNextChoice},
      {kInputPreviousChoiceKey, scenario, Action::kPreviousChoice},
      {kInputQuickLoadKey, scenario, Action::kQuickLoad},
      {kInputQuickSaveKey, scenario, Action::kQuickSave},
  };
  for (const auto& key : keys) {
    if (!key.offered || !input.IsLatched(key.bit)) continue;
    input.ClearInput(0, true);
    return key.action;
  }
  if (input.IsLatched(kInputWheelDown)) {
    input.ClearInput(0, true);
    return Action::kAdvance;
  }
  if (input.IsLatched(kInputCancel)) {
    input.ClearInput(0, true);
    engine.requests.hideWindow = true;
  }
  return Action::kNone;
}

int HideWindow(CScript& script) {
  Engine& engine = script.GetEngine();
  engine.state->flags[GameState::kPageDimFlag] = 0;
  HideWindowSprites(engine, true);
  script.System().UpdateMenuState(script, false);
  engine.requests.hideWindow = false;
  HideOverlays(engine, true);
  return kWaitScreen;
}

int RunAction(CScript& script, Action action, int hoverResult) {
  Engine& engine = script.GetEngine();
  switch (action) {
    case Action::kBacklog: return script.System().OpenBacklog(script) ? kWaitRestarted : kWaitScreen;
    case Action::kLoadScreen:
    case Action::kSaveScreen: {
      const bool loadMode = action == Action::kLoadScreen;
      return script.System().OpenSaveLoadScreen(script, loadMode) ? kWaitLoaded : kWaitScreen;
    }
    case Action::kOption: return script.System().OpenOptionScreen(script) ? kWaitActed : kWaitScreen;
    case Action::kCloseAffection:
      CloseAffection(script);
      return kWaitScreen;
    case Action::kSkip:
      script.SetSkipMode(true);
      return kWaitAdvance;
    case Action::kAuto:
      script.SetAutoMode(true);
      return kWaitAdvance;
    case Action::kHide: return HideWindow(script);
    case Action::kNextChoice: NextChoice(script); break;
    case Action::kPreviousChoice: PreviousChoice(script); break;
    case Action::kQuickLoad:
      engine.requests.quickLoad = true;
      return kWaitScreen;
    case Action::kQuickSave: engine.requests.quickSave = true; break;
    case Action::kExit:
      engine.requests.leaveReplay = true;
      return kWaitActed;
    case Action::kAdvance:
    case Action::kNone: break;
  }
  const int request = script.System().ProcessRequests(script);
  if (request == kRequestPositionChanged) return kWaitLoaded;
  if (request == kRequestAdvance) return kWaitAdvance;
  return action == Action::kNone ? hoverResult : kWaitActed;
}

// The script switched the window off (`window_off`): nothing is there to bring back, so a
// click advances at once; the cancel input has nothing to hide. The play keys and the menu's
// requests (quick save and load, the choice moves) work as with the window shown.
// A choice waiting is already the next choice: moving on to it does nothing.
Action WithinChoice(CScript& script, Action action, bool inChoice) {
  if (!inChoice || action != Action::kNextChoice) return action;
  script.SetFastForward(false);
  return Action::kNone;
}

int HandleSwitchedOffWindow(CScript& script, bool inChoice) {
  Engine& engine = script.GetEngine();
  InputState& input = engine.input;
  const bool advance = input.IsLatched(kInputAdvance | kInputWheelDown);
  const bool cancel = input.IsLatched(kInputCancel);
  if (advance || cancel) input.ClearInput(0, true);
  const Action action = advance || cancel ? Action::kNone : LatchedKeyAction(script);
  const int result = RunAction(script, WithinChoice(script, action, inChoice), kWaitNothing);
  engine.requests.hideWindow = false;
  return advance ? kWaitAdvance : result;
}

// How a wait loop ended.
enum class WaitEnd { kAdvanced, kStopAtOnce, kLeave };

// A click in auto or skip mode ends the mode; when clicks cancel effects the key-wait icon
// starts again as in a new wait.
void TakeModeClick(CScript& script, bool page, bool* firstFrame) {
  if (!script.GetEngine().input.IsLatched(kInputAdvance)) return;
  if (!script.TakeClick()) return;
  ShowKeyWaitIcon(script, page);
  if (firstFrame != nullptr) *firstFrame = true;
}

// The part of a timeout still to come.
std::uint32_t Remaining(std::uint32_t timeout, std::uint32_t waited) {
  return waited < timeout ? timeout - waited : 0;
}

// How long the wait may sleep before its next frame: not while the key-wait icon is yet to be
// placed, nor when a line wait ends with this frame; in skip or auto mode until its time is up.
std::uint32_t IdleTime(const Engine& engine, bool skippable, bool page, bool iconToPlace,
                       std::uint32_t waited, std::uint32_t autoTimeout,
                       std::uint32_t skipTimeout) {
  if (iconToPlace || (!page && engine.settings.novel.novelPage)) return 0;
  std::uint32_t idle = UINT32_MAX;
  if (engine.skipMode) idle = Remaining(skipTimeout, waited);
  // The auto mode moves on once its time is passed, one millisecond later.
  if (engine.autoMode && skippable) idle = std::min(idle, Remaining(autoTimeout + 1, waited));
  return idle;
}

// The characters shown since the last wait: the page's text after what earlier waits of the
// page already gave the reader time for.
int CharactersSinceLastWait(const MessagePage& message) {
  const std::size_t from = std::min(message.textWaitedFor, message.pageText.size());
  return ReadCharacters(std::string_view(message.pageText).substr(from));
}

WaitEnd RunWaitLoop(CScript& script, bool skippable, bool page, int& result) {
  Engine& engine = script.GetEngine();
  Platform& platform = script.GetPlatform();
  const Settings& settings = engine.settings;
  const int characters = CharactersSinceLastWait(engine.message);
  std::uint32_t autoTimeout = AutoModeWait(settings, characters, false);
  const std::uint32_t skipTimeout = static_cast<std::uint32_t>(settings.skip2.wait) * 4;
  std::uint32_t start = platform.Ticks();
  engine.waitingForInput = true;
  platform.WaitingForInput();
  WaitInputWatch watch(script);
  bool firstFrame = true;
  for (;;) {
    if (script.WaitStep(false, true)) return WaitEnd::kStopAtOnce;
    const bool hadInput = watch.InputArrived();
    if (engine.requests.leaveReplay) {
      engine.requests.leaveReplay = false;
      return WaitEnd::kLeave;
    }
    const bool shown = engine.message.windowShown;
    if (shown && skippable && engine.input.IsHeld(kInputSkip)) return WaitEnd::kAdvanced;
    if (!shown) {
      script.SetAutoMode(false);
      script.SetSkipMode(false);
    }
    const bool running = script.Host().IsRunningActive();
    if (engine.skipMode) {
      TakeModeClick(script, page, nullptr);
      if (platform.Ticks() - start >= skipTimeout && running) return WaitEnd::kAdvanced;
    }
    if (engine.autoMode && skippable) {
      TakeModeClick(script, page, &firstFrame);
      const bool voicePlaying =
          engine.channels != nullptr && (*engine.channels)[kVoiceChannel].IsPlaying();
      // A voice gives the pace: the wait runs from its end. Without one the reader's time does.
      if (!settings.skip.voice && voicePlaying) {
        start = platform.Ticks();
        autoTimeout = AutoModeWait(settings, characters, true);
      }
      if (platform.Ticks() - start > autoTimeout && running) return WaitEnd::kAdvanced;
    }
    result = HandleWaitInput(script, false);
    if (result == kWaitLoaded) return WaitEnd::kStopAtOnce;
    if (result == kWaitAdvance) {
      engine.input.ClearInput(0, true);
      return WaitEnd::kAdvanced;
    }
    if (result == kWaitRestarted) return WaitEnd::kAdvanced;
    CDIBSprite& icon = engine.sprites->At(slots::kKeyWaitIcon);
    const bool iconToPlace = firstFrame || (result != kWaitHover && engine.message.windowShown &&
                                            icon.GetSurface() != nullptr && !icon.IsShown());
    script.IdleFor(IdleTime(engine, skippable, page, iconToPlace, platform.Ticks() - start,
                            autoTimeout, skipTimeout));
    script.Present();
    if (firstFrame || (result >= kWaitLoaded && result <= kWaitScreen)) {
      firstFrame = false;
    } else if (result != kWaitHover && engine.message.windowShown && !icon.IsShown()) {
      PlaceKeyWaitIcon(engine);
    }
    if (!page && settings.novel.novelPage) {
      result = kWaitAdvance;
      return WaitEnd::kAdvanced;
    }
    // Input that ran nothing leaves the player to be waited for again; an action (a screen, a
    // quick save, the context menu) leaves the wait as it was.
    if (hadInput && (result == kWaitNothing || result == kWaitHover)) platform.WaitingForInput();
    watch.Settle();
  }
}

void FinishWait(CScript& script, bool page, int result) {
  Engine& engine = script.GetEngine();
  script.System().UpdateMenuState(script, false);
  if (!engine.settings.voice.next && engine.channels != nullptr) {
    (*engine.channels)[kVoiceChannel].StartFade(engine.settings.volume.voice, kVoiceFadeStep);
  }
  if (engine.autoMode || engine.skipMode) {
    ShowKeyWaitIcon(script, page);
  } else {
    engine.sprites->At(slots::kKeyWaitIcon).Show(false);
  }
  ShowAffection(script, 0);
  if (result != kWaitRestarted) script.Present();
}

// Effects that do not loop are forgotten with the message they belonged to, and so is the
// voice; a page wait ends the page.
void ForgetMessage(Engine& engine, bool page) {
  GameState& state = *engine.state;
  for (const int record : {0, 1}) {
    EffectSound& effect = state.effectSound[record];
    if (effect.loop == 0) GameState::CopyName(effect.name, "");
  }
  GameState::CopyName(state.pendingVoice, "");
  engine.message.voiceAwaitsLine = false;
  engine.message.lineNumbered = false;
  if (page) ClearPage(engine);
  engine.message.textWaitedFor = engine.message.pageText.size();
}

bool KeyWait(CScript& script, bool skippable, bool page) {
  script.ConsumeToken();
  return WaitForKey(script, skippable, page);
}

bool Ret(CScript& script) { return KeyWait(script, true, true); }
bool RetNoSkip(CScript& script) { return KeyWait(script, false, true); }
bool LineWait(CScript& script) { return KeyWait(script, true, false); }

}  // namespace

int ReadCharacters(std::string_view shiftJis) {
  const std::string shown = SpokenMessageText(shiftJis);
  int halves = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const auto byte = static_cast<unsigned char>(shown[i]);
    if (ScriptReader::IsLeadByte(byte)) {
      halves += 2;
      ++i;
    } else if (byte != '\n' && byte != '\r') {
      ++halves;
    }
  }
  return (halves + 1) / 2;
}

std::uint32_t AutoModeWait(const Settings& settings, int characters, bool voiced) {
  const std::uint32_t afterMessage =
      static_cast<std::uint32_t>(settings.skip.wait * kAutoWaitStepMs + kAutoWaitBaseMs);
  if (voiced) return afterMessage;
  return afterMessage + static_cast<std::uint32_t>(settings.skip.charWait) * static_cast<std::uint32_t>(characters);
}

bool WaitForKey(CScript& script, bool skippable, bool page) {
  Engine& engine = script.GetEngine();
  GameState& state = *engine.state;
  if (state.flags[GameState::kRetWaitsOffFlag] == 0) return true;
  engine.readList.IsRead(script.ScriptPath(), state.messageNumber, true);
  if (!skippable) {
    engine.jumpTargetLine = 0;
    StopFastForward(script);
    script.SetAutoMode(false);
    script.SetSkipMode(false);
  }
  AddPageToLog(script, false, "", true);
  int result = kWaitNothing;
  if (!script.IsFastForward()) {
    if (script.IsScenarioMode()) script.System().UpdateMenuState(script, true);
    // The icon bar belongs to the window: a window the script switched off shows none.
    if (!IsSwitchedOff(engine)) SetupIconBar(script);
    ShowKeyWaitIcon(script, page);
    const WaitEnd end = RunWaitLoop(script, skippable, page, result);
    // The flag would otherwise leave the right button opening the menu after a wait that a
    // return to the title or a load cut short.
    engine.waitingForInput = false;
    if (end == WaitEnd::kLeave) return false;
    if (end == WaitEnd::kStopAtOnce) return true;
    FinishWait(script, page, result);
  }
  if (result != kWaitRestarted) ForgetMessage(engine, page);
  RemoveNameWindow(engine);
  return true;
}

bool WaitForNextPage(CScript& script, bool& leaveReplay) {
  Engine& engine = script.GetEngine();
  leaveReplay = false;
  if (engine.state->flags[GameState::kRetWaitsOffFlag] == 0 || script.IsFastForward()) return true;
  const int resumePoint = engine.logResumePoint;
  AddPageToLog(script, false, "", true);
  CarryLogSnapshot(engine, resumePoint);
  if (script.IsScenarioMode()) script.System().UpdateMenuState(script, true);
  if (!IsSwitchedOff(engine)) SetupIconBar(script);
  ShowKeyWaitIcon(script, true);
  int result = kWaitNothing;
  const WaitEnd end = RunWaitLoop(script, true, true, result);
  engine.waitingForInput = false;
  leaveReplay = end == WaitEnd::kLeave;
  if (end != WaitEnd::kAdvanced) return false;
  FinishWait(script, true, result);
  return result != kWaitRestarted;
}

int HandleWaitInput(CScript& script, bool inChoice) {
  Engine& engine = script.GetEngine();
  MessagePage& page = engine.message;
  if (!page.windowShown) {
    if (IsSwitchedOff(engine)) return HandleSwitchedOffWindow(script, inChoice);
    return HandleHiddenWindow(script);
  }
  SpriteTable& sprites = *engine.sprites;
  if (inChoice) HideNextChoiceIcon(script);
  const int hovered = HoverIcons(script);
  int result = kWaitNothing;
  if (hovered != page.lastHoveredIcon) {
    EnterIcon(script, hovered);
    page.lastHoveredIcon = hovered;
    result = kWaitHover;
  }
  Drag(script);
  Action action = Action::kNone;
  InputState& input = engine.input;
  if (!page.dragging && input.IsLatched(kInputAdvance)) {
    if (hovered != 0) input.ClearInput(0, true);
    if (hovered == 0 || hovered == kIconAffectionAdvance) {
      page.lastHoveredIcon = kForgottenHover;
      return kWaitAdvance;
    }
    if (sprites.At(slots::kIconBase + hovered).GetFrame() == 1) action = IconAction(hovered);
  } else if (!page.dragging) {
    action = LatchedKeyAction(script);
    if (action == Action::kAdvance) return kWaitAdvance;
  }
  action = WithinChoice(script, action, inChoice);
  if (engine.requests.hideWindow && (action == Action::kNone || action > Action::kHide)) {
    action = Action::kHide;
  }
  return RunAction(script, action, result);
}

void MoveWindow(Engine& engine, int dx, int dy) {
  GameState& state = *engine.state;
  const WindowLayout layout = CurrentLayout(state);
  if (dx < -9999) dx = -layout.x;
  if (dy < -9999) dy = kStandardWindowY - layout.y;
  auto move = [&](int slot) {
    CDIBSprite& sprite = engine.sprites->At(slot);
    if (sprite.GetSurface() != nullptr) sprite.SetPosition(sprite.GetX() + dx, sprite.GetY() + dy);
  };
  for (int slot = slots::kFirstWindowSlot; slot <= slots::kKeyWaitIcon; ++slot) move(slot);
  for (WindowDefinition* window : {&state.messageWindow, &state.normalWindow}) {
    window->values[0] = BoundedLayoutValue(std::int64_t{window->Value(0)} + dx);
    window->values[1] = BoundedLayoutValue(std::int64_t{window->Value(1)} + dy);
  }
}

void ShowKeyWaitIcon(CScript& script, bool page) {
  Engine& engine = script.GetEngine();
  CDIBSprite& icon = engine.sprites->At(slots::kKeyWaitIcon);
  if ((engine.autoMode || engine.skipMode) && !icon.IsShown()) {
    if (LoadInterfacePicture(script, icon, kKeyWaitIconFeature,
                             engine.autoMode ? kAutoModeIcon : kSkipModeIcon)) {
      icon.SetPosition(kKeyWaitIconX, kKeyWaitIconY);
    }
    return;
  }
  if (!LoadInterfacePicture(script, icon, kKeyWaitIconFeature,
                            page ? kPageWaitIcon : kLineWaitIcon)) {
    return;
  }
  icon.SetInterval(kKeyWaitIconInterval);
  icon.SetPosition(kKeyWaitIconX, kKeyWaitIconY);
  icon.Show(false);
}

// The end of the text is kept in text-surface pixels; the icon goes there on the screen.
void PlaceKeyWaitIcon(Engine& engine) {
  CDIBSprite& icon = engine.sprites->At(slots::kKeyWaitIcon);
  const int where = engine.settings.message.retPosi;
  if (where == 0 || (where == 1 && InPageMode(engine))) {
    const WindowLayout layout = CurrentLayout(*engine.state);
    icon.SetPosition(layout.x + engine.message.cursorX, layout.y + engine.message.cursorY);
  } else if (where == 1) {
    icon.SetPosition(kKeyWaitIconX, kKeyWaitIconY);
  }
  icon.Show(true);
}

void StopFastForward(CScript& script) {
  if (!script.IsFastForward()) return;
  Engine& engine = script.GetEngine();
  script.SetFastForward(false);
  if (engine.sprites == nullptr) return;
  engine.sprites->At(slots::kIndicator).Release();
  script.SetAutoMode(false);
  script.SetSkipMode(false);
  RebuildLayers(script);
  RestoreRecordedSounds(script);
  ShowAffection(script, 0);
  FadePageDim(script, false);
  if (engine.message.hasPageBuffer) RedrawPage(script);
  ReapplyParticles(engine);
}

void StopFastForwardAtUnread(CScript& script) {
  const Engine& engine = script.GetEngine();
  if (engine.settings.skipSelect.unread && engine.jumpTargetLine == 0) StopFastForward(script);
}

void ReapplyParticles(Engine& engine) {
  if (engine.sprites == nullptr) return;
  for (const int flag : {GameState::kParticleFlagA, GameState::kParticleFlagB}) {
    const int setting = engine.state->flags[flag];
    if (setting == 0) continue;
    CDIBSprite& sprite = engine.sprites->At(SlotOfLayer(setting >> 4));
    const int mode = setting & 15;
    if (engine.settings.niji.rain1) {
      // A layer without its particles (the rain effect was off) loads them first: each mode that
      // shows particles follows the one below it that loads them.
      if (sprite.GetParticleMode() == 0 && mode > 1) sprite.SetParticles(mode - 1);
      sprite.SetParticles(mode);
    } else if (sprite.GetParticleMode() != 0) {
      sprite.Release();
    }
  }
}

void RegisterKeyWaitStatements(CScript& script) {
  script.SetStatementHandler("ret", Ret);
  script.SetStatementHandler("ret_noskip", RetNoSkip);
  script.SetStatementHandler("key", LineWait);
  script.SetFastForwardStop(StopFastForward);
}

}  // namespace halcyra

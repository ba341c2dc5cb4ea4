#include "system/TitleMenu.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "scenario/ScreenEffects.h"
#include "scenario/SoundCommands.h"
#include "script/CScript.h"
#include "script/Engine.h"
#include "script/ScriptHost.h"
#include "system/ExtrasMenu.h"
#include "system/OptionScreen.h"
#include "system/PlayerScreenHost.h"
#include "system/ResumeOffer.h"
#include "system/SaveData.h"
#include "system/SaveLoadScreen.h"
#include "system/ScreenSlots.h"

namespace halcyra {
namespace {

constexpr int kBackgroundSlot = 130;
constexpr int kFirstEntrySlot = 150;
constexpr int kFirstMenuSlot = 130;
constexpr int kLastMenuSlot = 169;
constexpr int kLastClearedSlot = 169;
constexpr int kEntryX = 512;
constexpr int kEntryY = 267;
constexpr int kExtrasFlag = 2000;
constexpr int kExtrasStartFlag = 1023;
constexpr int kMusicChannel = 0;
constexpr int kMusicFadeStep = -5;
constexpr int kStandardTextSize = 0;  // the 24-pixel text
constexpr std::size_t kKeptStateFrom = 8;  // the format number stays
constexpr char kTitleMusic[] = "bgm00";
constexpr char kFirstScript[] = "open";
constexpr const char* kEntryPictures[kTitleEntries] = {"cg\\_MnStart.psd", "cg\\_MnLoad.psd", "cg\\_MnOmake.psd",
                                                       "cg\\_MnOption.psd", "cg\\_MnEnd.psd"};

struct Menu {
  CScript& script;
  Engine& engine;
  int hovered = kNoEntry;
  int mouseX = -1;
  int mouseY = -1;
  bool extrasShown = false;

  CDIBSprite& Entry(int n) { return engine.sprites->At(kFirstEntrySlot + n); }
};

void LoadEntry(Menu& menu, int n) {
  CDIBSprite& entry = menu.Entry(n);
  entry.Load(kEntryPictures[n]);
  entry.SetPosition(kEntryX, kEntryY);
  entry.SetAnimating(true);
  entry.SetFrame(0);
}

void DrawMenu(Menu& menu) {
  Engine& engine = menu.engine;
  ReleaseSlots(engine, kFirstMenuSlot, kLastMenuSlot);
  engine.sprites->At(kBackgroundSlot).Load("cg\\_MnBack.bmp");
  menu.extrasShown = ExtrasEnabled(engine);
  for (int n = 0; n < kTitleEntries; ++n) {
    if (n != kEntryExtras || menu.extrasShown) LoadEntry(menu, n);
  }
  menu.hovered = kNoEntry;
  menu.mouseX = menu.mouseY = -1;  // the pointer is tested again on the new entries
}

void Highlight(Menu& menu, int entry) {
  menu.hovered = entry;
  for (int n = 0; n < kTitleEntries; ++n) menu.Entry(n).SetFrame(n == entry ? 1 : 0);
}

// The debug switch that unlocks every extra can change while the menu shows (from the context
// menu): the extras entry is drawn exactly while the keys can select it.
void FollowExtrasSwitch(Menu& menu) {
  const bool shown = ExtrasEnabled(menu.engine);
  if (shown == menu.extrasShown) return;
  menu.extrasShown = shown;
  if (shown) {
    LoadEntry(menu, kEntryExtras);
  } else {
    menu.Entry(kEntryExtras).Release();
    if (menu.hovered == kEntryExtras) Highlight(menu, kNoEntry);
  }
  menu.mouseX = menu.mouseY = -1;  // the pointer is tested again on the entries
}

// A moved pointer highlights the entry under it; true when the pointer moved.
bool TrackPointer(Menu& menu) {
  const int x = menu.script.MouseX();
  const int y = menu.script.MouseY();
  if (x == menu.mouseX && y == menu.mouseY) return false;
  menu.mouseX = x;
  menu.mouseY = y;
  int pointed = kNoEntry;
  for (int n = 0; n < kTitleEntries; ++n) {
    if (menu.Entry(n).HitTest(x, y)) pointed = n;
  }
  if (pointed != menu.hovered) Highlight(menu, pointed);
  return true;
}

// A new game begins at the normal pace. Fast-forward (the move to the next choice can run back
// through the title), skip and auto mode end before the state is cleared, without the scene
// rebuild that stopping them later would do with the cleared state's missing window.
void EndFastModes(Menu& menu) {
  menu.script.SetFastForward(false);
  menu.script.SetSkipMode(false);
  menu.script.SetAutoMode(false);
  menu.engine.sprites->At(message_slots::kIndicator).Release();
}

// A new game: the state is cleared but for its format number and the global flags and engine
// bytes, and the first script is named. The exit save stays until the next one replaces it, so
// a new game started by mistake loses the player nothing.
void StartNewGame(Menu& menu) {
  EndFastModes(menu);
  GameState& state = *menu.engine.state;
  std::uint8_t kept[GameState::kFlagCount - GameState::kFirstGlobalFlag];
  std::memcpy(kept, state.flags + GameState::kFirstGlobalFlag, sizeof kept);
  auto* bytes = reinterpret_cast<unsigned char*>(&state);
  std::memset(bytes + kKeptStateFrom, 0, sizeof state - kKeptStateFrom);
  std::memcpy(state.flags + GameState::kFirstGlobalFlag, kept, sizeof kept);
  state.SetScriptName(kFirstScript);
  menu.script.Host().SetTextSize(kStandardTextSize);
}

void StartMusic(CScript& script) {
  const Engine& engine = script.GetEngine();
  RestoreSound(script, kMusicChannel, kTitleMusic, engine.settings.volume.bgmOn);
}

// What a click on the hovered entry did.
enum class Choice { kStay, kStart, kLoaded };

// The extras; a game whose extras set F1023 to 1 or 2 starts a new game with that flag kept.
Choice OpenExtras(Menu& menu) {
  if (!RunExtras(menu.script)) return Choice::kStay;
  GameState& state = *menu.engine.state;
  const std::uint8_t start = state.flags[kExtrasStartFlag];
  if (start == 1 || start == 2) {
    StartNewGame(menu);
    state.flags[kExtrasStartFlag] = start;
    return Choice::kStart;
  }
  DrawMenu(menu);
  FadeScreen(menu.script, ScreenFade::kIn);
  return Choice::kStay;
}

// The load entry offers the place the player left last time first, then the load screen.
Choice Continue(Menu& menu) {
  if (HasExitSave()) {
    const ResumeChoice choice = OfferExitSave(menu.script);
    menu.mouseX = menu.mouseY = -1;  // the pointer is tested afresh on the menu
    if (choice == ResumeChoice::kBack) return Choice::kStay;
    if (choice == ResumeChoice::kResume) {
      // A failed load is reported by LoadSlot and leaves the menu as it was.
      return LoadSlot(menu.script, kExitSlot, true) ? Choice::kLoaded : Choice::kStay;
    }
  }
  return SaveLoadScreen(menu.script, true) ? Choice::kLoaded : Choice::kStay;
}

Choice Choose(Menu& menu) {
  switch (menu.hovered) {
    case kEntryStart:
      StartNewGame(menu);
      return Choice::kStart;
    case kEntryLoad: return Continue(menu);
    case kEntryEnd:
      if (PlayerScreenHost* host = AttachedPlayerScreenHost()) host->CloseProgram();
      return Choice::kStay;
    case kEntryExtras: return OpenExtras(menu);
    case kEntryOptions:
      // The screen shows over the menu and leaves it as it was; the pointer is tested afresh.
      OptionScreen(menu.script);
      menu.mouseX = menu.mouseY = -1;
      return Choice::kStay;
    default: return Choice::kStay;
  }
}

Choice ReadInput(Menu& menu) {
  InputState& input = menu.engine.input;
  const bool extras = ExtrasEnabled(menu.engine);
  if (input.IsLatched(kInputAdvance)) {
    input.ClearInput(0, true);
    return Choose(menu);
  }
  if (input.IsLatched(kInputUp)) Highlight(menu, PreviousTitleEntry(menu.hovered, extras));
  if (input.IsLatched(kInputDown)) Highlight(menu, NextTitleEntry(menu.hovered, extras));
  input.ClearInput(0, true);
  return Choice::kStay;
}

// A test runner walking the routes starts each one from the title at once.
bool StartedByWatch(Menu& menu) {
  PlayWatch* watch = menu.engine.playWatch;
  if (watch == nullptr || !watch->StartsFromTitle()) return false;
  menu.hovered = kEntryStart;
  return true;
}

void Leave(Menu& menu) {
  Engine& engine = menu.engine;
  engine.state->flags[GameState::kBackgroundEffectFlag] = 0;
  engine.titleMenuActive = false;
  if (engine.channels != nullptr) {
    (*engine.channels)[kMusicChannel].StartFade(engine.settings.volume.bgm, kMusicFadeStep);
  }
  FadeScreen(menu.script, ScreenFade::kOut);
  ReleaseSlots(engine, 0, kLastClearedSlot);
}

}  // namespace

bool ExtrasEnabled(const Engine& engine) { return engine.state->flags[kExtrasFlag] != 0 || engine.allExtras; }

int PreviousTitleEntry(int entry, bool extrasEnabled) {
  const int previous = entry <= 0 ? kEntryEnd : entry - 1;
  return previous == kEntryExtras && !extrasEnabled ? kEntryLoad : previous;
}

int NextTitleEntry(int entry, bool extrasEnabled) {
  const int next = entry < 0 || entry >= kEntryEnd ? kEntryStart : entry + 1;
  return next == kEntryExtras && !extrasEnabled ? kEntryOptions : next;
}

bool TitleMenu(CScript& script) {
  Engine& engine = script.GetEngine();
  if (engine.sprites == nullptr) return true;
  engine.titleMenuActive = true;
  // Auto mode that played the story to its end stops at the title.
  script.SetAutoMode(false);
  ReadSystemData(engine);
  engine.state->flags[GameState::kBackgroundEffectFlag] = 0;
  Menu menu{script, engine};
  DrawMenu(menu);
  StartMusic(script);
  if (!FadeScreen(script, ScreenFade::kIn)) return false;
  Platform& platform = script.GetPlatform();
  platform.WaitingForInput();
  Choice choice = Choice::kStay;
  while (choice == Choice::kStay) {
    if (!script.Poll()) return false;
    FollowExtrasSwitch(menu);
    const bool moved = TrackPointer(menu);
    script.Present();
    const bool hadInput = moved || engine.input.Latched() != 0;
    choice = StartedByWatch(menu) ? Choose(menu) : ReadInput(menu);
    if (hadInput && choice == Choice::kStay) platform.WaitingForInput();
    // Only once the input is read: what wakes the sleep is polled at the top.
    if (choice == Choice::kStay) script.IdleFor(UINT32_MAX);
  }
  if (choice == Choice::kLoaded) {
    ReleaseSlots(engine, kFirstMenuSlot, kLastMenuSlot);
    engine.titleMenuActive = false;
    return true;
  }
  Leave(menu);
  return true;
}

}  // namespace halcyra

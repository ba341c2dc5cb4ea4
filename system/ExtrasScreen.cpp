/*
 * Holds the machinery the extras screens share: drawing the frame of background, tabs and return
 * button, cutting items from a sheet picture, hit testing, hovering, and the frame loop. A screen
 * draws with DrawFrame, LoadButton and CutItem, then hands RunLoop a pointer tracker and an input
 * reader; RunLoop returns the first choice other than kExtrasStay. mouseX_ and mouseY_ hold the
 * pointer place last seen by PointerMoved, and DrawFrame resets them. fadeInPending_ is set by
 * FadeInOnNextLoop and used up by the next RunLoop.
 */
#include "system/ExtrasScreen.h"

#include <cstdio>

#include "graphics/SpriteTable.h"
#include "platform/Platform.h"
#include "scenario/ScreenEffects.h"
#include "scenario/SoundCommands.h"
#include "script/CScript.h"
#include "script/Engine.h"
#include "script/ScreenSound.h"
#include "system/ScreenSlots.h"

namespace halcyra {
namespace {

constexpr int kMusicChannel = 0;
constexpr char kExtrasTheme[] = "bgm12";

constexpr int kTabX = 382;
constexpr int kTabY = 6;
constexpr int kTabs = 4;
constexpr int kFirstDigitSlot = 190;
constexpr int kDigits = 3;
constexpr int kSheetCells = 3;
constexpr int kDigitX[kDigits] = {435, 466, 497};
constexpr int kDigitY = 538;
constexpr char kDigitPicture[] = "cg\\_OmCgNo.psd";
constexpr char kReturnPicture[] = "cg\\_OmCgRet.psd";
constexpr const char* kTabPictures[kTabs] = {"cg\\_Om_Cg.psd", "cg\\_Om_Ks.psd", "cg\\_Om_Mu.psd", "cg\\_Om_Vo.psd"};

}  // namespace

void PlayExtrasTheme(CScript& script) {
  const std::string path = SoundPath(kExtrasTheme);
  // The theme is recorded as the music playing even when the game lacks it, as a script's is.
  CheckScreenSound(script, path, path);
  RestoreSound(script, kMusicChannel, kExtrasTheme, true);
}

// Integer division truncates, so 7 of 9 unlocked gives 700 / 9 = 77, and the result reaches 100
// only when every item is unlocked.
int CompletionPercent(int unlocked, int total) { return total <= 0 ? 0 : unlocked * 100 / total; }

ExtrasScreen::ExtrasScreen(CScript& script, const ExtrasTables& tables)
    : script_(script), engine_(script.GetEngine()), tables_(tables) {}

CDIBSprite& ExtrasScreen::Sprite(int slot) { return engine_.sprites->At(slot); }

bool ExtrasScreen::Unlocked(int flag) const {
  // The range check comes before the debug switch, so a flag out of range stays locked even with
  // allExtras.
  if (flag < 0 || flag >= GameState::kFlagCount) return false;
  return engine_.state->flags[flag] != 0 || engine_.allExtras;
}

void ExtrasScreen::ReleaseSlots(int first, int last) { halcyra::ReleaseSlots(engine_, first, last); }

void ExtrasScreen::LoadButton(int slot, std::string_view picture, int x, int y) {
  CDIBSprite& button = Sprite(slot);
  if (!button.Load(picture)) return;
  button.SetPosition(x, y);
  button.SetAnimating(true);
  button.SetFrame(0);
}

void ExtrasScreen::DrawFrame(std::string_view background, int screen, int returnX, int returnY) {
  // Releasing all of 130..229 first clears whatever the previous screen left in its own slots.
  ReleaseSlots(kFirstOwnSlot, kLastOwnSlot);
  Sprite(kBackgroundSlot).Load(background);
  for (int tab = 0; tab < kTabs; ++tab) {
    LoadButton(kFirstTabSlot + tab, kTabPictures[tab], kTabX, kTabY);
    // Screens count from 1 and tabs from 0, so the gallery (1) is tab 0; LoadButton has just put
    // the tab on cell 0, and this moves the current one to kCurrentCell.
    if (tab + 1 == screen) Sprite(kFirstTabSlot + tab).SetFrame(kCurrentCell);
  }
  LoadButton(kReturnSlot, kReturnPicture, returnX, returnY);
  mouseX_ = mouseY_ = -1;  // the new buttons are tested under the pointer again
}

void ExtrasScreen::DrawCompletion(int percent) {
  char digits[8];
  // "%3d" right-aligns: 7 becomes "  7" and only its third slot gets a digit, while 100 fills all
  // three.
  std::snprintf(digits, sizeof digits, "%3d", percent);
  for (int n = 0; n < kDigits; ++n) {
    CDIBSprite& digit = Sprite(kFirstDigitSlot + n);
    // Released first, so a digit no longer needed (100 dropping to 42) does not linger.
    digit.Release();
    if (digits[n] < '0' || digits[n] > '9') continue;
    LoadButton(kFirstDigitSlot + n, kDigitPicture, kDigitX[n], kDigitY);
    // digit still names the slot LoadButton just filled; the cell number is the digit's value,
    // 0..9.
    digit.SetFrame(digits[n] - '0');
  }
}

bool ExtrasScreen::CutItem(int slot, CDIBSprite& sheet, int x, int y, int width, int height, bool unlocked) {
  CDIBSprite& item = Sprite(slot);
  if (sheet.GetSurface() == nullptr || !item.CreateBox(width, height, kSheetCells, false, false)) return false;
  // The same rectangle is taken from each of the three cells, so the item sits exactly where it
  // lies on the sheet and can switch between its locked, unlocked and highlighted looks.
  for (int cell = 0; cell < kSheetCells; ++cell) item.CopyFromSurface(*sheet.GetSurface(), x, y, cell, cell, width, height);
  item.SetAlpha(true);
  item.SetPosition(x, y);
  item.SetAnimating(true);
  item.SetFrame(unlocked ? kUnlockedCell : kLockedCell);
  return true;
}

int ExtrasScreen::SlotUnderPointer(int first, int last) {
  const int x = script_.MouseX();
  const int y = script_.MouseY();
  // Scanning downward means the highest-numbered slot wins where buttons overlap.
  for (int slot = last; slot >= first; --slot) {
    if (Sprite(slot).HitTest(x, y)) return slot;
  }
  return -1;
}

bool ExtrasScreen::NextFrame() {
  if (!script_.Poll()) return false;
  script_.Present();
  return true;
}

bool ExtrasScreen::FadeOut() { return FadeScreen(script_, ScreenFade::kOut); }

bool ExtrasScreen::FadeIn() { return FadeScreen(script_, ScreenFade::kIn); }

bool ExtrasScreen::PointerMoved() {
  const int x = script_.MouseX();
  const int y = script_.MouseY();
  if (x == mouseX_ && y == mouseY_) return false;
  mouseX_ = x;
  mouseY_ = y;
  return true;
}

void ExtrasScreen::InputDone() { script_.GetPlatform().WaitingForInput(); }

int ExtrasScreen::CommonChoice(int current) {
  InputState& input = engine_.input;
  // Cancel is checked before the Tab keys and the click, so it wins when several are latched
  // together.
  if (input.IsLatched(kInputCancel)) {
    input.ClearInput(0, true);
    return kExtrasCancel;
  }
  // Tab and Shift+Tab go round the tabs, as a tabbed page of any program does.
  if (input.IsLatched(kInputTabKey | kInputBackTabKey)) {
    // A step of kTabs - 1 is one step back modulo 4: from tab 1, (0 + 3) % 4 + 1 = 4; forward from
    // 4, (3 + 1) % 4 + 1 = 1.
    const int step = input.IsLatched(kInputTabKey) ? 1 : kTabs - 1;
    input.ClearInput(0, true);
    return (current - 1 + step) % kTabs + 1;
  }
  if (!input.IsLatched(kInputAdvance)) return kExtrasStay;
  const int slot = SlotUnderPointer(kFirstTabSlot, kReturnSlot);
  if (slot == kReturnSlot) {
    input.ClearInput(0, true);
    return kExtrasReturn;
  }
  const int screen = slot - kFirstTabSlot + 1;
  // A miss (-1), slot 135 (screen 5) or the current tab gives kExtrasStay without clearing the
  // click, so the caller can still use it.
  if (slot < kFirstTabSlot || screen > kTabs || screen == current) return kExtrasStay;
  input.ClearInput(0, true);
  return screen;
}

void ExtrasScreen::HighlightButtons(int first, int last, int hovered) {
  for (int slot = first; slot <= last; ++slot) {
    CDIBSprite& button = Sprite(slot);
    // Skipping the current tab keeps it on cell 2 whatever the pointer does.
    if (button.GetSurface() == nullptr || button.GetFrame() == kCurrentCell) continue;
    button.SetFrame(slot == hovered ? 1 : 0);
  }
}

bool ExtrasScreen::TrackPointer(int& hovered, int firstItem, int lastItem,
                                const std::function<bool(int slot)>& selectable) {
  // Nothing changes while the pointer is still; a move returns true even when the hovered slot
  // stays the same.
  if (!PointerMoved()) return false;
  const int slot = SlotUnderPointer(kFirstTabSlot, lastItem);
  if (slot == hovered) return true;
  hovered = slot;
  HighlightButtons(kFirstTabSlot, firstItem - 1, slot);
  for (int item = firstItem; item <= lastItem; ++item) {
    // Items selectable refuses keep their cell, so a locked item never lights up.
    if (selectable(item)) Sprite(item).SetFrame(item == slot ? kHighlightedCell : kUnlockedCell);
  }
  return true;
}

int ExtrasScreen::RunLoop(const std::function<bool()>& trackPointer, const std::function<int()>& readInput) {
  InputState& input = engine_.input;
  if (fadeInPending_) {
    fadeInPending_ = false;
    if (!FadeIn()) return kExtrasClosing;
  }
  // Clearing after the fade drops the click that may have cut the fade short.
  input.ClearInput(0, true);
  InputDone();
  for (;;) {
    const bool moved = trackPointer();
    if (!NextFrame()) return kExtrasClosing;
    // Taken before readInput, which may clear the latched input.
    const bool hadInput = moved || input.Latched() != 0;
    const int choice = readInput();
    if (choice != kExtrasStay) return choice;
    // The platform hears that the screen waits only after a frame that had movement or input.
    if (hadInput) InputDone();
  }
}

}  // namespace halcyra

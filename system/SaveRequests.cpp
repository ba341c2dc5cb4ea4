/*
 * Carries out the player's pending save requests from engine.requests, one call per frame, and
 * keeps the save items of both menus (the mn* and cm* fields) in step. Loading turns the items off
 * through UpdateMenuState(false), and a quick save turns them on. Each flag is cleared before its
 * action runs, so a failed load is not tried again on the next frame. Quick save and quick load
 * both test the no-save flag first.
 */
#include "system/SaveRequests.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/files/FileSystem.h"
#include "scenario/GuideVoices.h"
#include "script/CScript.h"
#include "script/Engine.h"
#include "script/SaveMenu.h"
#include "system/SaveData.h"
#include "system/SaveTexts.h"

namespace halcyra {
namespace {

constexpr int kNoticeSlot = 297;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr int kNoticeCharacterWidth = 24;
constexpr int kNoticeY = 4;
constexpr std::uint32_t kNoticeShownFor = 1000;  // ms

// Any nonzero value of the flag refuses quick save and quick load.
bool SavingRefused(const Engine& engine) { return engine.state->flags[GameState::kNoSaveFlag] != 0; }

// The caption with the slot file's date, and whether the file exists.
bool DateCaption(int slot, std::string_view caption, std::string& result) {
  LocalTime time;
  // A missing file returns before result is assigned, so the menu item keeps its previous caption.
  if (!FileWriteTime(HostPath(SlotFileName(slot)), time)) return false;
  result = DatedCaption(caption, time);
  return true;
}

// The notice stands in its own slot (the corner display has 299) for a second while play goes on.
void ShowQuickSaveNotice(CScript& script) {
  Engine& engine = script.GetEngine();
  if (engine.sprites == nullptr) return;
  CDIBSprite& notice = engine.sprites->At(kNoticeSlot);
  const std::string_view text = Tr(save_texts::kQuickSaved);
  notice.SetText(text, engine.fonts[0], kWhite, kNoticeCharacterWidth, true);
  // This right-aligns the text at x 800 when each two bytes take 24 pixels: a 20-byte text starts
  // at 800 - 10 * 24 = 560.
  notice.SetPosition(800 - static_cast<int>(text.size() / 2) * kNoticeCharacterWidth, kNoticeY);
  engine.noticeSlot = kNoticeSlot;
  // The deadline is kept at least 1, so a tick sum that wraps to 0 still gives a nonzero deadline.
  engine.noticeUntil = std::max<std::uint32_t>(1, script.GetPlatform().Ticks() + kNoticeShownFor);
  script.Present();
}

int PreviousChoice(CScript& script) {
  // A failed load gives kRequestNone and leaves the menu items as they were.
  if (!LoadSlot(script, kChoiceSlot, false)) return kRequestNone;
  UpdateMenuState(script, false);
  return kRequestPositionChanged;
}

int QuickLoad(CScript& script) {
  // The || short-circuits, so while saving is refused no load is even tried.
  if (SavingRefused(script.GetEngine()) || !LoadSlot(script, kQuickSlot, true)) return kRequestNone;
  PlayGuideVoice(script, kQuickLoadGuide);
  UpdateMenuState(script, false);
  return kRequestPositionChanged;
}

}  // namespace

std::string DatedCaption(std::string_view caption, const LocalTime& time) {
  char date[48];
  std::snprintf(date, sizeof date, " %04d/%02d/%02d %02d:%02d", time.year, time.month, time.day,
                time.hour, time.minute);
  return std::string(caption) + date;
}

int ProcessRequests(CScript& script) {
  Engine& engine = script.GetEngine();
  PlayRequests& requests = engine.requests;
  // Fast-forward is checked before every flag and clears none of them, so a pending request waits
  // until fast-forward ends.
  if (script.IsFastForward()) {
    UpdateMenuState(script, false);
    return kRequestAdvance;
  }
  if (requests.previousChoice) {
    requests.previousChoice = false;
    return PreviousChoice(script);
  }
  if (requests.quickLoad) {
    requests.quickLoad = false;
    return QuickLoad(script);
  }
  if (requests.reloadScript) {
    // A failed reload does not return; the same call goes on to the quick-save check.
    requests.reloadScript = false;
    if (script.ReloadScript()) return kRequestPositionChanged;
  }
  if (requests.quickSave) {
    requests.quickSave = false;
    if (!SavingRefused(engine)) QuickSave(script);
  }
  return kRequestNone;
}

void QuickSave(CScript& script) {
  SaveSlot(script, kQuickSlot);
  PlayGuideVoice(script, kQuickSaveGuide);
  ShowQuickSaveNotice(script);
  UpdateMenuState(script, true);
}

void UpdateMenuState(CScript& script, bool on) {
  SaveMenuItems& menu = script.GetEngine().saveMenu;
  // Only scenario mode ties Prev and QLoad to whether "Save900.dat" and "Save800.dat" exist.
  if (on && script.IsScenarioMode()) {
    menu.mnNext = menu.cmNext = true;
    menu.mnPrev = menu.cmPrev =
        DateCaption(kChoiceSlot, Tr(save_menu_texts::kPrevious), menu.prevCaption);
    menu.mnQLoad = menu.cmQLoad =
        DateCaption(kQuickSlot, Tr(save_menu_texts::kQuickLoad), menu.quickLoadCaption);
    menu.mnQSave = true;
  } else {
    menu.mnNext = menu.mnPrev = menu.mnQLoad = menu.mnQSave = on;
    menu.cmNext = menu.cmPrev = menu.cmQLoad = on;
  }
  // This is set in both branches, so the popup's QSave always follows on.
  menu.cmQSave = on;
}

}  // namespace halcyra

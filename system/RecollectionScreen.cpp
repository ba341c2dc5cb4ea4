/*
 * Shows the extras' recollection list, one page at a time, cut from the page's sheet picture, with
 * only unlocked entries selectable. List holds the page being shown, the page count and the
 * hovered slot. DrawList repaints the whole page, and TurnPage and the return from a replay both
 * call it. RecollectionScreen counts the pages, draws the first one and hands the screen's loop a
 * pointer tracker that lights only unlocked entries, plus ReadInput. ReadInput runs a chosen entry
 * through RunRecollection, then repaints and fades back in.
 */
#include "system/RecollectionScreen.h"

#include <string>

#include "graphics/SpriteTable.h"
#include "script/CScript.h"
#include "script/Engine.h"
#include "system/ExtrasScreen.h"
#include "system/RecallScript.h"

namespace halcyra {
namespace {

// Slot s on page p maps to table entry p × kPerPage + s − 150, so slot 152 on page 1 is entry
// kPerPage + 2.
constexpr int kFirstEntrySlot = 150;
constexpr int kLastEntrySlot = 165;
// The sheet is loaded only while the page's items are cut from it, then released.
constexpr int kSheetSlot = 229;
constexpr int kReturnX = 649;
constexpr int kReturnY = 529;
constexpr int kPerPage = ExtrasTables::kRecollectionsPerPage;

struct List {
  ExtrasScreen& screen;
  int page = 0;
  int pages = 1;
  int hovered = -1;
};

const ExtrasTables::Recollection& EntryAt(const List& list, int slot) {
  return list.screen.Tables().RecollectionAt(list.page * kPerPage + slot - kFirstEntrySlot);
}

// The range is tested first, so a slot of −1 (no item under the pointer) never indexes the table.
bool EntryUnlocked(const List& list, int slot) {
  return slot >= kFirstEntrySlot && slot <= kLastEntrySlot && list.screen.Unlocked(EntryAt(list, slot).flag);
}

// The pages up to the last one holding an entry (one at least).
int CountPages(const ExtrasTables& tables) {
  int pages = 1;
  for (int entry = 0; entry < ExtrasTables::kRecollections; ++entry) {
    // Pages stop at the last entry with a flag, not at the table's end; with no flagged entry the
    // count stays 1.
    if (tables.RecollectionAt(entry).flag != ExtrasTables::kNoFlag) pages = entry / kPerPage + 1;
  }
  return pages;
}

int Completion(const ExtrasScreen& screen) {
  int unlocked = 0;
  int total = 0;
  for (int entry = 0; entry < ExtrasTables::kRecollections; ++entry) {
    const int flag = screen.Tables().RecollectionAt(entry).flag;
    if (flag == ExtrasTables::kNoFlag) continue;
    ++total;
    if (screen.Unlocked(flag)) ++unlocked;
  }
  return CompletionPercent(unlocked, total);
}

void DrawList(List& list) {
  ExtrasScreen& screen = list.screen;
  screen.DrawFrame("cg\\_OmKsBack.bmp", kExtrasRecollection, kReturnX, kReturnY);
  CDIBSprite& sheet = screen.Sprite(kSheetSlot);
  sheet.Load("cg\\_OmKs" + std::to_string(list.page + 1) + ".psd");
  for (int slot = kFirstEntrySlot; slot <= kLastEntrySlot; ++slot) {
    const ExtrasTables::Recollection& entry = EntryAt(list, slot);
    if (entry.flag == ExtrasTables::kNoFlag) continue;
    screen.CutItem(slot, sheet, entry.x, entry.y, entry.width, entry.height, screen.Unlocked(entry.flag));
  }
  sheet.Release();
  screen.DrawCompletion(Completion(screen));
  // Every item was just cut again, so no slot counts as lit any more.
  list.hovered = -1;
}

void TurnPage(List& list, int step) {
  // Adding pages keeps the sum non-negative: page 0, step −1, 3 pages gives (0 − 1 + 3) % 3 = 2,
  // the last page.
  list.page = (list.page + step + list.pages) % list.pages;
  DrawList(list);
}

int ReadInput(List& list) {
  ExtrasScreen& screen = list.screen;
  InputState& input = screen.GetEngine().input;
  const int common = screen.CommonChoice(kExtrasRecollection);
  if (common != kExtrasStay) return common;
  // Down goes forward, as it does in the backlog and in any document.
  if (input.IsLatched(kInputWheelDown | kInputPageDownKey)) TurnPage(list, 1);
  if (input.IsLatched(kInputWheelUp | kInputPageUpKey)) TurnPage(list, -1);
  if (input.IsLatched(kInputAdvance)) {
    // The click is cleared before the replay starts, so it does not also advance the replay's
    // first line.
    input.ClearInput(0, true);
    const int slot = screen.SlotUnderPointer(kFirstEntrySlot, kLastEntrySlot);
    if (EntryUnlocked(list, slot)) {
      const ExtrasTables::Recollection entry = EntryAt(list, slot);
      RunRecollection(screen.Script(), entry.script, entry.value, false);
      if (screen.Script().IsClosing()) return kExtrasClosing;
      DrawList(list);
      // A failed fade-in is taken as the program closing.
      if (!screen.FadeIn()) return kExtrasClosing;
    }
  }
  input.ClearInput(0, true);
  return kExtrasStay;
}

}  // namespace

int RecollectionScreen(ExtrasScreen& screen) {
  List list{screen};
  list.pages = CountPages(screen.Tables());
  DrawList(list);
  return screen.RunLoop(
      [&] {
        return screen.TrackPointer(list.hovered, kFirstEntrySlot, kLastEntrySlot,
                                   [&](int slot) { return EntryUnlocked(list, slot); });
      },
      [&] { return ReadInput(list); });
}

}  // namespace halcyra

/*
 * Runs the extras' picture gallery. DrawPage builds one page from the Gallery state: group
 * thumbnails, counters, page tabs and the hidden scroll arrows. GalleryScreen then hands
 * ExtrasScreen::RunLoop a pointer tracker and ReadInput to call each frame. ReadInput either turns
 * pages through ShowPage or opens a group with ViewGroup, which hides everything above slot 0,
 * shows the group's unlocked pictures one by one through ViewPicture, then restores the page.
 * Gallery.page selects which groups the 16 position slots show, and hovered is reset whenever
 * those slots are redrawn.
 */
#include "system/GalleryScreen.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/SpriteTable.h"
#include "script/CScript.h"
#include "script/Engine.h"
#include "system/ExtrasScreen.h"
#include "system/ScreenSlots.h"

namespace halcyra {
namespace {

// ReadInput turns a tab slot back into its page by subtracting this, so tab 143 is page index 3.
constexpr int kFirstPageTabSlot = 140;
constexpr int kLastPageTabSlot = 145;
constexpr int kFirstGroupSlot = 150;
constexpr int kLastGroupSlot = 165;
constexpr int kFirstCounterSlot = 170;
constexpr int kFirstArrowSlot = 200;
// The sheet holds this slot only while DrawPage cuts the thumbnails from it; it is released before
// the page is shown.
constexpr int kSheetSlot = 229;
// ViewGroup hides slots 1 up to kLastOwnSlot, so only this slot stays shown while a picture is
// viewed.
constexpr int kViewSlot = 0;
constexpr int kPageTabX = 389;
constexpr int kPageTabY = 77;
constexpr int kReturnX = 649;
constexpr int kReturnY = 529;
constexpr int kGroupWidth = 120;
constexpr int kGroupHeight = 90;
constexpr int kGroupLeft = 250;
constexpr int kGroupTop = 120;
constexpr int kGroupStepX = 130;
constexpr int kGroupStepY = 100;
constexpr int kGroupsPerRow = 4;
constexpr int kCounterCharacterWidth = 12;
constexpr std::uint32_t kCounterColour = 0xFFFFFF;
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
// ScrollPosition moves a large picture this many pixels a frame while the pointer is within
// kScrollEdge pixels of a screen side.
constexpr int kScrollStep = 8;
constexpr int kScrollEdge = 100;
constexpr int kArrowMargin = 8;
constexpr int kArrowInterval = 2;
enum Arrow : int { kArrowUp = 0, kArrowDown = 1, kArrowLeft = 2, kArrowRight = 3, kArrows = 4 };
constexpr const char* kArrowPictures[kArrows] = {"cg\\_OmCg_Up.psd", "cg\\_OmCg_Down.psd", "cg\\_OmCg_Left.psd",
                                                 "cg\\_OmCg_Right.psd"};

// The state every helper below shares. page is the page shown, counted from 0. hovered is the slot
// last reported under the pointer, set back to -1 after any redraw.
struct Gallery {
  ExtrasScreen& screen;
  int page = 0;
  int hovered = -1;  // the slot under the pointer
};

// The group index behind a position on the current page: with 16 groups a page, position 3 on page
// 2 is group 35.
int GroupOf(const Gallery& gallery, int position) {
  return gallery.page * ExtrasTables::kGroupsPerPage + position;
}

// Four thumbnails a row: position 5 is column 1, row 1, at x 250 + 130 = 380 and y 120 + 100 =
// 220.
int GroupX(int position) { return kGroupLeft + (position % kGroupsPerRow) * kGroupStepX; }
int GroupY(int position) { return kGroupTop + (position / kGroupsPerRow) * kGroupStepY; }

int UnlockedPictures(const ExtrasScreen& screen, int group) {
  const auto& pictures = screen.Tables().Group(group);
  return static_cast<int>(std::count_if(pictures.begin(), pictures.end(),
                                        [&](const ExtrasTables::Picture& p) { return screen.Unlocked(p.flag); }));
}

// Sums unlocked and total pictures over every gallery group, not only the current page, and leaves
// the rounding to CompletionPercent.
int GalleryCompletion(const ExtrasScreen& screen) {
  int unlocked = 0;
  int total = 0;
  for (int group = 0; group < ExtrasTables::kGalleryGroups; ++group) {
    unlocked += UnlockedPictures(screen, group);
    total += static_cast<int>(screen.Tables().Group(group).size());
  }
  return CompletionPercent(unlocked, total);
}

// The group's thumbnail: its three cells cut from the sheet at the group's place.
void DrawGroup(Gallery& gallery, CDIBSprite& sheet, int position) {
  ExtrasScreen& screen = gallery.screen;
  const int group = GroupOf(gallery, position);
  const int total = static_cast<int>(screen.Tables().Group(group).size());
  // An empty group leaves its slots alone, so the sheet is never cut on a page that DrawPage
  // loaded no sheet for.
  if (total == 0) return;
  const int unlocked = UnlockedPictures(screen, group);
  const int x = GroupX(position);
  const int y = GroupY(position);
  // The thumbnail is cut from the sheet at the same x and y it is drawn at; the flag passed is
  // whether at least one picture is unlocked.
  screen.CutItem(kFirstGroupSlot + position, sheet, x, y, kGroupWidth, kGroupHeight, unlocked > 0);
  const Engine& engine = screen.GetEngine();
  // Debug mode or the all-extras switch forces the fraction form even for a complete group, as
  // "5/5".
  const bool alwaysFraction = engine.debugMode || engine.allExtras;
  CDIBSprite& counter = screen.Sprite(kFirstCounterSlot + position);
  counter.SetText(GroupCounterText(unlocked, total, alwaysFraction), engine.fonts[0], kCounterColour,
                  kCounterCharacterWidth, true);
  counter.SetPosition(x, y);
}

// Each arrow is centred along its own screen edge, kArrowMargin pixels in: a 40-pixel-wide up
// arrow stands at x (800 - 40) / 2 = 380, y 8. A picture that fails to load leaves its slot
// untouched, and every arrow starts hidden until ShowArrows.
void LoadArrows(ExtrasScreen& screen) {
  for (int arrow = 0; arrow < kArrows; ++arrow) {
    CDIBSprite& sprite = screen.Sprite(kFirstArrowSlot + arrow);
    if (!sprite.Load(kArrowPictures[arrow])) continue;
    sprite.SetInterval(kArrowInterval);
    const int width = sprite.GetWidth();
    const int height = sprite.GetHeight();
    const int x[kArrows] = {(kScreenWidth - width) / 2, (kScreenWidth - width) / 2, kArrowMargin,
                            kScreenWidth - width - kArrowMargin};
    const int y[kArrows] = {kArrowMargin, kScreenHeight - height - kArrowMargin, (kScreenHeight - height) / 2,
                            (kScreenHeight - height) / 2};
    sprite.SetPosition(x[arrow], y[arrow]);
    sprite.Show(false);
  }
}

bool PageHasGroups(const Gallery& gallery) {
  for (int position = 0; position < ExtrasTables::kGroupsPerPage; ++position) {
    if (!gallery.screen.Tables().Group(GroupOf(gallery, position)).empty()) return true;
  }
  return false;
}

void DrawPage(Gallery& gallery) {
  ExtrasScreen& screen = gallery.screen;
  screen.DrawFrame("cg\\_OmCgBack.bmp", kExtrasGallery, kReturnX, kReturnY);
  // A page without groups needs no sheet: a game supplies sheets only for the pages it fills.
  CDIBSprite& sheet = screen.Sprite(kSheetSlot);
  // Sheets are numbered from 1, so page index 0 loads cg\\_OmCg1.psd.
  if (PageHasGroups(gallery)) sheet.Load("cg\\_OmCg" + std::to_string(gallery.page + 1) + ".psd");
  for (int position = 0; position < ExtrasTables::kGroupsPerPage; ++position) DrawGroup(gallery, sheet, position);
  // Every thumbnail is cut by now, so the sheet slot is freed before the page is shown.
  sheet.Release();
  screen.DrawCompletion(GalleryCompletion(screen));
  // Every tab is loaded at the same point on each redraw; only the current page's tab is switched
  // to the current cell.
  for (int page = 0; page < ExtrasTables::kGalleryPages; ++page) {
    screen.LoadButton(kFirstPageTabSlot + page, "cg\\_OmCgP" + std::to_string(page + 1) + ".psd", kPageTabX, kPageTabY);
    if (page == gallery.page) screen.Sprite(kFirstPageTabSlot + page).SetFrame(ExtrasScreen::kCurrentCell);
  }
  LoadArrows(screen);
  // The slots were reloaded, so no slot counts as hovered until the pointer is tracked again.
  gallery.hovered = -1;
}

// A page tab slot or -1 from SlotUnderPointer gives false, as does a group with nothing unlocked.
bool GroupUnlocked(Gallery& gallery, int slot) {
  return slot >= kFirstGroupSlot && slot <= kLastGroupSlot &&
         UnlockedPictures(gallery.screen, GroupOf(gallery, slot - kFirstGroupSlot)) > 0;
}

// The group's unlocked pictures as game paths: the BMP when there is one, else the PSD.
std::vector<std::string> UnlockedPaths(ExtrasScreen& screen, int group) {
  std::vector<std::string> paths;
  for (const ExtrasTables::Picture& picture : screen.Tables().Group(group)) {
    if (!screen.Unlocked(picture.flag)) continue;
    const std::string bmp = "cg\\" + picture.name + ".bmp";
    // CheckFile decides for the BMP; the PSD path gets no check of its own, and ViewGroup skips it
    // if LoadViewed cannot read it.
    paths.push_back(screen.Script().CheckFile(bmp, true) ? bmp : "cg\\" + picture.name + ".psd");
  }
  return paths;
}

// An arrow shows while the picture reaches past that screen side. A 1200-pixel-wide picture at x
// -400 shows the left arrow but not the right one, since -400 + 1200 = 800 is not past 800.
void ShowArrows(ExtrasScreen& screen, const CDIBSprite& picture) {
  const int x = picture.GetX();
  const int y = picture.GetY();
  screen.Sprite(kFirstArrowSlot + kArrowUp).Show(y < 0);
  screen.Sprite(kFirstArrowSlot + kArrowDown).Show(y + picture.GetHeight() > kScreenHeight);
  screen.Sprite(kFirstArrowSlot + kArrowLeft).Show(x < 0);
  screen.Sprite(kFirstArrowSlot + kArrowRight).Show(x + picture.GetWidth() > kScreenWidth);
}

// Puts a picture into the viewer at the screen's top left; false when it cannot be read.
bool LoadViewed(ExtrasScreen& screen, const std::string& path) {
  CDIBSprite& picture = screen.Sprite(kViewSlot);
  if (!picture.Load(path)) return false;
  // Every picture starts at the top left, whatever scroll the previous one ended at.
  picture.SetPosition(0, 0);
  return true;
}

// The viewed picture until a click (true: the next one) or the cancel input or the program's end.
bool ViewPicture(ExtrasScreen& screen) {
  CDIBSprite& picture = screen.Sprite(kViewSlot);
  InputState& input = screen.GetEngine().input;
  // The click that opened the viewer is dropped before the first frame, so it cannot advance past
  // the first picture at once.
  input.ClearInput(0, true);
  screen.InputDone();
  for (;;) {
    CScript& script = screen.Script();
    const int x = ScrollPosition(picture.GetX(), script.MouseX(), picture.GetWidth(), kScreenWidth, kScrollEdge);
    const int y = ScrollPosition(picture.GetY(), script.MouseY(), picture.GetHeight(), kScreenHeight, kScrollEdge);
    picture.SetPosition(x, y);
    ShowArrows(screen, picture);
    // NextFrame returning false ends the viewer with false, the same result as cancel, so
    // ViewGroup stops the group.
    if (!screen.NextFrame()) return false;
    const bool next = input.IsLatched(kInputAdvance);
    const bool cancel = input.IsLatched(kInputCancel);
    // Read before ClearInput below empties the latched state.
    const bool hadInput = screen.PointerMoved() || input.Latched() != 0;
    input.ClearInput(0, true);
    // Advance wins when both are latched in one frame: the result is true and the next picture
    // follows.
    if (next || cancel) return next;
    if (hadInput) screen.InputDone();
  }
}

// The gallery fades out to the group's first picture and back in after its last one; the
// pictures in between follow each other at a click.
void ViewGroup(Gallery& gallery, int group) {
  ExtrasScreen& screen = gallery.screen;
  Engine& engine = screen.GetEngine();
  if (!screen.FadeOut()) return;
  // Everything under the picture goes: the extras' own slots, and what the game left shown
  // below them (a story's message window and icons), which the extras' background covered.
  std::vector<bool> shown;
  // Saves each slot's shown flag in shown for RestoreSlots.
  HideSlots(engine, kViewSlot + 1, ExtrasScreen::kLastOwnSlot, shown);
  bool fadedIn = false;
  // The fade in waits for the first picture that loads, so a group whose pictures all fail never
  // fades in and skips the second fade out.
  for (const std::string& path : UnlockedPaths(screen, group)) {
    if (!LoadViewed(screen, path)) continue;
    if (!fadedIn && !screen.FadeIn()) return;
    fadedIn = true;
    // A false result, from cancel or the program's end, stops the remaining pictures.
    if (!ViewPicture(screen)) break;
  }
  if (fadedIn && !screen.FadeOut()) return;
  screen.Sprite(kViewSlot).Release();
  RestoreSlots(engine, kViewSlot + 1, shown);
  // Arrows shown for the last picture would otherwise stay over the restored page.
  for (int arrow = 0; arrow < kArrows; ++arrow) screen.Sprite(kFirstArrowSlot + arrow).Show(false);
  gallery.hovered = -1;
  screen.FadeIn();
}

void ShowPage(Gallery& gallery, int page) {
  // Wraps both ways: with six pages, -1 becomes 5 and 6 becomes 0. Callers pass only page ± 1 or a
  // tab index, which this keeps in range.
  gallery.page = (page + ExtrasTables::kGalleryPages) % ExtrasTables::kGalleryPages;
  DrawPage(gallery);
}

int ReadInput(Gallery& gallery) {
  ExtrasScreen& screen = gallery.screen;
  InputState& input = screen.GetEngine().input;
  // Any choice but kExtrasStay from the shared extras handling is returned at once, before the
  // gallery's own input.
  const int common = screen.CommonChoice(kExtrasGallery);
  if (common != kExtrasStay) return common;
  // Down goes forward, as it does in the backlog and in any document.
  if (input.IsLatched(kInputWheelDown | kInputPageDownKey)) ShowPage(gallery, gallery.page + 1);
  if (input.IsLatched(kInputWheelUp | kInputPageUpKey)) ShowPage(gallery, gallery.page - 1);
  if (input.IsLatched(kInputAdvance)) {
    // The click is consumed before anything it opens runs.
    input.ClearInput(0, true);
    // One search covers both tabs 140..145 and groups 150..165.
    const int slot = screen.SlotUnderPointer(kFirstPageTabSlot, kLastGroupSlot);
    if (slot >= kFirstPageTabSlot && slot <= kLastPageTabSlot) {
      ShowPage(gallery, slot - kFirstPageTabSlot);
    } else if (GroupUnlocked(gallery, slot)) {
      ViewGroup(gallery, GroupOf(gallery, slot - kFirstGroupSlot));
    }
  }
  // Everything still latched, used or not, is dropped so nothing carries into the next frame.
  input.ClearInput(0, true);
  return kExtrasStay;
}

}  // namespace

// (3, 5, false) gives "3/5", (5, 5, false) gives "5" and (5, 5, true) gives "5/5".
std::string GroupCounterText(int unlocked, int total, bool alwaysFraction) {
  if (unlocked == total && !alwaysFraction) return std::to_string(total);
  return std::to_string(unlocked) + "/" + std::to_string(total);
}

int ScrollPosition(int position, int pointer, int length, int screen, int edge) {
  // With length 1200 on an 800 screen, position is kept between -400 and 0. A pointer at 750 with
  // edge 100 lies past 700 and moves the picture 8 pixels left.
  if (length <= screen) return 0;
  if (pointer > screen - edge) position -= kScrollStep;
  if (pointer < edge) position += kScrollStep;
  return std::clamp(position, screen - length, 0);
}

int GalleryScreen(ExtrasScreen& screen) {
  Gallery gallery{screen};
  // The first page is drawn before the loop; TrackPointer gets GroupUnlocked as its test for slots
  // 150..165.
  DrawPage(gallery);
  return screen.RunLoop(
      [&] {
        return screen.TrackPointer(gallery.hovered, kFirstGroupSlot, kLastGroupSlot,
                                   [&](int slot) { return GroupUnlocked(gallery, slot); });
      },
      [&] { return ReadInput(gallery); });
}

}  // namespace halcyra

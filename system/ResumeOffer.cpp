/*
 * Shows a modal panel over the title that offers to resume from the exit save or to go on to the
 * load screen. Draw builds every sprite once and highlights the resume row. OfferExitSave then
 * loops: Poll, TrackPointer moves the highlight to the row under a moved pointer, Present, and
 * ReadInput consumes that frame's latched keys. The Offer value holds the highlighted row and the
 * last pointer position, and Highlight, TrackPointer and ReadInput all share it. The loop ends on
 * a choice or when Poll fails, and every slot from 230 to 237 is released afterwards.
 */
#include "system/ResumeOffer.h"

#include <cstdint>

#include "platform/Platform.h"
#include "platform/text/EngineLanguage.h"
#include "resource/CFile.h"
#include "script/CScript.h"
#include "script/Engine.h"
#include "system/SaveData.h"
#include "system/SaveRecordFile.h"
#include "system/SaveThumbnails.h"
#include "system/ScreenSlots.h"

namespace halcyra {
namespace {

constexpr int kVeilSlot = 230;
constexpr int kPanelSlot = 231;
// The highlight of row r is slot 232 + r, so the resume row uses 232 and the load screen's row
// uses 233.
constexpr int kFirstHighlightSlot = 232;  // one a row, under the row's pictures
constexpr int kThumbnailSlot = 234;
constexpr int kHeadingSlot = 235;
constexpr int kDateSlot = 236;
constexpr int kLoadScreenSlot = 237;
constexpr int kVeilOpacity = 150;
constexpr int kPanelOpacity = 255;
constexpr int kHighlightOpacity = 150;
constexpr std::uint32_t kPanelColour = 0xFF1C2734;
constexpr std::uint32_t kHighlightColour = 0xFF5A7896;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kDateColour = 0xD8D8D8;
constexpr int kCharacterWidth = 24;
constexpr int kMargin = 10;
constexpr int kThumbnailWidth = 120;
// 170 + 10 + 120 + 20 = 320, which puts the text to the right of the thumbnail's column.
constexpr int kTextX = kResumeRowRect.x + kMargin + kThumbnailWidth + 20;

constexpr CatalogueKey kHeading{
    "\x91\x4f\x89\xf1\x82\xcc\x91\xb1\x82\xab\x82\xa9\x82\xe7"};  // 前回の続きから
constexpr CatalogueKey kLoadScreenText{
    "\x83\x8d\x81\x5b\x83\x68\x89\xe6\x96\xca\x82\xd6"};  // ロード画面へ

// The row is the highlighted row or kNoRow. mouseX and mouseY hold the last pointer position seen,
// so a pointer that stays still never changes the highlight.
struct Offer {
  CScript& script;
  Engine& engine;
  int row = kResumeRow;
  int mouseX = 0;
  int mouseY = 0;

  CDIBSprite& Sprite(int slot) { return engine.sprites->At(slot); }
};

// The rectangle is half-open: for the resume row x = 630 (170 + 460) is already outside.
bool Inside(const OfferRect& rect, int x, int y) {
  return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
}

void FillBox(CDIBSprite& sprite, int x, int y, int width, int height, std::uint32_t colour, int opacity) {
  sprite.CreateBox(width, height, 1, true, false);
  if (CDIBitmap* surface = sprite.GetSurface()) surface->Fill(colour, 0);
  sprite.SetPosition(x, y);
  sprite.SetOpacity(opacity);
}

void PlaceText(Offer& offer, int slot, const char* text, std::uint32_t colour, int x, int y) {
  CDIBSprite& sprite = offer.Sprite(slot);
  sprite.SetText(text, offer.engine.fonts[0], colour, kCharacterWidth, true);
  sprite.SetPosition(x, y);
}

// At most one highlight shows, and kNoRow hides both.
void Highlight(Offer& offer, int row) {
  offer.row = row;
  offer.Sprite(kFirstHighlightSlot + kResumeRow).Show(row == kResumeRow);
  offer.Sprite(kFirstHighlightSlot + kLoadScreenRow).Show(row == kLoadScreenRow);
}

void Draw(Offer& offer) {
  const OfferRect& top = kResumeRowRect;
  const OfferRect& bottom = kLoadScreenRowRect;
  FillBox(offer.Sprite(kVeilSlot), 0, 0, 800, 600, 0xFF000000, kVeilOpacity);
  // The panel wraps both rows with the margin: x 160, y 160, width 480, height 310 + 48 - 170 + 20
  // = 208.
  FillBox(offer.Sprite(kPanelSlot), top.x - kMargin, top.y - kMargin, top.width + 2 * kMargin,
          bottom.y + bottom.height - top.y + 2 * kMargin, kPanelColour, kPanelOpacity);
  FillBox(offer.Sprite(kFirstHighlightSlot + kResumeRow), top.x, top.y, top.width, top.height,
          kHighlightColour, kHighlightOpacity);
  FillBox(offer.Sprite(kFirstHighlightSlot + kLoadScreenRow), bottom.x, bottom.y, bottom.width,
          bottom.height, kHighlightColour, kHighlightOpacity);
  CDIBSprite& thumbnail = offer.Sprite(kThumbnailSlot);
  // The picture is placed only when its size was written and it loads; the text is placed either
  // way. A 90-pixel-high thumbnail is centred at 170 + (130 - 90) / 2 = 190.
  if (HasWrittenPictureSize(kExitSlot, false) && thumbnail.Load(ThumbnailFileName(kExitSlot, false))) {
    thumbnail.SetPosition(top.x + kMargin, top.y + (top.height - thumbnail.GetHeight()) / 2);
  }
  PlaceText(offer, kHeadingSlot, Tr(kHeading), kWhite, kTextX, top.y + 30);
  char date[32] = {};
  CFile save;
  // The date appears only when the save opens and gives its time text; otherwise slot 236 stays
  // empty.
  if (save.Open(SlotFileName(kExitSlot), FileAccess::kRead) && save.GetTimeText(date)) {
    PlaceText(offer, kDateSlot, date, kDateColour, kTextX, top.y + 72);
  }
  PlaceText(offer, kLoadScreenSlot, Tr(kLoadScreenText), kWhite,
            bottom.x + kMargin + kThumbnailWidth + 20, bottom.y + (bottom.height - 28) / 2);
  Highlight(offer, kResumeRow);
}

// A moved pointer highlights the row under it; true when it moved.
bool TrackPointer(Offer& offer) {
  const int x = offer.script.MouseX();
  const int y = offer.script.MouseY();
  // An unmoved pointer returns early, so a row chosen by key is not overridden by where the
  // pointer rests.
  if (x == offer.mouseX && y == offer.mouseY) return false;
  offer.mouseX = x;
  offer.mouseY = y;
  const int row = OfferRowAt(x, y);
  // Over neither row (for example in the gap y 300..309) the row becomes kNoRow, and Advance then
  // chooses nothing.
  if (row != offer.row) Highlight(offer, row);
  return true;
}

// One frame's input, every input consumed; true when the offer ends with choice set.
bool ReadInput(Offer& offer, ResumeChoice& choice) {
  InputState& input = offer.engine.input;
  bool ended = false;
  if (input.IsLatched(kInputAdvance) && offer.row != kNoRow) {
    choice = offer.row == kResumeRow ? ResumeChoice::kResume : ResumeChoice::kLoadScreen;
    ended = true;
  } else if (input.IsLatched(kInputCancel)) {
    choice = ResumeChoice::kBack;
    ended = true;
  } else if (input.IsLatched(kInputUp)) {
    Highlight(offer, StepOfferRow(offer.row, -1));
  } else if (input.IsLatched(kInputDown)) {
    Highlight(offer, StepOfferRow(offer.row, 1));
  }
  // Latches are cleared every frame, so an input that was not acted on is not read again in the
  // next frame.
  input.ClearInput(0, true);
  return ended;
}

}  // namespace

int OfferRowAt(int x, int y) {
  if (Inside(kResumeRowRect, x, y)) return kResumeRow;
  if (Inside(kLoadScreenRowRect, x, y)) return kLoadScreenRow;
  return kNoRow;
}

int StepOfferRow(int row, int step) {
  // With only two rows, any step from a row moves to the other one; only from kNoRow does the sign
  // of the step matter.
  if (row == kNoRow) return step > 0 ? kResumeRow : kLoadScreenRow;
  return row == kResumeRow ? kLoadScreenRow : kResumeRow;
}

bool HasExitSave() {
  // The whole record is read into a cleared heap record only to check it, and the record is then
  // discarded.
  auto record = MakeClearedRecord();
  return ReadRecordFile(SlotFileName(kExitSlot), *record) == RecordCheck::kGood;
}

ResumeChoice OfferExitSave(CScript& script) {
  Engine& engine = script.GetEngine();
  // Without sprites nothing can be drawn, so the player goes straight to the load screen.
  if (engine.sprites == nullptr) return ResumeChoice::kLoadScreen;
  // The pointer where it stands does not choose: the player points or presses a key.
  Offer offer{script, engine, kResumeRow, script.MouseX(), script.MouseY()};
  Draw(offer);
  // Drops input latched before the offer, such as the click that opened it.
  engine.input.ClearInput(0, true);
  Platform& platform = script.GetPlatform();
  platform.WaitingForInput();
  ResumeChoice choice = ResumeChoice::kBack;
  bool ended = false;
  while (!ended) {
    // A failed Poll leaves choice at kBack.
    if (!script.Poll()) break;
    const bool moved = TrackPointer(offer);
    script.Present();
    // Measured before ReadInput clears the latches.
    const bool hadInput = moved || engine.input.Latched() != 0;
    ended = ReadInput(offer, choice);
    if (hadInput && !ended) platform.WaitingForInput();
    if (!ended) script.IdleFor(UINT32_MAX);
  }
  // Releases 230..237, every slot the offer used.
  ReleaseSlots(engine, kVeilSlot, kLoadScreenSlot);
  return choice;
}

}  // namespace halcyra

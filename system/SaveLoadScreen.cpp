/*
 * Runs the save and load screen: pages of slots, each with a date line, a thumbnail and a marker,
 * plus page buttons and a close button, all drawn over the hidden scene. SaveLoadScreen captures
 * the shown frame, hides scene slots 0..229 and enters a loop of TrackPointer (hover), Present and
 * ReadInput. Click sends slot clicks to ClickSlot, which either loads the slot or saves into it
 * through SaveInto. A click on a picture may first open BigView as a modal confirmation.
 * currentPage is file-level state, so the page survives between openings; screenOpen and
 * closeRequested let RequestSaveLoadClose end the loop from outside.
 */
#include "system/SaveLoadScreen.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/Platform.h"
#include "platform/dialogs/Dialog.h"
#include "platform/text/EngineLanguage.h"
#include "resource/CArcFile.h"
#include "resource/CFile.h"
#include "scenario/MessageSpeech.h"
#include "scenario/MessageWindow.h"
#include "script/CScript.h"
#include "script/Engine.h"
#include "script/ScriptReader.h"
#include "system/GameScreenMark.h"
#include "system/PlayerScreenHost.h"
#include "system/SaveData.h"
#include "system/SaveThumbnails.h"
#include "system/ScreenSlots.h"

namespace halcyra {
namespace {

constexpr int kBackgroundSlot = 230;
constexpr int kSelectionSlot = 231;
constexpr int kCommentSlot = 232;
constexpr int kThumbnailSlot = 250;
constexpr int kMarkerSlot = 260;
constexpr int kFirstButtonSlot = 280;
constexpr int kFirstPageButtonSlot = 281;
constexpr int kLastButtonSlot = 294;
constexpr int kLastScreenSlot = 289;
constexpr int kFirstViewSlot = 295;
constexpr int kLastViewSlot = 298;
constexpr int kLastSceneSlot = 229;
constexpr int kFirstOwnSlot = 230;
constexpr int kLastOwnSlot = 299;
// The same offset fits the markers: hover code 25 + 240 is marker slot 265, and button slot 283
// gives code 43.
constexpr int kButtonSlotToCode = 240;  // hover code = slot - 240 for slots 280..294
constexpr int kHoverFirstThumbnail = 10;
constexpr int kHoverFirstMarker = 20;
constexpr int kHoverLastMarker = 29;
// The button showing this cell is the current page. HoverAt never reports it and ShowHovered never
// resets it.
constexpr int kCurrentPageCell = 2;
constexpr int kPageButtonX = 433;
constexpr int kPageButtonY = 18;
constexpr int kSelectionOffsetX = 23;
constexpr int kSelectionOffsetY = 10;
constexpr int kCommentCharacterWidth = 24;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr int kVoiceChannel = 4;
constexpr int kVoiceFadeStep = -20;
// The place of a slot's thumbnail relative to its date line, and its size; an empty slot has no
// picture there, yet its place can be clicked to save into it.
constexpr int kThumbnailOffsetX = -143;
// For position 0 the clickable place is x 37, y 65, 120 by 90.
constexpr int kThumbnailOffsetY = -8;
constexpr int kThumbnailWidth = 120;
constexpr int kThumbnailHeight = 90;
constexpr int kDateWidth = 192;
constexpr int kDateHeight = 24;

// Two columns of five: positions 0..4 sit at x 180 and 5..9 at x 559, with rows 95 pixels apart.
constexpr int kPositionX[kSlotsPerScreenPage] = {180, 180, 180, 180, 180, 559, 559, 559, 559, 559};
constexpr int kPositionY[kSlotsPerScreenPage] = {73, 168, 263, 358, 453, 73, 168, 263, 358, 453};

constexpr CatalogueKey kOverwriteQuestion{
    // 上書きしてよろしいですか？
    "\x8f\xe3\x8f\x91\x82\xab\x82\xb5\x82\xc4\x82\xe6\x82\xeb\x82\xb5\x82\xa2\x82\xc5\x82\xb7\x82"
    "\xa9\x81H"};
constexpr char kEllipsis[] = "\x81\x63";  // …
constexpr char kCloseButtonPicture[] = "cg\\_MLClose.psd";

// The view's buttons: hover codes 2 (confirm) and 3 (cancel).
constexpr int kViewPictureSlot = 295;
constexpr int kViewBoardSlot = 296;
constexpr int kViewConfirmSlot = 297;
constexpr int kViewCancelSlot = 298;
constexpr int kViewConfirm = 2;
constexpr int kViewCancel = 3;

// These are kept between openings: the page is remembered, and a close request is honoured only
// while the screen is open.
int currentPage = 0;
bool screenOpen = false;
bool closeRequested = false;

struct Screen {
  Screen(CScript& s, bool mode) : script(s), engine(s.GetEngine()), loadMode(mode) {}

  CScript& script;
  Engine& engine;
  bool loadMode;
  std::array<SlotRecord, kSlotsPerScreenPage> records{};
  std::vector<std::uint32_t> capture;
  int hovered = kHoverNothing;
  int mouseX = -1;
  int mouseY = -1;
  // Forces TrackPointer to hit-test again even when the pointer has not moved.
  bool retest = true;  // the page changed under the pointer

  CDIBSprite& Sprite(int slot) { return engine.sprites->At(slot); }
  // Slot numbers start at 1: on page 2, position 3 is 2 * 10 + 3 + 1 = 24.
  int Slot(int position) const { return currentPage * kSlotsPerScreenPage + position + 1; }
};

bool FileExists(const std::string& name) {
  CFile file;
  return file.Open(name, FileAccess::kRead);
}

bool PictureExists(Engine& engine, std::string_view name) {
  // A picture counts as present either as a loose file or as an archive member.
  return FileExists(std::string(name)) || engine.pictures.Find(CArcFile::MemberName(name));
}

bool Inside(int x, int y, int left, int top, int width, int height) {
  return x >= left && x < left + width && y >= top && y < top + height;
}

std::string ModePicture(bool loadMode, std::string_view rest) {
  return std::string("cg\\_ML") + (loadMode ? "Load" : "Save") + std::string(rest);
}

// The hover code under the pointer: a date line, a thumbnail (its picture's pixels, or the place
// of an empty slot's), a marker, then the first button not showing the current page.
int HoverAt(Screen& screen, int x, int y) {
  for (int i = 0; i < kSlotsPerScreenPage; ++i) {
    if (Inside(x, y, kPositionX[i], kPositionY[i], kDateWidth, kDateHeight)) return i;
  }
  for (int i = 0; i < kSlotsPerScreenPage; ++i) {
    CDIBSprite& thumbnail = screen.Sprite(kThumbnailSlot + i);
    // An empty slot's thumbnail sprite has no surface, so its fixed place is tested instead of the
    // sprite's pixels.
    const bool placeHit = thumbnail.GetSurface() == nullptr &&
                          Inside(x, y, kPositionX[i] + kThumbnailOffsetX, kPositionY[i] + kThumbnailOffsetY,
                                 kThumbnailWidth, kThumbnailHeight);
    if (placeHit || thumbnail.HitTest(x, y)) return kHoverFirstThumbnail + i;
  }
  for (int i = 0; i < kSlotsPerScreenPage; ++i) {
    if (screen.Sprite(kMarkerSlot + i).HitTest(x, y)) return kHoverFirstMarker + i;
  }
  for (int slot = kFirstButtonSlot; slot <= kLastButtonSlot; ++slot) {
    CDIBSprite& button = screen.Sprite(slot);
    if (button.GetFrame() != kCurrentPageCell && button.HitTest(x, y)) return slot - kButtonSlotToCode;
  }
  return kHoverNothing;
}

void ShowHovered(Screen& screen) {
  // Every hover mark is cleared first, so only the new code's mark shows.
  screen.Sprite(kSelectionSlot).Show(false);
  screen.Sprite(kCommentSlot).Release();
  for (int i = 0; i < kSlotsPerScreenPage; ++i) screen.Sprite(kMarkerSlot + i).SetFrame(0);
  for (int slot = kFirstButtonSlot; slot <= kLastButtonSlot; ++slot) {
    CDIBSprite& button = screen.Sprite(slot);
    if (button.GetFrame() != kCurrentPageCell) button.SetFrame(0);
  }
  const int code = screen.hovered;
  // The thumbnail, the largest target, answers as its date line does.
  const int position = code >= 0 && code < kHoverFirstMarker ? code % kSlotsPerScreenPage : kHoverNothing;
  if (position != kHoverNothing) {
    CDIBSprite& selection = screen.Sprite(kSelectionSlot);
    selection.SetPosition(kPositionX[position] - kSelectionOffsetX, kPositionY[position] - kSelectionOffsetY);
    selection.Show(true);
    const SlotRecord& record = screen.records[static_cast<std::size_t>(position)];
    if (!IsEmptySlot(record)) {
      CDIBSprite& comment = screen.Sprite(kCommentSlot);
      comment.SetText(ShownComment(record.comment), screen.engine.fonts[0], kWhite, kCommentCharacterWidth, true);
      comment.SetPosition(kCommentX, kCommentY);
    }
  } else if ((code >= kHoverFirstMarker && code <= kHoverLastMarker) || code >= kHoverClose) {
    // Markers 20..29 and buttons light up through frame 1 of sprite code + 240.
    screen.Sprite(code + kButtonSlotToCode).SetFrame(1);
  }
}

void Redraw(Screen& screen) {
  // The page and its records are read again. The hover is reset, and retest makes the next frame
  // hover whatever lies under the pointer.
  DrawPage(screen.engine, screen.loadMode, currentPage, screen.records);
  screen.hovered = kHoverNothing;
  screen.retest = true;
}

void AddCloseButton(Screen& screen) {
  // The close button is optional and appears only when its picture exists.
  if (!PictureExists(screen.engine, kCloseButtonPicture)) return;
  LoadButton(screen.Sprite(kFirstButtonSlot), kCloseButtonPicture, kCloseButtonX, kCloseButtonY);
}

bool AskOverwrite(Screen& screen) {
  MessageBoxRequest request;
  request.text = Tr(kOverwriteQuestion);
  request.caption = screen.engine.identity.BoxCaption();
  request.buttons = MessageBoxButtons::kYesNo;
  request.icon = MessageBoxIcon::kQuestion;
  return screen.script.GetPlatform().ShowMessageBox(request) == MessageBoxResult::kYes;
}

// The save of position i after the comment and, over a taken slot, the question.
void SaveInto(Screen& screen, int position) {
  Engine& engine = screen.engine;
  const int slot = screen.Slot(position);
  const MessagePage& message = engine.message;
  std::string comment =
      ProposedComment(message.speakerName.value_or(std::string()), message.pageText, engine);
  PlayerScreenHost* host = AttachedPlayerScreenHost();
  // An attached host may edit the comment; its refusal cancels the save.
  if (host != nullptr && !host->AskComment(comment)) return;
  // The question is asked only over an existing file and when the overwrite check is enabled.
  if (FileExists(SlotFileName(slot)) && engine.settings.save.overWriteCheck && !AskOverwrite(screen)) return;
  GameState& state = *engine.state;
  std::memset(state.saveComment, 0, sizeof state.saveComment);
  // The field is zeroed and the copy stops one byte short, so the field always ends in a zero
  // byte.
  std::memcpy(state.saveComment, comment.data(), std::min(comment.size(), sizeof state.saveComment - 1));
  // A failed write is reported by SaveSlot and leaves the slot's files as they were.
  if (!SaveSlot(screen.script, slot)) return;
  // Thumbnails come from the frame captured at opening and are written only after SaveSlot
  // succeeds.
  WriteThumbnails(engine, slot, screen.capture.data());
  // Reads the slot again so its date and comment show the new save.
  ReadSlotInfo(engine, screen.loadMode, slot, screen.records[static_cast<std::size_t>(position)]);
  screen.hovered = kHoverNothing;
}

// A click on a slot's code 0..29; true when a slot was loaded.
bool ClickSlot(Screen& screen, int code) {
  const int position = code % kSlotsPerScreenPage;
  const int slot = screen.Slot(position);
  // Markers (20..29) also count as a picture, so they open the big view just as thumbnails do.
  const bool onPicture = code >= kHoverFirstThumbnail;
  const bool taken = !IsEmptySlot(screen.records[static_cast<std::size_t>(position)]);
  if (screen.loadMode) {
    // A date-line click loads at once. A picture click must first be confirmed in the big view,
    // which also refuses a slot with no written picture.
    if (onPicture && !BigView(screen.script, true, slot)) return false;
    // A failed load is reported by LoadSlot and leaves the scene as it was.
    return taken && LoadSlot(screen.script, slot, true);
  }
  // An empty slot is saved into at once; over an existing file, a picture click asks through the
  // view first.
  if (onPicture && FileExists(SlotFileName(slot)) && !BigView(screen.script, false, slot)) return false;
  SaveInto(screen, position);
  return false;
}

// leave ends the screen's loop; loaded means a slot was loaded, so the scene's sprites must not be
// restored.
struct Outcome {
  bool leave = false;
  bool loaded = false;
};

Outcome Click(Screen& screen) {
  const int code = screen.hovered;
  if (code == kHoverClose) return {true, false};
  // Page buttons map straight to pages: code - kHoverFirstPage.
  if (code >= kHoverFirstPage && code < kHoverFirstPage + kSaveLoadPages) {
    currentPage = code - kHoverFirstPage;
    Redraw(screen);
    return {};
  }
  if (code < 0 || code > kHoverLastMarker) return {};
  const bool loaded = ClickSlot(screen, code);
  // A save, a dialog or the view may have changed sprites, so the hover is tested and shown again.
  if (!loaded) {
    screen.retest = true;
    ShowHovered(screen);
  }
  // A load leaves the screen at once.
  return {loaded, loaded};
}

// One frame's input; what the frame asked for. Every input is consumed.
Outcome ReadInput(Screen& screen) {
  Engine& engine = screen.engine;
  InputState& input = engine.input;
  Outcome outcome;
  if (input.IsLatched(kInputAdvance)) {
    // Latches are cleared before Click, because Click may open a dialog or the view, which read
    // input of their own.
    input.ClearInput(0, true);
    return Click(screen);
  }
  // A request from RequestSaveLoadClose acts like Cancel.
  if (input.IsLatched(kInputCancel) || closeRequested) {
    outcome.leave = true;
  } else if (input.IsLatched(kInputWheelUp | kInputPageUpKey | kInputWheelDown | kInputPageDownKey |
                              kInputTabKey | kInputBackTabKey)) {
    // Down (and Tab) goes forward, as it does in the backlog and in any document.
    const bool forward = input.IsLatched(kInputWheelDown | kInputPageDownKey | kInputTabKey);
    // Pages wrap around in both directions.
    currentPage = forward ? NextScreenPage(currentPage) : PreviousScreenPage(currentPage);
    Redraw(screen);
  } else {
    const struct {
      std::uint32_t bit;
      int step;
    } arrows[] = {{kInputUp, -1}, {kInputDown, 1}, {kInputLeft, -5}, {kInputRight, 5}};
    for (const auto& arrow : arrows) {
      if (!input.IsLatched(arrow.bit)) continue;
      screen.hovered = MoveSelection(screen.hovered, arrow.step);
      ShowHovered(screen);
      break;
    }
  }
  input.ClearInput(0, true);
  // A close request is consumed, so it closes the screen only once.
  closeRequested = false;
  return outcome;
}

// A moved pointer hovers what lies under it; true when the player moved it.
bool TrackPointer(Screen& screen) {
  const int x = screen.script.MouseX();
  const int y = screen.script.MouseY();
  const bool moved = x != screen.mouseX || y != screen.mouseY;
  // An unmoved pointer is tested again only after the page changed.
  if (!moved && !screen.retest) return false;
  screen.retest = false;
  screen.mouseX = x;
  screen.mouseY = y;
  const int code = HoverAt(screen, x, y);
  // Movement is reported even when the hover is unchanged, so the caller counts it as input.
  if (code == screen.hovered) return moved;
  screen.hovered = code;
  ShowHovered(screen);
  return moved;
}

// The scene as the player sees it when the screen opens: it is shown first, since the screen can
// open before a change to it (a line that just started) was presented.
void TakeCapture(Screen& screen) {
  screen.script.Present();
  screen.capture = CaptureShownFrame(screen.engine);
}

void FadeVoice(Engine& engine) {
  if (engine.channels == nullptr) return;
  (*engine.channels)[kVoiceChannel].StartFade(engine.settings.volume.voice, kVoiceFadeStep);
}

int ViewHover(Engine& engine, int x, int y) {
  if (engine.sprites->At(kViewConfirmSlot).HitTest(x, y)) return kViewConfirm;
  if (engine.sprites->At(kViewCancelSlot).HitTest(x, y)) return kViewCancel;
  return kHoverNothing;
}

// The full-size picture at 0,0 fills the screen behind the board and its buttons.
void LoadView(Engine& engine, bool loadMode, int slot) {
  SpriteTable& sprites = *engine.sprites;
  sprites.At(kViewPictureSlot).Load(ThumbnailFileName(slot, true));
  sprites.At(kViewPictureSlot).SetPosition(0, 0);
  LoadButton(sprites.At(kViewBoardSlot), "cg\\_MLMsg.psd", 201, 451);
  if (loadMode) {
    LoadButton(sprites.At(kViewConfirmSlot), "cg\\_iLoad.psd", 331, 457);
  } else {
    LoadButton(sprites.At(kViewConfirmSlot), "cg\\_iSave.psd", 279, 457);
  }
  LoadButton(sprites.At(kViewCancelSlot), "cg\\_MLCancel.psd", 201, 451);
}

}  // namespace

bool SaveLoadScreenOpen() { return screenOpen; }

// A request made while the screen is closed is dropped.
void RequestSaveLoadClose() { closeRequested = screenOpen; }

int CurrentScreenPage() { return currentPage; }

// An out-of-range page is clamped: 99 becomes the last page and -1 becomes 0.
void SetCurrentScreenPage(int page) { currentPage = std::clamp(page, 0, kSaveLoadPages - 1); }

int NextScreenPage(int page) { return (page + 1) % kSaveLoadPages; }

int PreviousScreenPage(int page) { return (page + kSaveLoadPages - 1) % kSaveLoadPages; }

int MoveSelection(int hovered, int step) { return std::clamp(hovered + step, 0, kSlotsPerScreenPage - 1); }

std::string ShownComment(std::string_view comment) {
  if (comment.size() <= kShownCommentBytes) return std::string(comment);
  // Room is left for the two-byte ellipsis: sizeof kEllipsis counts its terminator, so the cut
  // keeps kShownCommentBytes - 2 bytes and the result is at most kShownCommentBytes long.
  return std::string(CutShiftJis(comment, kShownCommentBytes - sizeof kEllipsis + 1)) + kEllipsis;
}

std::string ProposedComment(std::string_view speaker, std::string_view page, const Engine& engine) {
  // Ruby readings would stand twice in the comment, before the words they read.
  const std::string expanded =
      SpokenMessageText(ExpandPlaceholders(std::string(speaker) + std::string(page), engine));
  std::string comment;
  for (std::size_t i = 0; i < expanded.size(); ++i) {
    // Only two-byte characters are kept: single-byte characters are skipped. The loop stops at a
    // lead byte with no second byte, or when the next pair would pass kProposedCommentBytes.
    if (!ScriptReader::IsLeadByte(static_cast<unsigned char>(expanded[i]))) continue;
    if (i + 1 >= expanded.size() || comment.size() + 2 > kProposedCommentBytes) break;
    comment += expanded[i];
    comment += expanded[++i];
  }
  return comment;
}

void DrawPage(Engine& engine, bool loadMode, int page, std::array<SlotRecord, kSlotsPerScreenPage>& records) {
  SpriteTable& sprites = *engine.sprites;
  sprites.At(kBackgroundSlot).Load(ModePicture(loadMode, "Back.bmp"));
  sprites.At(kSelectionSlot).Load(ModePicture(loadMode, "Sel.psd"));
  sprites.At(kSelectionSlot).Show(false);
  for (int p = 0; p < kSaveLoadPages; ++p) {
    CDIBSprite& button = sprites.At(kFirstPageButtonSlot + p);
    LoadButton(button, ModePicture(loadMode, "P" + std::to_string(p + 1) + ".psd"), kPageButtonX, kPageButtonY);
    // Frame 2 marks the current page; HoverAt and ShowHovered leave that button alone.
    if (p == page) button.SetFrame(kCurrentPageCell);
  }
  for (int i = 0; i < kSlotsPerScreenPage; ++i) {
    SlotRecord& record = records[static_cast<std::size_t>(i)];
    record.x = kPositionX[i];
    record.y = kPositionY[i];
    ReadSlotInfo(engine, loadMode, page * kSlotsPerScreenPage + i + 1, record);
  }
}

bool BigView(CScript& script, bool loadMode, int slot) {
  Engine& engine = script.GetEngine();
  // Without sprites or without a written full-size picture, the view gives false, and the caller
  // treats that as not confirmed.
  if (engine.sprites == nullptr || !HasWrittenPictureSize(slot, true)) return false;
  std::vector<bool> shown;
  // The screen's own sprites are hidden and their shown flags kept, so RestoreSlots can bring back
  // exactly those.
  HideSlots(engine, kFirstOwnSlot, kLastOwnSlot, shown);
  LoadView(engine, loadMode, slot);
  InputState& input = engine.input;
  input.ClearInput(~0u, false);
  input.ClearInput(0, true);
  Platform& platform = script.GetPlatform();
  platform.WaitingForInput();
  int hovered = kHoverNothing;
  bool confirmed = false;
  // The view is modal: it runs its own loop until Advance, Cancel or a failed Poll, which also
  // gives false.
  while (script.Poll()) {
    const int code = ViewHover(engine, script.MouseX(), script.MouseY());
    if (code != hovered) {
      hovered = code;
      engine.sprites->At(kViewConfirmSlot).SetFrame(code == kViewConfirm ? 1 : 0);
      engine.sprites->At(kViewCancelSlot).SetFrame(code == kViewCancel ? 1 : 0);
    }
    script.Present();
    if (input.IsLatched(kInputAdvance)) {
      // Advance confirms anywhere except over the cancel button, even with nothing hovered.
      confirmed = code != kViewCancel;
      break;
    }
    if (input.IsLatched(kInputCancel)) break;
  }
  input.ClearInput(0, true);
  RestoreSlots(engine, kFirstOwnSlot, shown);
  // Releases 295..298 after the restore, so the view's sprites do not return.
  ReleaseSlots(engine, kFirstViewSlot, kLastViewSlot);
  return confirmed;
}

bool SaveLoadScreen(CScript& script, bool loadMode) {
  Engine& engine = script.GetEngine();
  if (engine.sprites == nullptr) return false;
  const GameScreenMark mark(true);
  Screen screen(script, loadMode);
  // The capture is taken before the scene is hidden, since it is the picture a save will store.
  TakeCapture(screen);
  std::vector<bool> sceneShown;
  // Hides scene slots 0..229 and records which were shown, for RestoreSlots when the screen closes
  // without a load.
  HideSlots(engine, 0, kLastSceneSlot, sceneShown);
  Redraw(screen);
  AddCloseButton(screen);
  FadeVoice(engine);
  screenOpen = true;
  closeRequested = false;
  engine.input.ClearInput(0, true);
  Platform& platform = script.GetPlatform();
  platform.WaitingForInput();
  Outcome outcome;
  // The loop also ends when WaitStep returns true.
  while (!outcome.leave && !script.WaitStep(false, true)) {
    const bool moved = TrackPointer(screen);
    // Every frame is presented, so that the frame clock runs while the player looks.
    script.Present();
    // Once an input was carried out (with any dialog it opened) the next one is awaited.
    const bool hadInput = moved || engine.input.Latched() != 0;
    outcome = ReadInput(screen);
    if (hadInput && !outcome.leave) platform.WaitingForInput();
  }
  screenOpen = false;
  closeRequested = false;
  // After a load the scene is not restored: LoadSlot already released the screen's slots and
  // rebuilt the layers.
  if (!outcome.loaded) {
    ReleaseSlots(engine, kFirstOwnSlot, kLastScreenSlot);
    RestoreSlots(engine, 0, sceneShown);
  }
  return outcome.loaded;
}

}  // namespace halcyra

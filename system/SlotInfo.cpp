/*
 * Fills a SlotRecord for one player slot and draws it into sprite slots 240 + k (date), 250 + k
 * (thumbnail) and 260 + k (big-picture marker), where k is the slot's position on its page.
 * ReadSlotInfo clears those three sprites, reads the save file, and then chooses one of three
 * outcomes: empty, unusable or good. An empty slot is recognised by a first comment byte equal to
 * kEmptyMarker. MarkEmpty writes that byte, IsEmptySlot tests only it, and DeleteSlot ends with it
 * after removing the slot's files.
 */
#include "system/SlotInfo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/text/EngineLanguage.h"
#include "resource/CFile.h"
#include "script/Engine.h"
#include "system/LinePlacesFile.h"
#include "system/SaveData.h"
#include "system/SaveRecordFile.h"
#include "system/SaveTexts.h"
#include "system/SaveThumbnails.h"

namespace halcyra {
namespace {

constexpr char kEmptyMarker = 1;
constexpr int kDateSlot = 240;
constexpr int kThumbnailSlot = 250;
constexpr int kBigMarkerSlot = 260;
constexpr int kSlotsPerPage = 10;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kEmptyColour = 0xA0A0A0;
constexpr CatalogueKey kEmptyLabel{"\x8b\xf3\x82\xab"};  // 空き
constexpr int kDateCharacterWidth = 24;
constexpr char kLoadBigMarker[] = "cg\\_MLLoadBigExist.psd";
constexpr char kSaveBigMarker[] = "cg\\_MLSaveBigExist.psd";

bool FileExists(const std::string& name) {
  CFile file;
  return file.Open(name, FileAccess::kRead);
}

// k runs from 0 to 9; the three sprite slots of one position are 10 apart.
void ClearSlotSprites(Engine& engine, int k) {
  if (engine.sprites == nullptr) return;
  for (int slot : {kDateSlot + k, kThumbnailSlot + k, kBigMarkerSlot + k}) engine.sprites->At(slot).Release();
}

void MarkEmpty(SlotRecord& record) {
  std::memset(record.comment, 0, sizeof record.comment);
  std::memset(record.date, 0, sizeof record.date);
  // The date is zeroed too, so an empty record keeps no earlier save's date.
  record.comment[0] = kEmptyMarker;
}

// Reads a save file with its date: kMissing when there is no file (or no date), kDamaged for a
// file shorter than a record.
RecordCheck ReadSaveFile(int slot, GameState& state, SlotRecord& record) {
  const std::string fileName = SlotFileName(slot);
  {
    CFile file;
    // The date text comes from the file itself; a file whose date cannot be read counts as
    // missing.
    if (!file.Open(fileName, FileAccess::kRead) || !file.GetTimeText(record.date)) {
      return RecordCheck::kMissing;
    }
    // A file shorter than a GameState is called damaged here, before ReadRecordFile would leave
    // part of the cleared record unread.
    if (file.GetSize() < sizeof(GameState)) return RecordCheck::kDamaged;
  }
  return ReadRecordFile(fileName, state);
}

// The comment of a file that cannot be loaded says why, as loading it would.
void MarkUnusable(SlotRecord& record, RecordCheck check) {
  const std::string_view reason =
      check == RecordCheck::kDamaged ? Tr(save_texts::kDamaged) : Tr(save_texts::kWrongVersion);
  std::memset(record.comment, 0, sizeof record.comment);
  // At most sizeof comment - 1 bytes are copied after zeroing, so the comment always keeps a
  // terminating zero.
  std::memcpy(record.comment, reason.data(), std::min(reason.size(), sizeof record.comment - 1));
}

// An empty slot shows its number and that it is empty where a save shows its date.
void DrawEmptySlot(Engine& engine, int slot, int k, const SlotRecord& record) {
  if (engine.sprites == nullptr) return;
  char label[32];
  // Slot 7, for example, gives "No.07" followed by two spaces and the empty label.
  std::snprintf(label, sizeof label, "No.%02d  %s", slot, Tr(kEmptyLabel));
  CDIBSprite& date = engine.sprites->At(kDateSlot + k);
  date.SetText(label, engine.fonts[2], kEmptyColour, kDateCharacterWidth, true);
  date.SetPosition(record.x, record.y);
}

void DrawSlot(Engine& engine, bool loadMode, int slot, int k, const SlotRecord& record) {
  if (engine.sprites == nullptr) return;
  CDIBSprite& date = engine.sprites->At(kDateSlot + k);
  date.SetText(record.date, engine.fonts[2], kWhite, kDateCharacterWidth, true);
  date.SetPosition(record.x, record.y);
  const std::string thumbnail = ThumbnailFileName(slot, false);
  CDIBSprite& picture = engine.sprites->At(kThumbnailSlot + k);
  // The thumbnail loads only if its header gives 120 x 90; it is placed 143 pixels left of and 8
  // above the date.
  if (HasWrittenPictureSize(slot, false) && picture.Load(thumbnail)) picture.SetPosition(record.x - 143, record.y - 8);
  CDIBSprite& marker = engine.sprites->At(kBigMarkerSlot + k);
  // Without a big-picture file the marker sprite is released, so no marker from an earlier draw
  // stays on screen.
  if (!FileExists(ThumbnailFileName(slot, true))) return marker.Release();
  marker.Load(loadMode ? kLoadBigMarker : kSaveBigMarker);
  marker.SetAnimating(true);
  marker.SetFrame(0);
  marker.SetPosition(record.x - 12, record.y + 36);
}

}  // namespace

bool IsEmptySlot(const SlotRecord& record) { return record.comment[0] == kEmptyMarker; }

bool ReadSlotInfo(Engine& engine, bool loadMode, int slot, SlotRecord& record) {
  if (slot < kFirstPlayerSlot || slot > kLastPlayerSlot) return false;
  // Ten slots fill each page: slot 13, for example, gives (13 - 1) % 10 = 2.
  const int k = (slot - 1) % kSlotsPerPage;
  ClearSlotSprites(engine, k);
  // The record starts cleared, so any part a read does not fill holds known values.
  auto state = MakeClearedRecord();
  const RecordCheck check = ReadSaveFile(slot, *state, record);
  if (check == RecordCheck::kMissing) {
    MarkEmpty(record);
    DrawEmptySlot(engine, slot, k, record);
    return false;
  }
  if (check != RecordCheck::kGood) {
    MarkUnusable(record, check);
    // An unusable save still shows its date, thumbnail and marker, with the reason in place of its
    // comment.
    DrawSlot(engine, loadMode, slot, k, record);
    return false;
  }
  std::memcpy(record.comment, state->saveComment, sizeof record.comment - 1);
  // The last byte is forced to zero, so a save comment that fills the field still ends.
  record.comment[sizeof record.comment - 1] = '\0';
  DrawSlot(engine, loadMode, slot, k, record);
  return true;
}

bool DeleteSlot(int slot, SlotRecord& record) {
  // Only the save file's deletion decides the result; the pictures and the line-places file may
  // simply not exist.
  const bool deleted = CFile::Delete(SlotFileName(slot));
  CFile::Delete(ThumbnailFileName(slot, false));
  CFile::Delete(ThumbnailFileName(slot, true));
  CFile::Delete(LinePlacesFile::FileName(slot));
  // The record is marked empty even when the delete failed.
  MarkEmpty(record);
  return deleted;
}

}  // namespace halcyra

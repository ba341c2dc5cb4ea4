/*
 * Reads and writes one save record as the raw bytes of a GameState guarded by a checksum.
 * ReadRecordFile checks the file in a fixed order: it can be opened, then its checksum, then its
 * format number. WriteRecordFile stamps the checksum before writing and reports a failure through
 * ReportSaveError, which shows nothing when the engine has no display.
 */
#include "system/SaveRecordFile.h"

#include "graphics/CDIB.h"
#include "platform/files/FileSystem.h"
#include "resource/CFile.h"
#include "scenario/Backlog.h"
#include "script/Engine.h"
#include "system/SaveTexts.h"

namespace halcyra {

RecordCheck ReadRecordFile(std::string_view fileName, GameState& record) {
  CFile file;
  if (!file.Open(fileName, FileAccess::kRead)) return RecordCheck::kMissing;
  file.Read(&record, sizeof record);
  // A checksum mismatch returns before BoundRing, so the ring of a damaged record is never
  // touched.
  if (record.checksum != record.ComputeChecksum()) return RecordCheck::kDamaged;
  BoundRing(record);
  // The format is tested after BoundRing, so an old-format record with a good checksum still has
  // its ring bounded.
  if (record.formatNumber < GameState::kFormatNumber) return RecordCheck::kOldFormat;
  return RecordCheck::kGood;
}

bool WriteRecordFile(Engine& engine, std::string_view fileName, GameState& record) {
  // The checksum is stored first, so the bytes taken on the next line carry it.
  record.checksum = record.ComputeChecksum();
  const std::string_view bytes(reinterpret_cast<const char*>(&record), sizeof record);
  if (WriteFileAtomically(HostPath(fileName), bytes)) return true;
  ReportSaveError(engine, save_texts::kCannotSaveNumber, Tr(save_texts::kCannotSave), fileName);
  return false;
}

void ReportSaveError(Engine& engine, int number, std::string_view message, std::string_view detail) {
  if (engine.display != nullptr) {
    engine.display->Context().SystemError(save_texts::kSource, number, message, detail);
  }
}

}  // namespace halcyra

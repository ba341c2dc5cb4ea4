#include "system/SaveData.h"

#include <cstdio>
#include <cstring>

#include "graphics/CDIB.h"
#include "platform/files/PlayerFiles.h"
#include "resource/CArcFile.h"
#include "scenario/AffectionDisplay.h"
#include "scenario/Backlog.h"
#include "scenario/KeyWait.h"
#include "scenario/LayerCommands.h"
#include "scenario/MessageWindow.h"
#include "scenario/SoundCommands.h"
#include "script/CScript.h"
#include "script/Engine.h"
#include "script/ScriptTexts.h"
#include "system/LinePlacesFile.h"
#include "system/RecallScript.h"
#include "system/SaveRecordFile.h"
#include "system/SaveRequests.h"
#include "system/SaveTexts.h"

namespace halcyra {
namespace {

using namespace save_texts;

constexpr char kTitleScriptName[] = "open";
// Sprites a load clears: the scenario's overlays and the save/load screen's.
constexpr int kFirstOverlaySlot = 130;
constexpr int kLastOverlaySlot = 189;
constexpr int kFirstScreenSlot = 230;
constexpr int kLastScreenSlot = 295;
// Before the route summary: the save/load screen's slots and the icon bar's.
constexpr int kLastSummaryScreenSlot = 289;
constexpr int kFirstIconSlot = 51;
constexpr int kLastIconSlot = 55;
constexpr int kFirstEngineFlag = GameState::kLastGlobalFlag + 1;
// The flags a load or a system-data write carries over: F1024..F2047.
constexpr int kKeptFlagCount = GameState::kFlagCount - GameState::kFirstGlobalFlag;

using KeptFlags = std::uint8_t[kKeptFlagCount];

void KeepFlags(const GameState& state, KeptFlags& kept) {
  std::memcpy(kept, state.flags + GameState::kFirstGlobalFlag, sizeof kept);
}

// Sets the global flags F1024..F2020 that are set in kept.
void MergeGlobalFlags(GameState& state, const KeptFlags& kept) {
  for (int flag = GameState::kFirstGlobalFlag; flag <= GameState::kLastGlobalFlag; ++flag) {
    state.flags[flag] |= kept[flag - GameState::kFirstGlobalFlag];
  }
}

void PutBackEngineFlags(GameState& state, const KeptFlags& kept) {
  const int offset = kFirstEngineFlag - GameState::kFirstGlobalFlag;
  std::memcpy(state.flags + kFirstEngineFlag, kept + offset, GameState::kFlagCount - kFirstEngineFlag);
}

bool CanSave(CScript& script) {
  const Engine& engine = script.GetEngine();
  return script.IsScenarioMode() && !engine.titleMenuActive && !engine.recollectionRunning;
}

// Reports why a slot cannot be loaded; true when it can.
bool AcceptLoadedRecord(Engine& engine, RecordCheck check, const std::string& fileName) {
  switch (check) {
    case RecordCheck::kGood: return true;
    case RecordCheck::kMissing:
      ReportSaveError(engine, kNoSaveDataNumber, Tr(kNoSaveData), fileName);
      return false;
    case RecordCheck::kDamaged:
      ReportSaveError(engine, kDamagedNumber, Tr(kDamaged), fileName);
      return false;
    case RecordCheck::kOldFormat:
      ReportSaveError(engine, kWrongVersionNumber, Tr(kWrongVersion), fileName);
      return false;
  }
  return false;
}

void ReleaseSprites(Engine& engine, int first, int last) {
  if (engine.sprites == nullptr) return;
  for (int slot = first; slot <= last; ++slot) engine.sprites->At(slot).Release();
}

std::string ScriptPathOf(const GameState& state) {
  return "scr\\" + std::string(state.ScriptName()) + ".scr";
}

// The loaded script continues where the line of the newest backlog entry begins: the entry was
// written when that line began to wait, so it is the line the player was reading.
bool ResumeScript(CScript& script) {
  Engine& engine = script.GetEngine();
  const GameState& state = *engine.state;
  if (!script.LoadScript(ScriptPathOf(state), true)) return false;
  const int resumePoint = state.backlogCount > 0 ? LogEntryAt(state, 1).resumePoint : 0;
  MoveToResumePoint(script, resumePoint, state.messageNumber, state.ResumeLine());
  return true;
}

bool FlagUpdate(CScript& script) {
  script.ConsumeToken();
  WriteSystemData(script);
  return true;
}

// With Save/Recall a game loaded by the player first shows the scenario's route summary.
void ShowRouteSummary(CScript& script) {
  UpdateMenuState(script, false);
  Engine& engine = script.GetEngine();
  ReleaseSprites(engine, kFirstScreenSlot, kLastSummaryScreenSlot);
  ReleaseSprites(engine, kFirstIconSlot, kLastIconSlot);
  PlayRecallScript(script);
}

}  // namespace

std::string SlotFileName(int slot) {
  char name[32];
  std::snprintf(name, sizeof name, "Save%03d.dat", slot);
  return PlayerFilePath(name);
}

std::unique_ptr<GameState> MakeClearedRecord() {
  auto record = std::make_unique<GameState>();
  record->Clear();
  return record;
}

bool SaveSlot(CScript& script, int slot) {
  if (!CanSave(script)) return true;
  Engine& engine = script.GetEngine();
  // The live state names the place too, so that a load gives back the state saved.
  GameState& state = *engine.state;
  state.SetResumeLine(state.backlogCount > 0
                          ? engine.logLines[static_cast<std::size_t>(LogRingIndex(state, 1))]
                          : LineIdentity{});
  auto record = std::make_unique<GameState>(state);
  if (record->backlogCount > 0 && !CopyEntryLayers(*record, LogEntryAt(*record, 1), false)) {
    script.ScriptError(Tr(script_texts::kNameNotKept), "");
  }
  // The places file first: should the save's own write fail or be cut short, the old save stays
  // and the new places file, made for another checksum, is passed over.
  record->checksum = record->ComputeChecksum();
  LinePlacesFile::Write(LinePlacesFile::FileName(slot), engine.logLines, record->checksum);
  return WriteRecordFile(engine, SlotFileName(slot), *record);
}

bool LoadSlot(CScript& script, int slot, bool byPlayer) {
  Engine& engine = script.GetEngine();
  const std::string fileName = SlotFileName(slot);
  auto record = MakeClearedRecord();
  if (!AcceptLoadedRecord(engine, ReadRecordFile(fileName, *record), fileName)) return false;
  if (!script.CheckFile(ScriptPathOf(*record), false)) return false;
  ReleaseSprites(engine, kFirstOverlaySlot, kLastOverlaySlot);
  ReleaseSprites(engine, kFirstScreenSlot, kLastScreenSlot);
  GameState& state = *engine.state;
  KeptFlags kept;
  KeepFlags(state, kept);
  std::memcpy(static_cast<void*>(&state), record.get(), sizeof state);
  MergeGlobalFlags(state, kept);
  LinePlacesFile::Read(LinePlacesFile::FileName(slot), record->checksum, engine.logLines);
  if (!ResumeScript(script)) return false;
  if (byPlayer && engine.settings.save.recall) ShowRouteSummary(script);
  UpdateMenuState(script, true);
  if (engine.sprites != nullptr) RebuildLayers(script);
  RestoreRecordedSounds(script);
  // The message that was current when the slot was written is logged again when it shows.
  DropNewestEntries(state, 1);
  engine.logSnapshotTaken = false;
  RestoreMessageWindow(script);
  ShowAffection(script, 0);
  if (engine.display != nullptr) engine.display->SetPan(0);
  ReapplyParticles(engine);
  return true;
}

bool ExitSaveDue(CScript& script) {
  const GameState& state = *script.GetEngine().state;
  return CanSave(script) && (!CArcFile::SameMemberName(state.ScriptName(), kTitleScriptName) ||
                             state.backlogCount > 0);
}

bool SaveOnExit(CScript& script) { return !ExitSaveDue(script) || SaveSlot(script, kExitSlot); }

bool WriteSystemData(CScript& script) {
  Engine& engine = script.GetEngine();
  const std::string fileName = SlotFileName(kSystemSlot);
  auto record = MakeClearedRecord();
  if (ReadRecordFile(fileName, *record) == RecordCheck::kDamaged) {
    ReportSaveError(engine, kSystemDataWriteNumber, Tr(kDamaged), fileName);
    record->Clear();
  }
  KeptFlags kept;
  KeepFlags(*record, kept);
  std::memcpy(static_cast<void*>(record.get()), engine.state.get(), sizeof(GameState));
  MergeGlobalFlags(*record, kept);
  PutBackEngineFlags(*record, kept);
  return WriteRecordFile(engine, fileName, *record);
}

bool ReadSystemData(Engine& engine) {
  const std::string fileName = SlotFileName(kSystemSlot);
  GameState& state = *engine.state;
  KeptFlags kept;
  KeepFlags(state, kept);
  auto record = MakeClearedRecord();
  const RecordCheck check = ReadRecordFile(fileName, *record);
  if (check == RecordCheck::kMissing) return false;
  if (check == RecordCheck::kDamaged) {
    ReportSaveError(engine, kSystemDataReadNumber, Tr(kDamaged), fileName);
    record->Clear();
  }
  std::memcpy(static_cast<void*>(&state), record.get(), sizeof state);
  PutBackEngineFlags(state, kept);
  return check != RecordCheck::kDamaged;
}

void RegisterSaveStatements(CScript& script) { script.SetStatementHandler("flag_update", FlagUpdate); }

}  // namespace halcyra

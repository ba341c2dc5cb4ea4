// Save files: a slot loaded into a running engine, played on, its backlog paged and resumed, its
// slot information read; and the system data merged and read back. A save file is a 1 MB record
// guarded by a checksum, so the input is not the file itself but changes to a valid record:
//
//   byte 0    flags: bit 0 keep the record's checksum as patched (else it is made to match),
//             bit 1 cut the file to the length in the next three bytes, bit 2 also use the
//             record as the system data, bit 3 open the backlog before playing on
//   byte 1    the seed of the player's input during play and in the backlog
//   [3 bytes] the file length, with bit 1
//   patches   to the end: a three-byte place (big-endian), a length byte and that many bytes.
//             A place with its top bit set counts, without its top two bits, in the record's
//             head (name, variables, flags, layers, sounds, windows, backlog counters), with both
//             top bits in the window layouts at its end; else anywhere in the record.
//
// Promises checked: a record refused for its checksum or format leaves the live state as it was.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/FuzzEngine.h"
#include "scenario/Backlog.h"
#include "system/BacklogScreen.h"
#include "system/SaveData.h"
#include "system/SaveRecordFile.h"
#include "system/SlotInfo.h"

namespace {

using halcyra::GameState;

constexpr int kSlot = 1;
constexpr int kPollBudget = 12;
constexpr int kStatementBudget = 60;
constexpr std::size_t kHeadBytes = offsetof(GameState, backlog);
constexpr std::size_t kLayoutBytes = sizeof(GameState) - offsetof(GameState, normalWindow);

const char kScript[] =
    "N\r\nwindow 0 0 400 800 200 24 16 30 5 NULL 0 0\r\n"
    "vo v0\r\n\x82\xa0\x82\xa2\x82\xa4\r\nkey\r\n"
    "vo v1\r\n$\x82\xa9\x82\xab\x82\xad\r\nret\r\n"
    "vo_sel 2\r\ndef_sel A\r\ndef_sel B\r\nselect 1\r\n"
    "vo v2\r\n\x81\x9c\x96\xbc\x81\x9c\r\nret\r\n";

// A valid record of the test script: window 0 as the script defines it, a name window, a
// background and music, and three logged lines, the second with a speaker.
std::unique_ptr<GameState> MakeBaseRecord() {
  auto record = halcyra::MakeClearedRecord();
  record->SetScriptName("fuzz");
  const std::int32_t layout[10] = {0, 400, 800, 200, 0, 0, 24, 16, 30, 5};
  std::memcpy(record->normalWindow.values, layout, sizeof layout);
  record->messageWindow = record->normalWindow;
  const std::int32_t name[10] = {100, 360, 200, 40, 0, 0, 10, 4, 8, 1};
  std::memcpy(record->nameWindow.values, name, sizeof name);
  GameState::CopyName(record->nameWindow.picture, "_Name");
  GameState::CopyName(record->layerPicture[0], "bg");
  GameState::CopyName(record->music, "m1");
  record->messageNumber = 1;
  record->backlogWriteIndex = 3;
  record->backlogCount = 3;
  for (int line = 0; line < 3; ++line) {
    halcyra::LogEntry& entry = halcyra::LogEntryAt(*record, 3 - line);
    entry.messageNumber = line;
    GameState::CopyName(entry.page, line == 0 ? "\x82\xa0\x82\xa2\x82\xa4\n" : "\x82\xa9\x82\xab\x82\xad\n");
    GameState::CopyName(entry.speaker, line == 1 ? "Mira" : "");
    GameState::CopyName(entry.voice, "v" + std::to_string(line));
    GameState::CopyName(entry.scriptName, "fuzz");
    entry.textStartX = 24;
    entry.textStartY = 416;
    entry.newPage = line != 1;
  }
  return record;
}

struct Input {
  bool keepChecksum = false;
  bool cut = false;
  bool systemData = false;
  bool backlogFirst = false;
  std::uint32_t seed = 0;
  std::size_t length = sizeof(GameState);
};

// Applies the patches after the header bytes to record; false when the input is too short.
bool ReadInput(const std::uint8_t* data, std::size_t size, Input& input, GameState& record) {
  if (size < 2) return false;
  input.keepChecksum = (data[0] & 1) != 0;
  input.cut = (data[0] & 2) != 0;
  input.systemData = (data[0] & 4) != 0;
  input.backlogFirst = (data[0] & 8) != 0;
  input.seed = data[1];
  std::size_t at = 2;
  if (input.cut) {
    if (size < at + 3) return false;
    input.length = (std::size_t{data[at]} << 16 | std::size_t{data[at + 1]} << 8 | data[at + 2]) %
                   (sizeof(GameState) + 1);
    at += 3;
  }
  auto* bytes = reinterpret_cast<std::uint8_t*>(&record);
  while (at + 4 <= size) {
    const std::size_t code = std::size_t{data[at]} << 16 | std::size_t{data[at + 1]} << 8 | data[at + 2];
    const std::size_t value = code & 0x3FFFFF;
    std::size_t place = code % sizeof(GameState);
    if ((data[at] & 0xC0) == 0x80) place = value % kHeadBytes;
    if ((data[at] & 0xC0) == 0xC0) place = sizeof(GameState) - kLayoutBytes + value % kLayoutBytes;
    const std::size_t length = data[at + 3];
    at += 4;
    for (std::size_t i = 0; i < length && at < size && place + i < sizeof(GameState); ++i) {
      bytes[place + i] = data[at++];
    }
  }
  if (!input.keepChecksum) record.checksum = record.ComputeChecksum();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::unique_ptr<GameState> base = MakeBaseRecord();
  halcyra::fuzz::EnterFuzzFolder();
  auto record = std::make_unique<GameState>(*base);
  Input input;
  if (!ReadInput(data, size, input, *record)) return 0;
  halcyra::fuzz::WriteFuzzFile("scr/fuzz.scr", reinterpret_cast<const std::uint8_t*>(kScript),
                               sizeof kScript - 1);
  const auto* recordBytes = reinterpret_cast<const std::uint8_t*>(record.get());
  halcyra::fuzz::WriteFuzzFile(halcyra::SlotFileName(kSlot), recordBytes, input.length);
  halcyra::fuzz::WriteFuzzFile(halcyra::SlotFileName(halcyra::kSystemSlot), recordBytes,
                               input.systemData ? input.length : 0);

  halcyra::fuzz::FuzzEngine player(input.seed);
  halcyra::Engine& engine = player.GetEngine();
  halcyra::CScript& script = player.Script();
  engine.state->SetScriptName("fuzz");
  halcyra::fuzz::Require(script.LoadScript("scr\\fuzz.scr", true), "the test script loads");

  auto check = halcyra::MakeClearedRecord();
  const halcyra::RecordCheck verdict = halcyra::ReadRecordFile(halcyra::SlotFileName(kSlot), *check);
  const auto live = std::make_unique<GameState>(*engine.state);
  player.StartPhase(kPollBudget);
  const bool loaded = halcyra::LoadSlot(script, kSlot, true);
  if (verdict != halcyra::RecordCheck::kGood) {
    halcyra::fuzz::Require(!loaded, "a refused record does not load");
    halcyra::fuzz::Require(std::memcmp(live.get(), engine.state.get(), sizeof(GameState)) == 0,
                           "a refused record leaves the live state as it was");
  }
  if (loaded) {
    if (input.backlogFirst) halcyra::OpenBacklog(script);
    player.StartPhase(kPollBudget);
    player.Run(kStatementBudget);
    player.StartPhase(kPollBudget);
    halcyra::OpenBacklog(script);
  }
  halcyra::SlotRecord slot;
  halcyra::ReadSlotInfo(engine, true, kSlot, slot);
  if (input.systemData) {
    halcyra::WriteSystemData(script);
    halcyra::ReadSystemData(engine);
  }
  return 0;
}

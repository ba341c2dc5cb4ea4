// The backlog ring: the last 256 pages of text, each with a snapshot of the scenario state at
// its message, kept in the GameState so that every save carries it. Entry k back from the
// newest (k = 1 is the newest) is ring entry (write index - k) modulo 256.
//
// An entry's state part (message number, variables, flags, layers, sounds, script name) is
// recorded by the voice statement before a line and by a choice (a line without either takes it
// when its wait is reached), with the position where the line begins; its text part when the
// line's wait is reached, which also advances the ring. Names are cut to their fields (31 bytes
// and a zero for the 32-byte ones), never inside a two-byte character; the entry keeps the rest
// of longer names beside them (nameTails), so EntryName gives the whole name back. Entries of
// older builds have no rests: WholeName completes their cut names from the live state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "script/GameState.h"
#include "script/LineIdentity.h"

namespace halcyra {

class CScript;
class ScriptLines;
struct Engine;

#pragma pack(push, 1)

struct LogEntry {
  static constexpr int kNameSize = 32;
  static constexpr std::uint8_t kTailsMark = 0x4E;  // 'N'
  static constexpr std::uint8_t kLostTail = 0xFF;

  std::int32_t messageNumber;
  char speaker[kNameSize];  // hero placeholders expanded; empty for none
  char page[1024];          // the page up to this message, placeholders expanded
  std::int32_t variables[GameState::kVariableCount];
  std::uint8_t flags[GameState::kFlagCount];
  char layerPicture[GameState::kLayerCount][kNameSize];
  std::int32_t layerX[GameState::kLayerCount];
  std::int32_t layerY[GameState::kLayerCount];
  std::int32_t layerBrightness[GameState::kLayerCount];
  std::int32_t layerOpacity[GameState::kLayerCount];
  std::uint8_t layerWrap[GameState::kLayerCount];
  // Where play resumes: the script position of the first statement of the entry's line (its
  // voice or speaker statement, the message line itself, or the first statement of a choice).
  // 0 in entries of older builds, which resume at the voice statement of their message number.
  std::int32_t resumePoint;
  // The rest of every name longer than its field, written with the names: kTailsMark, then
  // records of a field number, a length and that many bytes (kLostTail instead of a length: the
  // rest did not fit), up to a field number 0 or the end. All zero in entries of older builds.
  std::uint8_t nameTails[76];
  std::int32_t layerVelocityX[GameState::kLayerCount];
  std::int32_t layerVelocityY[GameState::kLayerCount];
  char scriptName[kNameSize];
  char music[kNameSize];
  struct Sound {
    char name[kNameSize];
    std::int32_t loop;
  } effectSound[3];  // channels 2, 5 and 6
  char voice[64];          // with a "-2" suffix when the name variant applied
  char windowPicture[64];  // of the current layout
  std::int32_t textStartX;
  std::int32_t textStartY;
  std::uint8_t newPage;  // this entry's message began a page
  std::uint8_t padding[3];
};

#pragma pack(pop)

static_assert(sizeof(LogEntry) == GameState::kBacklogRecordSize);
static_assert(offsetof(LogEntry, speaker) == 4);
static_assert(offsetof(LogEntry, page) == 36);
static_assert(offsetof(LogEntry, variables) == 1060);
static_assert(offsetof(LogEntry, flags) == 1164);
static_assert(offsetof(LogEntry, layerPicture) == 3212);
static_assert(offsetof(LogEntry, layerX) == 3468);
static_assert(offsetof(LogEntry, layerY) == 3500);
static_assert(offsetof(LogEntry, layerBrightness) == 3532);
static_assert(offsetof(LogEntry, layerOpacity) == 3564);
static_assert(offsetof(LogEntry, layerWrap) == 3596);
static_assert(offsetof(LogEntry, resumePoint) == 3604);
static_assert(offsetof(LogEntry, layerVelocityX) == 3684);
static_assert(offsetof(LogEntry, layerVelocityY) == 3716);
static_assert(offsetof(LogEntry, scriptName) == 3748);
static_assert(offsetof(LogEntry, music) == 3780);
static_assert(offsetof(LogEntry, effectSound) == 3812);
static_assert(offsetof(LogEntry, voice) == 3920);
static_assert(offsetof(LogEntry, windowPicture) == 3984);
static_assert(offsetof(LogEntry, textStartX) == 4048);
static_assert(offsetof(LogEntry, textStartY) == 4052);
static_assert(offsetof(LogEntry, newPage) == 4056);

// What the message window hands to a log entry: its page buffer with the hero placeholders
// expanded, its speaker name buffer (null when it has none) and its new-page-for-log flag,
// which an advancing entry takes and clears.
struct LogPage {
  std::string_view text;
  // The running script's lines: an entry's state part records what stands at its resume point.
  const ScriptLines* lines = nullptr;
  const char* speaker = nullptr;
  bool newPageForLog = false;
};

// Ring entry (write index - k) modulo 256.
int LogRingIndex(const GameState& state, int k);
LogEntry& LogEntryAt(GameState& state, int k);
const LogEntry& LogEntryAt(const GameState& state, int k);
// The entry at the write index: the next to be written, or the one being resumed.
LogEntry& CurrentLogEntry(GameState& state);

// Writes the current entry. The voice statements give (false, "", false), the key waits
// (false, "", true), a choice (false, "", false), then (false, "選択肢【未選択】", true) and
// after it is taken (true, "選択肢【...】", true).
void AddLogEntry(Engine& engine, bool replaceLast, std::string_view text, bool advance,
                 LogPage& page);

// A message that runs past the window's rows is logged a page at a time: after the entry of the
// page shown so far was written (advancing the ring), the entry of the next page starts from its
// state part, so that both resume at the message's line (resumePoint, as it was claimed) and
// replay its voice.
void CarryLogSnapshot(Engine& engine, int resumePoint);

// The line the player will read next starts at this script position. The first statement of
// a line claims it (a voice or speaker statement, the message line, a choice's first
// definition); later statements of the same line leave it, and the line's wait, which advances
// the ring, frees it for the next line. Loading a script frees it too.
void ClaimResumePoint(Engine& engine, int position);

// Moves the loaded script to where an entry's line begins: its resume point when it names the
// start of a statement in this script, else (an entry of an older build) the voice statement
// registered for the message number, or the script's start when none is. When line, what stood
// at the resume point, was taken of another text of this script (the game was patched since),
// the line is looked for by what stands there; when it is gone, play goes on at the start of its
// scene (the nearest label above it that still exists) and the player is told so in a box.
void MoveToResumePoint(CScript& script, int resumePoint, int messageNumber,
                       const LineIdentity& line = {});

// Page movement: pages are runs of entries ending where the next newer entry starts a page.
// Back: to the last entry of the older page, never past the count. Forward (k > 1): to the
// last entry of the newer page; at k = 1 nothing moves.
int PageBack(const GameState& state, int k);
int PageForward(const GameState& state, int k);

// A ring read from a file may hold any numbers: the write index is taken modulo the ring, the
// count into 0..256 and the wrapped mark to 0 or 1, so that every later step stays in the ring.
void BoundRing(GameState& state);

// Drops the k newest entries (at most the count). The entry at the write index is then the one
// that play continues from.
void DropNewestEntries(GameState& state, int k);

// How the message window continues after entries were dropped: the continued entry began a page
// (the page starts empty), or the page so far is the text of the entry before it.
struct ContinuedPage {
  bool newPage = true;
  std::string text;
};
ContinuedPage PageToContinue(const GameState& state);

// What an entry's name field names: a picture of a layer, a sound, or a script.
enum class NameKind { kPicture, kSound, kScript };

// A name of a 32-byte field of an entry written by an older build, which kept no rest of longer
// names, as it was before it was cut. A full field may hold the first bytes of a longer name (the
// record keeps up to 63): the name of that kind in the live state that begins with them is the
// whole name. Any other name comes back as it is.
std::string WholeName(const GameState& live, std::string_view name, NameKind kind);

// The whole name held by field, one of the entry's name fields (a layer picture, the script
// name, the music or an effect sound): the field and the rest the entry keeps of a longer name.
// An entry of an older build gives WholeName's completion. A name whose rest the entry could not
// keep comes back empty with lost set, never guessed; lost is left alone otherwise.
std::string EntryName(const GameState& live, const LogEntry& entry,
                      const char (&field)[LogEntry::kNameSize], NameKind kind, bool& lost);

// Copies an entry's layer names (made whole), positions, brightness and opacity into the state;
// with motion also their velocities and wrap flags. False when a picture name could not be made
// whole: that layer is left without a picture.
bool CopyEntryLayers(GameState& state, const LogEntry& entry, bool motion);

// Resuming play from an entry: the pending voice, the music and the first effect sound, the
// variables, all flags and the layers' pictures and placement come back from it (names made
// whole). False when a name could not be made whole (left empty).
bool RestoreFromEntry(GameState& state, const LogEntry& entry);

// Text of a fixed field, up to its terminating zero (or the field's end).
template <std::size_t N>
std::string_view FieldText(const char (&field)[N]) {
  std::size_t length = 0;
  while (length < N && field[length] != '\0') ++length;
  return {field, length};
}

}  // namespace halcyra

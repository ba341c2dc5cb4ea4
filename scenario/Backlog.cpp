#include "scenario/Backlog.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/Platform.h"
#include "platform/files/GameFolderListing.h"
#include "resource/CArcFile.h"
#include "script/CScript.h"
#include "script/Engine.h"
#include "script/GameScripts.h"
#include "script/ScriptLines.h"
#include "script/ScriptTexts.h"

namespace halcyra {
namespace {

constexpr int kRing = GameState::kBacklogEntries;
constexpr char kHeroPlaceholder[] = "\x81\x9c\x96\xbc\x81\x9c";    // ●名●
constexpr char kFamilyPlaceholder[] = "\x81\xa3\x8e\x81\x81\xa3";  // ▲氏▲

int Wrap(int index) { return ((index % kRing) + kRing) % kRing; }

LogEntry& EntryAtIndex(GameState& state, int index) {
  return *reinterpret_cast<LogEntry*>(state.backlog[index]);
}

const LogEntry& EntryAtIndex(const GameState& state, int index) {
  return *reinterpret_cast<const LogEntry*>(state.backlog[index]);
}

bool StartsPage(const GameState& state, int k) { return LogEntryAt(state, k).newPage != 0; }

// The speaker's name as the log shows it: the hero's names stand for their placeholders.
std::string_view SpeakerName(const Engine& engine, const char* buffer) {
  if (buffer == nullptr) return {};
  const std::string_view name(buffer);
  if (name == kHeroPlaceholder) return engine.settings.user.name;
  if (name == kFamilyPlaceholder) return engine.settings.user.family;
  return name;
}

// The entry's name fields in the order their rests are kept (field number = index + 1): the
// script first, as resuming needs it most, then the sounds and the layers.
constexpr int kTailedFields = 5 + GameState::kLayerCount;

const char* NameField(const LogEntry& entry, int index) {
  if (index == 0) return entry.scriptName;
  if (index == 1) return entry.music;
  if (index < 5) return entry.effectSound[index - 2].name;
  return entry.layerPicture[index - 5];
}

std::string_view StateName(const GameState& state, int index) {
  if (index == 0) return state.ScriptName();
  if (index == 1) return FieldText(state.music);
  if (index < 5) return FieldText(state.effectSound[index - 2].name);
  return FieldText(state.layerPicture[index - 5]);
}

int FieldIndex(const LogEntry& entry, const char* field) {
  for (int index = 0; index < kTailedFields; ++index) {
    if (NameField(entry, index) == field) return index;
  }
  return -1;
}

// Writes the rests of the state's names that their fields cut. Each longer name keeps room for
// the lost mark of every longer name after it, so that no cut name goes unmarked.
void KeepNameTails(LogEntry& entry, const GameState& state) {
  std::uint8_t* const tails = entry.nameTails;
  std::memset(tails, 0, sizeof entry.nameTails);
  tails[0] = LogEntry::kTailsMark;
  std::array<std::string_view, kTailedFields> rests;
  std::size_t marksLeft = 0;
  for (int index = 0; index < kTailedFields; ++index) {
    const std::string_view whole = StateName(state, index);
    const std::size_t kept = std::strlen(NameField(entry, index));
    rests[static_cast<std::size_t>(index)] = whole.substr(std::min(kept, whole.size()));
    if (!rests[static_cast<std::size_t>(index)].empty()) marksLeft += 2;
  }
  std::size_t used = 1;
  for (int index = 0; index < kTailedFields; ++index) {
    const std::string_view rest = rests[static_cast<std::size_t>(index)];
    if (rest.empty()) continue;
    marksLeft -= 2;
    tails[used++] = static_cast<std::uint8_t>(index + 1);
    if (used + 1 + rest.size() + marksLeft > sizeof entry.nameTails) {
      tails[used++] = LogEntry::kLostTail;
      continue;
    }
    tails[used++] = static_cast<std::uint8_t>(rest.size());
    std::memcpy(tails + used, rest.data(), rest.size());
    used += rest.size();
  }
}

void CopySounds(LogEntry& entry, const GameState& state) {
  GameState::CopyName(entry.scriptName, state.ScriptName());
  GameState::CopyName(entry.music, FieldText(state.music));
  for (int i = 0; i < 3; ++i) {
    GameState::CopyName(entry.effectSound[i].name, FieldText(state.effectSound[i].name));
    entry.effectSound[i].loop = state.effectSound[i].loop;
  }
}

void CopyStateSnapshot(LogEntry& entry, const GameState& state, int resumePoint) {
  GameState::CopyName(entry.scriptName, state.ScriptName());
  entry.resumePoint = resumePoint;
  entry.messageNumber = state.messageNumber;
  std::memcpy(entry.variables, state.variables, sizeof entry.variables);
  std::memcpy(entry.flags, state.flags, sizeof entry.flags);
  for (int layer = 0; layer < GameState::kLayerCount; ++layer) {
    GameState::CopyName(entry.layerPicture[layer], FieldText(state.layerPicture[layer]));
    entry.layerX[layer] = state.layerX[layer];
    entry.layerY[layer] = state.layerY[layer];
    entry.layerBrightness[layer] = state.layerBrightness[layer];
    entry.layerOpacity[layer] = state.layerOpacity[layer];
    entry.layerVelocityX[layer] = state.layerVelocityX[layer];
    entry.layerVelocityY[layer] = state.layerVelocityY[layer];
    entry.layerWrap[layer] = state.layerWrap[layer];
  }
}

// Where the entry's text starts on screen, from the current layout (x, y, ..., textX, textY at
// values 0, 1, 6 and 7); a replaced choice entry in page mode uses the page window's line.
void CopyLayout(LogEntry& entry, GameState& state, bool replaceLast, LogPage& page) {
  const WindowDefinition& layout = state.messageWindow;
  GameState::CopyName(entry.windowPicture, FieldText(layout.picture));
  entry.textStartX = layout.Value(0) + layout.Value(6);
  if (replaceLast) {
    const bool pageMode = state.flags[GameState::kPageModeFlag] != 0;
    const WindowDefinition& line = pageMode ? state.pageWindow : layout;
    entry.textStartY = line.Value(1) + line.Value(7);
    entry.newPage = 1;
  } else {
    entry.textStartY = layout.Value(1) + layout.Value(7);
    entry.newPage = page.newPageForLog ? 1 : 0;
    page.newPageForLog = false;
  }
}

// Whether an entry's name field holding cut was written from the longer name whole (ASCII
// letters compared without regard to case, as files are found).
bool CutFrom(std::string_view cut, std::string_view whole) {
  if (whole.size() <= cut.size()) return false;
  char field[LogEntry::kNameSize];
  GameState::CopyName(field, whole);
  return CArcFile::SameMemberName(FieldText(field), cut);
}

// The one loose file of the kind's folder whose name (without its extension) was cut to the
// name given; the name itself when there is none, or more than one to choose from. Archive
// members need no completion: their names are shorter than a field.
std::string LooseFileName(std::string_view cut, NameKind kind) {
  struct Folder {
    const char* name;
    std::string_view extensions[2];  // of 4 bytes; an empty one matches nothing
  };
  static constexpr Folder kFolders[] = {
      {"cg", {".bmp", ".psd"}}, {"wav", {".wav", ""}}, {"scr", {".scr", ""}}};
  const Folder& folder = kFolders[static_cast<int>(kind)];
  std::string found;
  for (const std::string& file : GameFilesBeginningWith(folder.name, cut)) {
    const std::string_view stem(file.data(), file.size() >= 4 ? file.size() - 4 : 0);
    const std::string_view extension = std::string_view(file).substr(stem.size());
    const bool ofKind = CArcFile::SameMemberName(extension, folder.extensions[0]) ||
                        CArcFile::SameMemberName(extension, folder.extensions[1]);
    if (!ofKind || !CutFrom(cut, stem) || stem == found) continue;
    if (!found.empty()) return std::string(cut);
    found = stem;
  }
  return found.empty() ? std::string(cut) : found;
}

void StepBack(GameState& state) {
  if (state.backlogCount <= 0) return;
  state.backlogCount -= 1;
  if (state.backlogCount <= kRing - 1) state.backlogWrapped = 0;
  state.backlogWriteIndex = Wrap(state.backlogWriteIndex - 1);
}

void Advance(GameState& state) {
  state.backlogWriteIndex += 1;
  if (state.backlogWriteIndex > kRing - 1) state.backlogWrapped = 1;
  state.backlogWriteIndex = Wrap(state.backlogWriteIndex);
  if (state.backlogCount <= kRing - 1) state.backlogCount += 1;
}

void TellGameUpdated(CScript& script) {
  MessageBoxRequest box;
  box.caption = script.GetEngine().identity.BoxCaption();
  box.text = Tr(script_texts::kGameUpdated);
  box.icon = MessageBoxIcon::kInformation;
  script.GetPlatform().ShowMessageBox(box);
}

// The script name a game path gives the record: "scr\\day2.scr" is "day2".
std::string_view ScriptNameOf(std::string_view path) {
  std::string_view name = CArcFile::MemberName(path);
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(0, dot);
}

// A line gone from its script may have moved to another of the game (a scene split off into a
// script of its own): play goes on there when the line is found by its voice, or by its text
// with a neighbour that agrees.
bool MoveToLineElsewhere(CScript& script, const LineIdentity& line) {
  Engine& engine = script.GetEngine();
  const std::string current = script.ScriptPath();
  for (const GameScript& other : GameScripts(engine.scripts)) {
    if (CArcFile::SameMemberName(CArcFile::MemberName(other.path), CArcFile::MemberName(current))) {
      continue;
    }
    ScriptLines lines;
    lines.Build(other.path, other.text);
    const std::optional<int> index = lines.FindLine(line, true);
    if (!index || !script.LoadScript(other.path, script.IsScenarioMode())) continue;
    engine.state->SetScriptName(ScriptNameOf(other.path));
    script.SetReadPosition(script.Lines().LineStart(*index));
    return true;
  }
  return false;
}

// A line recorded in another text of this script (the game was patched since) is looked for by
// what stands there, in this script and then in the game's others. False when the script is the
// one the line was recorded in, or the record is of another place or script: the position then
// stands as it was recorded.
bool MoveToPatchedLine(CScript& script, int resumePoint, const LineIdentity& line) {
  const ScriptLines& lines = script.Lines();
  if (resumePoint < 1 || line.position != resumePoint || !lines.IsOfThisScript(line)) return false;
  const ScriptLines::Place place = lines.Relocate(line);
  if (place.found == ScriptLines::Found::kSame) return false;
  if (place.found == ScriptLines::Found::kSceneStart && MoveToLineElsewhere(script, line)) return true;
  script.SetReadPosition(place.position);
  if (place.found == ScriptLines::Found::kSceneStart) TellGameUpdated(script);
  return true;
}

}  // namespace

int LogRingIndex(const GameState& state, int k) { return Wrap(state.backlogWriteIndex - k); }

LogEntry& LogEntryAt(GameState& state, int k) { return EntryAtIndex(state, LogRingIndex(state, k)); }

const LogEntry& LogEntryAt(const GameState& state, int k) {
  return EntryAtIndex(state, LogRingIndex(state, k));
}

LogEntry& CurrentLogEntry(GameState& state) { return LogEntryAt(state, 0); }

void AddLogEntry(Engine& engine, bool replaceLast, std::string_view text, bool advance,
                 LogPage& page) {
  GameState& state = *engine.state;
  if (replaceLast && !text.empty()) StepBack(state);
  LogEntry& entry = CurrentLogEntry(state);
  GameState::CopyName(entry.voice, FieldText(state.pendingVoice));
  // A line without a voice statement has no snapshot of its own: its page end takes one, sounds
  // included, so that play can always resume from it and paging onto it keeps the music. (The
  // slot may hold a snapshot of a round of the ring ago, or be the oldest entry still shown,
  // which must keep its own.)
  const bool snapshot = !advance || (!replaceLast && !engine.logSnapshotTaken);
  if (snapshot) CopySounds(entry, state);
  if (replaceLast) {
    if (!text.empty()) GameState::CopyName(entry.page, text);
    std::memset(entry.speaker, 0, sizeof entry.speaker);
  } else {
    GameState::CopyName(entry.speaker, SpeakerName(engine, page.speaker));
    GameState::CopyName(entry.page, text.empty() ? page.text : text);
  }
  if (snapshot) {
    CopyStateSnapshot(entry, state, engine.logResumePoint);
    KeepNameTails(entry, state);
    engine.logLines[static_cast<std::size_t>(LogRingIndex(state, 0))] =
        page.lines != nullptr ? page.lines->Identify(engine.logResumePoint) : LineIdentity{};
  }
  engine.logSnapshotTaken = !advance;
  if (!advance) return;
  CopyLayout(entry, state, replaceLast, page);
  Advance(state);
  engine.logResumePoint = 0;
  // A save made at this line's wait resumes at the newest entry's line.
  state.SetResumeLine(engine.logLines[static_cast<std::size_t>(LogRingIndex(state, 1))]);
}

void CarryLogSnapshot(Engine& engine, int resumePoint) {
  GameState& state = *engine.state;
  CurrentLogEntry(state) = LogEntryAt(state, 1);
  engine.logLines[static_cast<std::size_t>(LogRingIndex(state, 0))] =
      engine.logLines[static_cast<std::size_t>(LogRingIndex(state, 1))];
  engine.logSnapshotTaken = true;
  engine.logResumePoint = resumePoint;
}

void ClaimResumePoint(Engine& engine, int position) {
  if (engine.logResumePoint == 0) engine.logResumePoint = position;
}

void MoveToResumePoint(CScript& script, int resumePoint, int messageNumber, const LineIdentity& line) {
  // Play goes on from a line's start, which numbers that line again.
  script.GetEngine().message.lineNumbered = false;
  if (MoveToPatchedLine(script, resumePoint, line)) return;
  const std::string_view text = script.Reader().Text();
  const auto size = static_cast<int>(text.size());
  // A statement starts the script or follows a blank or a line break; anything else is no
  // statement of this script (a script changed since the entry was written).
  auto followsBreak = [&] {
    return std::string_view(" \t\r\n").find(text[static_cast<std::size_t>(resumePoint - 1)]) !=
           std::string_view::npos;
  };
  const bool startsStatement =
      resumePoint >= 1 && resumePoint < size && (resumePoint == 1 || followsBreak());
  if (startsStatement) return script.SetReadPosition(resumePoint);
  Engine& engine = script.GetEngine();
  script.SetReadPosition(engine.readList.GetOffset(script.ScriptPath(), messageNumber));
}

int PageBack(const GameState& state, int k) {
  const int count = state.backlogCount;
  if (StartsPage(state, k)) return std::min(k + 1, count);
  int start = k + 1;
  while (start < count && !StartsPage(state, start)) ++start;
  return std::min(start + 1, count);
}

int PageForward(const GameState& state, int k) {
  if (k <= 1) return k;
  --k;
  while (k > 1 && !StartsPage(state, k - 1)) --k;
  return k;
}

void BoundRing(GameState& state) {
  state.backlogWriteIndex = Wrap(state.backlogWriteIndex);
  state.backlogCount = std::clamp(state.backlogCount, 0, kRing);
  state.backlogWrapped = state.backlogWrapped != 0 ? 1 : 0;
}

void DropNewestEntries(GameState& state, int k) {
  k = std::clamp(k, 0, state.backlogCount);
  if (state.backlogWrapped != 0) {
    state.backlogWrapped = 0;
    state.backlogWriteIndex += kRing;
  }
  state.backlogWriteIndex = Wrap(state.backlogWriteIndex - k);
  state.backlogCount -= k;
}

ContinuedPage PageToContinue(const GameState& state) {
  ContinuedPage page;
  page.newPage = LogEntryAt(state, 0).newPage != 0;
  if (!page.newPage && state.backlogCount > 0) page.text = FieldText(LogEntryAt(state, 1).page);
  return page;
}

std::string WholeName(const GameState& live, std::string_view name, NameKind kind) {
  // Only a field filled up (a two-byte character that did not fit leaves one byte free) can
  // hold a cut name.
  if (name.size() < LogEntry::kNameSize - 2) return std::string(name);
  auto cutFrom = [name](std::string_view candidate) { return CutFrom(name, candidate); };
  switch (kind) {
    case NameKind::kPicture:
      for (const char (&picture)[64] : live.layerPicture) {
        if (cutFrom(FieldText(picture))) return std::string(FieldText(picture));
      }
      break;
    case NameKind::kSound:
      if (cutFrom(FieldText(live.music))) return std::string(FieldText(live.music));
      for (const EffectSound& sound : live.effectSound) {
        if (cutFrom(FieldText(sound.name))) return std::string(FieldText(sound.name));
      }
      break;
    case NameKind::kScript:
      if (cutFrom(live.ScriptName())) return std::string(live.ScriptName());
      break;
  }
  return LooseFileName(name, kind);
}

std::string EntryName(const GameState& live, const LogEntry& entry,
                      const char (&field)[LogEntry::kNameSize], NameKind kind, bool& lost) {
  const std::string_view cut = FieldText(field);
  const std::uint8_t* const tails = entry.nameTails;
  if (tails[0] != LogEntry::kTailsMark) return WholeName(live, cut, kind);
  const int number = FieldIndex(entry, field) + 1;
  std::size_t at = 1;
  while (at + 1 < sizeof entry.nameTails && tails[at] != 0) {
    const std::uint8_t length = tails[at + 1];
    if (tails[at] == number) {
      if (length == LogEntry::kLostTail) break;
      const std::size_t kept = std::min<std::size_t>(length, sizeof entry.nameTails - at - 2);
      return std::string(cut) + std::string(reinterpret_cast<const char*>(tails + at + 2), kept);
    }
    at += 2 + (length == LogEntry::kLostTail ? 0 : length);
  }
  if (at + 1 >= sizeof entry.nameTails || tails[at] == 0) return std::string(cut);
  lost = true;
  return {};
}

bool CopyEntryLayers(GameState& state, const LogEntry& entry, bool motion) {
  // Every name is made whole from the state before any layer of it is replaced.
  std::array<std::string, GameState::kLayerCount> names;
  bool lost = false;
  for (int layer = 0; layer < GameState::kLayerCount; ++layer) {
    names[static_cast<std::size_t>(layer)] =
        EntryName(state, entry, entry.layerPicture[layer], NameKind::kPicture, lost);
  }
  for (int layer = 0; layer < GameState::kLayerCount; ++layer) {
    GameState::CopyName(state.layerPicture[layer], names[static_cast<std::size_t>(layer)]);
    state.layerX[layer] = entry.layerX[layer];
    state.layerY[layer] = entry.layerY[layer];
    state.layerBrightness[layer] = entry.layerBrightness[layer];
    state.layerOpacity[layer] = entry.layerOpacity[layer];
    if (!motion) continue;
    state.layerVelocityX[layer] = entry.layerVelocityX[layer];
    state.layerVelocityY[layer] = entry.layerVelocityY[layer];
    state.layerWrap[layer] = entry.layerWrap[layer];
  }
  return !lost;
}

bool RestoreFromEntry(GameState& state, const LogEntry& entry) {
  bool lost = false;
  GameState::CopyName(state.pendingVoice, FieldText(entry.voice));
  GameState::CopyName(state.music, EntryName(state, entry, entry.music, NameKind::kSound, lost));
  GameState::CopyName(state.effectSound[0].name,
                      EntryName(state, entry, entry.effectSound[0].name, NameKind::kSound, lost));
  std::memcpy(state.variables, entry.variables, sizeof state.variables);
  std::memcpy(state.flags, entry.flags, sizeof state.flags);
  return CopyEntryLayers(state, entry, false) && !lost;
}

}  // namespace halcyra

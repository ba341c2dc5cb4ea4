#include "scenario/Backlog.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/GameFolderListing.h"
#include "resource/CArcFile.h"
#include "script/CScript.h"
#include "script/Engine.h"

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
  if (snapshot) CopyStateSnapshot(entry, state, engine.logResumePoint);
  engine.logSnapshotTaken = !advance;
  if (!advance) return;
  CopyLayout(entry, state, replaceLast, page);
  Advance(state);
  engine.logResumePoint = 0;
}

void ClaimResumePoint(Engine& engine, int position) {
  if (engine.logResumePoint == 0) engine.logResumePoint = position;
}

void MoveToResumePoint(CScript& script, int resumePoint, int messageNumber) {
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

void CopyEntryLayers(GameState& state, const LogEntry& entry, bool motion) {
  // Every name is made whole from the state before any layer of it is replaced.
  std::array<std::string, GameState::kLayerCount> names;
  for (int layer = 0; layer < GameState::kLayerCount; ++layer) {
    names[static_cast<std::size_t>(layer)] =
        WholeName(state, FieldText(entry.layerPicture[layer]), NameKind::kPicture);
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
}

void RestoreFromEntry(GameState& state, const LogEntry& entry) {
  GameState::CopyName(state.pendingVoice, FieldText(entry.voice));
  GameState::CopyName(state.music, WholeName(state, FieldText(entry.music), NameKind::kSound));
  GameState::CopyName(state.effectSound[0].name,
                      WholeName(state, FieldText(entry.effectSound[0].name), NameKind::kSound));
  std::memcpy(state.variables, entry.variables, sizeof state.variables);
  std::memcpy(state.flags, entry.flags, sizeof state.flags);
  CopyEntryLayers(state, entry, false);
}

}  // namespace halcyra

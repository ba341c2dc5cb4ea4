/*
 * Compares the scripts of an old game folder with those of a new one, each read as the engine
 * reads it from scr.dat with the arc2.scr patch, and prints where the old version's places land
 * now. For each old script, every position ForEachReadNumber yields is identified as a line,
 * relocated in the new script of the same member name, and otherwise looked for in the other new
 * scripts; a position found nowhere counts as gone. Read-line keys missing from the new script
 * count as dropped read marks.
 */
#include "tools/halcyra-tool/PatchCheck.h"

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "platform/text/ShiftJis.h"
#include "resource/CArcFile.h"
#include "script/CScript.h"
#include "script/GameScripts.h"
#include "script/ScriptLines.h"
#include "script/VoiceNumbers.h"

namespace halcyra {
namespace {

namespace fs = std::filesystem;

// The scripts of the game in folder as the engine reads them.
std::vector<GameScript> ScriptsOf(const fs::path& folder) {
  // The archive names are opened relative to the working folder, so it moves into the game folder
  // and is set back before the scripts are returned.
  const fs::path start = fs::current_path();
  fs::current_path(folder);
  CArcFile archive;
  archive.Open("scr.dat", true, false);
  archive.OpenPatch("arc2.scr", true);
  std::vector<GameScript> scripts = GameScripts(archive);
  fs::current_path(start);
  return scripts;
}

const GameScript* Named(const std::vector<GameScript>& scripts, const std::string& path) {
  for (const GameScript& script : scripts) {
    // The first script whose member name matches wins; null tells the caller the script is gone
    // from the new version.
    if (CArcFile::SameMemberName(CArcFile::MemberName(script.path), CArcFile::MemberName(path))) {
      return &script;
    }
  }
  return nullptr;
}

std::string Label(const std::string& path) { return ShiftJisToUtf8(CScript::LooseFileLabel(path)); }

struct Tally {
  int moved = 0;
  int gone = 0;
  int marksDropped = 0;
};

std::vector<std::uint64_t> KeysOf(const GameScript& script, const ScriptLines& lines) {
  std::vector<std::uint64_t> keys;
  ForEachReadLine(script.text, lines, [&](int, int, std::uint64_t key) {
    keys.push_back(key);
    return true;
  });
  return keys;
}

std::set<int> PlacesOf(const GameScript& script) {
  std::set<int> places;
  ForEachReadNumber(script.text, [&](int, int position) {
    places.insert(position);
    return true;
  });
  return places;
}

// Where a place gone from its own script goes: the line in another script of the new version,
// found as the engine finds it.
bool ReportMovedElsewhere(const std::vector<GameScript>& scripts, const GameScript& own,
                          const LineIdentity& identity) {
  // Each other script has its ScriptLines rebuilt on every call, and the first one that finds the
  // line is the only one reported.
  for (const GameScript& other : scripts) {
    if (&other == &own) continue;
    ScriptLines lines;
    lines.Build(other.path, other.text);
    if (const auto index = lines.FindLine(identity, true)) {
      std::printf("%s:%d: line %d of the old version moves to %s:%d\n", Label(own.path).c_str(),
                  identity.lineNumber, identity.lineNumber, Label(other.path).c_str(),
                  lines.LineNumberOfIndex(*index));
      return true;
    }
  }
  return false;
}

void CheckScript(const GameScript& old, const std::vector<GameScript>& scripts, Tally& tally) {
  ScriptLines oldLines;
  oldLines.Build(old.path, old.text);
  const std::set<int> places = PlacesOf(old);
  const GameScript* now = Named(scripts, old.path);
  if (now == nullptr) {
    std::printf("%s: the script is gone: saves made in it cannot be loaded (%zu places)\n",
                Label(old.path).c_str(), places.size());
    tally.gone += static_cast<int>(places.size());
    return;
  }
  ScriptLines lines;
  lines.Build(now->path, now->text);
  // Equal fingerprints are taken as an unchanged script, so none of its places or marks is
  // reported or counted.
  if (lines.Fingerprint() == oldLines.Fingerprint()) return;
  const std::vector<std::uint64_t> newKeys = KeysOf(*now, lines);
  const std::set<std::uint64_t> kept(newKeys.begin(), newKeys.end());
  // A key is counted once for each time it occurs in the old script: old keys a, b, b against new
  // key a drop 2.
  for (const std::uint64_t key : KeysOf(old, oldLines)) tally.marksDropped += kept.contains(key) ? 0 : 1;
  for (const int position : places) {
    const LineIdentity identity = oldLines.Identify(position);
    // A position with no identity is skipped and counted in no tally.
    if (!identity.IsSet()) continue;
    const ScriptLines::Place place = lines.Relocate(identity);
    const int line = lines.LineNumberAt(place.position);
    if (place.found == ScriptLines::Found::kLine) {
      // A line that keeps its number is neither printed nor counted as moved.
      if (line == identity.lineNumber) continue;
      std::printf("%s:%d: line %d of the old version moves here\n", Label(now->path).c_str(), line,
                  identity.lineNumber);
      ++tally.moved;
    } else if (ReportMovedElsewhere(scripts, *now, identity)) {
      ++tally.moved;
    } else {
      std::printf("%s:%d: line %d of the old version is gone: saves there resume here, at the "
                  "start of its scene\n",
                  Label(now->path).c_str(), line == 0 ? 1 : line, identity.lineNumber);
      ++tally.gone;
    }
  }
}

}  // namespace

int CheckPlacesSince(const fs::path& folder, const fs::path& oldFolder) {
  const std::vector<GameScript> scripts = ScriptsOf(folder);
  Tally tally;
  for (const GameScript& old : ScriptsOf(oldFolder)) CheckScript(old, scripts, tally);
  std::printf("%s since %s: %d places move, %d are gone, %d read marks are dropped (their lines "
              "changed or went)\n",
              folder.string().c_str(), oldFolder.string().c_str(), tally.moved, tally.gone,
              tally.marksDropped);
  // Only gone places make the result non-zero; places that move are printed and tallied but leave
  // it at 0.
  return tally.gone;
}

}  // namespace halcyra

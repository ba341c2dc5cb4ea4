// The places of a save's backlog entries by what stands there (script/LineIdentity.h), kept in a
// file beside the save ("Save%03dl.dat") so that resuming from an entry of an old save finds its
// line again after the game was patched. The save file itself keeps its layout; the place of
// the line the save resumes at also travels inside it (GameState::resumeLine).
//
// Layout: kMark, the checksum of the save record the file belongs to, one LineIdentity per
// backlog ring entry (GameState::kBacklogEntries, in ring order), and the 32-bit sum of the
// bytes before it. The file is written before its save, each through a temporary file renamed
// over the old one: a crash between the two leaves a file whose save checksum no longer
// matches, which is then passed over like a missing one.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "script/GameState.h"
#include "script/LineIdentity.h"

namespace halcyra {

using LogLines = std::array<LineIdentity, GameState::kBacklogEntries>;

class LinePlacesFile {
 public:
  static constexpr char kMark[4] = {'H', 'L', 'P', '1'};

  // "Save%03dl.dat", among the player's files.
  static std::string FileName(int slot);
  // Writes the places of the save whose record carries saveChecksum; false when it could not be
  // written whole (the old file then stays, and no longer matches the new save).
  static bool Write(std::string_view fileName, const LogLines& lines, std::uint32_t saveChecksum);
  // Reads the places written for the save whose record carries saveChecksum. False, with lines
  // all unset, when the file is missing, damaged, of another length or of another save.
  static bool Read(std::string_view fileName, std::uint32_t saveChecksum, LogLines& lines);
};

}  // namespace halcyra

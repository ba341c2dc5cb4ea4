// Installs a game program over an installed game: checks that the game is not running and is
// installed in the folder, keeps the installed program as "halcyra.old", writes the new one,
// stamps its file times, and reads it back to verify it.
//
// The game folder holds a whole runnable program at every moment, whenever the updater dies:
// the new program and the copy of the old one are written to temporary files beside the program
// (flushed, with their permissions and times), and only then renamed into place, the new program
// first, so that the previous backup is replaced only once the new program is in. A temporary
// file left by an updater that died is removed and made again by the next update.
//
// Nothing is written through a link: the temporary files are created new, and a link, folder or
// other non-file standing at any name the update writes or replaces is refused by name before
// anything changes. The carried program must be a whole program of this computer's kind
// (IsWholeElfOfThisComputer).
//
// Every failure is reported once through the UpdateReporter; a failure before the new program is
// in place removes the temporary files and leaves the folder as it was; one after says that the
// new program is in and where the old one was left.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "resource/CMutex.h"
#include "updater/UpdateFiles.h"
#include "updater/UpdateReporter.h"

namespace halcyra::updater {

inline constexpr char kProgramName[] = "halcyra";
inline constexpr char kBackupName[] = "halcyra.old";
inline constexpr char kNewProgramName[] = "halcyra.new";
inline constexpr char kNewBackupName[] = "halcyra.old.new";
// The file times every installed program gets: 27 December 2007, 03:03:00 local time.
inline constexpr LocalTime kProgramTime{2007, 12, 27, 3, 3, 0};

enum class UpdateOutcome {
  kUpdated,
  kFailed,     // reported; the updater stays open
  kCancelled,  // the person gave up while the game ran; the updater closes
};

// A folder with a "/" at its end, as the file names are joined to it; empty stays empty.
std::string FolderWithSeparator(const std::string& folder);

class GameUpdater {
 public:
  // All borrowed. program is the whole new program file; lockName the name the game's
  // single-instance locks start with (its own name in tests); each game folder has its own.
  GameUpdater(UpdateFiles& files, UpdateReporter& reporter, std::span<const std::uint8_t> program,
              const char* lockName);

  // Updates the game in folder (a host path, with or without the trailing "/"). The game's
  // lock is held for the whole update, so that the game cannot start while its program is
  // being replaced.
  UpdateOutcome UpdateGame(const std::string& folder);

 private:
  bool WaitUntilTheGameIsClosed(CMutex& lock, const std::string& folder);
  bool IsInstalled(const std::string& folder);
  bool OnlyFilesStandInTheWay(const std::string& dir);
  bool CarriesARunnableProgram();
  bool WriteFiles(const std::string& dir);
  bool CopyInstalledProgram(const std::string& target, const std::string& copy,
                            unsigned& permissions);
  bool WriteFile(const std::string& path, std::span<const std::uint8_t> bytes,
                 unsigned permissions, bool stamp);
  bool VerifyProgram(const std::string& written, const std::string& target);
  bool PutProgramInPlace(const std::string& dir);
  bool KeepBackup(const std::string& dir);
  void RemoveTemporaryFiles(const std::string& dir);
  bool Fail(std::string_view message);
  bool Fail(std::string_view message, const std::string& path);

  UpdateFiles& files_;
  UpdateReporter& reporter_;
  std::span<const std::uint8_t> program_;
  const char* lockName_;
};

}  // namespace halcyra::updater

// Installs a game program over an installed game: checks that the game is not running and is
// installed in the folder, keeps the installed program as "halcyra.old", writes the new one,
// stamps its file times, and reads it back to verify it.
//
// Every failure is reported once through the UpdateReporter. A failure after the installed
// program was set aside puts it back, so that a failed update leaves a game that still starts.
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
  // All borrowed. program is the whole new program file; lockName the game's single-instance
  // lock (its own name in tests).
  GameUpdater(UpdateFiles& files, UpdateReporter& reporter, std::span<const std::uint8_t> program,
              const char* lockName);

  // Updates the game in folder (a host path, with or without the trailing "/"). The game's
  // lock is held for the whole update, so that the game cannot start while its program is
  // being replaced.
  UpdateOutcome UpdateGame(const std::string& folder);

 private:
  bool WaitUntilTheGameIsClosed(CMutex& lock);
  bool IsInstalled(const std::string& folder);
  bool SetAsideInstalledProgram(const std::string& target, const std::string& backup,
                                unsigned& permissions);
  bool WriteProgram(const std::string& target, unsigned permissions);
  bool VerifyProgram(const std::string& target);
  void PutBackInstalledProgram(const std::string& target, const std::string& backup);
  bool Fail(std::string_view message);
  bool Fail(std::string_view message, const std::string& path);

  UpdateFiles& files_;
  UpdateReporter& reporter_;
  std::span<const std::uint8_t> program_;
  const char* lockName_;
};

}  // namespace halcyra::updater

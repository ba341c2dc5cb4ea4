// The updater's command line: no arguments opens the window; "--install DIR" updates the game
// in DIR without a window, for scripts and packagers; "--help" prints the usage.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "updater/UpdateFiles.h"

namespace halcyra::updater {

enum UpdaterExitCode : int {
  kUpdaterSuccess = 0,
  kUpdaterFailure = 1,     // the update failed, or the window could not be opened
  kUpdaterUsageError = 2,  // arguments the updater does not know
};

class UpdaterCommandLine {
 public:
  enum class Mode { kWindow, kInstall, kHelp, kVersion, kUsageError };

  // arguments leave out the program's name.
  static UpdaterCommandLine Parse(const std::vector<std::string>& arguments);
  static const char* Usage();

  Mode GetMode() const { return mode_; }
  // The folder of --install.
  const std::string& Folder() const { return folder_; }

  // Updates the game in folder with every message written to err (the question asked while the
  // game runs is answered with cancel); kUpdaterSuccess or kUpdaterFailure.
  static int Install(const std::string& folder, UpdateFiles& files,
                     std::span<const std::uint8_t> program, const char* lockName, std::FILE* err);

 private:
  Mode mode_ = Mode::kWindow;
  std::string folder_;
};

}  // namespace halcyra::updater

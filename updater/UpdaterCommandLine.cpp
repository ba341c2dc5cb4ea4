/*
 * Turns the argument list into a mode, supplies the usage text and runs an update without a
 * window. Parse accepts only exact argument counts and spellings, and anything else becomes
 * kUsageError. Install pairs a ConsoleReporter on err with a GameUpdater and maps the outcome to
 * an exit code.
 */
#include "updater/UpdaterCommandLine.h"

#include "updater/ConsoleReporter.h"
#include "updater/GameUpdater.h"
#include "updater/UpdaterTexts.h"

namespace halcyra::updater {

UpdaterCommandLine UpdaterCommandLine::Parse(const std::vector<std::string>& arguments) {
  UpdaterCommandLine line;
  // No arguments keeps the default kWindow.
  if (arguments.empty()) return line;
  if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
    line.mode_ = Mode::kHelp;
  } else if (arguments.size() == 1 && arguments[0] == "--version") {
    line.mode_ = Mode::kVersion;
  } else if (arguments.size() == 2 && arguments[0] == "--install" && !arguments[1].empty()) {
    line.mode_ = Mode::kInstall;
    line.folder_ = arguments[1];
  } else {
    // Extra arguments, such as "--help x", also land here.
    line.mode_ = Mode::kUsageError;
  }
  return line;
}

const char* UpdaterCommandLine::Usage() {
  return "usage: updater [--install DIR | --help | --version]\n"
         "Installs the game program this updater carries (the halcyra build) over an installed\n"
         "game, keeping the old program as halcyra.old.\n"
         "  (no arguments)  open the updater window; \"Update\" updates the game folder the game\n"
         "                  recorded when it last started, the second button a folder you pick\n"
         "  --install DIR   update the game in DIR without a window; messages go to standard\n"
         "                  error; exit status 0 when updated, 1 when not\n"
         "  --help          show this text\n"
         "  --version       print the engine's version\n";
}

int UpdaterCommandLine::Install(const std::string& folder, UpdateFiles& files,
                                std::span<const std::uint8_t> program, const char* lockName,
                                std::FILE* err) {
  ConsoleReporter reporter(err);
  GameUpdater updater(files, reporter, program, lockName);
  // Both kCancelled and kFailed give failure. The success line is written only after kUpdated.
  if (updater.UpdateGame(folder) != UpdateOutcome::kUpdated) return kUpdaterFailure;
  reporter.ReportSuccess(Tr(texts::kUpdated));
  return kUpdaterSuccess;
}

}  // namespace halcyra::updater

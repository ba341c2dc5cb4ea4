// The updater program: installs the game program it carries over an installed game.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/EngineVersion.h"
#include "platform/dialogs/SdlFormWindow.h"
#include "platform/files/GameFolderKey.h"
#include "resource/CMutex.h"
#include "updater/EmbeddedGame.h"
#include "updater/HostUpdateFiles.h"
#include "updater/TMainForm.h"
#include "updater/UpdaterCommandLine.h"

namespace {

// The window, files, folder string and program all outlive form.Run on this frame, as TMainForm
// borrows them.
int RunWindow() {
  halcyra::SdlFormWindow window;
  halcyra::updater::HostUpdateFiles files;
  halcyra::updater::TMainForm form(window, files, halcyra::updater::EmbeddedGame(),
                                   halcyra::GameFolderKey::UserConfigFolder(),
                                   halcyra::kInstanceLockName);
  if (form.Run()) return halcyra::updater::kUpdaterSuccess;
  // Run is false only when the window cannot open, for example without a display, so the message
  // points to the windowless mode.
  std::fputs("updater: the window could not be opened; use --install DIR without a display\n",
             stderr);
  return halcyra::updater::kUpdaterFailure;
}

}  // namespace

int main(int argc, char** argv) {
  using halcyra::updater::UpdaterCommandLine;
  const UpdaterCommandLine line =
      UpdaterCommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
  switch (line.GetMode()) {
    case UpdaterCommandLine::Mode::kHelp:
      std::fputs(UpdaterCommandLine::Usage(), stdout);
      return halcyra::updater::kUpdaterSuccess;
    case UpdaterCommandLine::Mode::kVersion:
      std::printf("halcyra %s\n", halcyra::EngineVersion());
      return halcyra::updater::kUpdaterSuccess;
    case UpdaterCommandLine::Mode::kUsageError:
      // Usage goes to standard error, and exit status 2 tells a script that the arguments were
      // wrong.
      std::fputs(UpdaterCommandLine::Usage(), stderr);
      return halcyra::updater::kUpdaterUsageError;
    // Braces give files a scope limited to this case.
    case UpdaterCommandLine::Mode::kInstall: {
      halcyra::updater::HostUpdateFiles files;
      return UpdaterCommandLine::Install(line.Folder(), files, halcyra::updater::EmbeddedGame(),
                                         halcyra::kInstanceLockName, stderr);
    }
    case UpdaterCommandLine::Mode::kWindow: break;
  }
  // Every other case returns inside the switch, so only kWindow reaches here.
  return RunWindow();
}

/*
 * Takes a lock named from the lock prefix and the game folder. If another copy holds it, the
 * program returns kExitAlreadyRunning; if the lock fails for another reason, it warns and carries
 * on. The platform is made only after the lock, and the window lives in its own block so it is
 * destroyed before the lock closes.
 */
#include "app/Program.h"

#include <cstdio>
#include <filesystem>

#include "platform/files/InstanceLock.h"
#include "resource/CMutex.h"

namespace halcyra {
namespace {

// The folder the main window plays: the program's own.
std::string GameFolderOf(const std::string& executablePath) {
  const std::string folder = std::filesystem::path(executablePath).parent_path().string();
  // A bare file name has no parent folder, so "." stands for the current one.
  return folder.empty() ? "." : folder;
}

}  // namespace

int RunProgram(const ProgramOptions& options,
               const std::function<std::unique_ptr<Platform>()>& makePlatform) {
  CMutex lock;
  const std::string gameFolder = GameFolderOf(options.form.executablePath);
  if (!lock.Create(InstanceLock::GameFolderLockName(options.lockName, gameFolder))) {
    if (lock.HeldElsewhere()) return kExitAlreadyRunning;
    std::fprintf(stderr, "halcyra: %s; the game starts without the lock against a second copy\n",
                 lock.Problem().c_str());
  }
  const std::unique_ptr<Platform> platform = makePlatform();
  bool ran = false;
  {
    TMainForm form(*platform, options.form);
    ran = form.Run();
  }
  lock.Close();
  if (!ran) {
    std::fprintf(stderr, "halcyra: the game window could not be opened\n");
    return kExitNoWindow;
  }
  return kExitNormal;
}

}  // namespace halcyra

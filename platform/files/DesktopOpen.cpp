/*
 * Spawns xdg-open, found on PATH, with the target as its one argument, and waits for its exit
 * status.
 */
#include "platform/files/DesktopOpen.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

namespace halcyra {

bool OpenWithDesktop(const std::string& target) {
  std::string program = "xdg-open";
  std::string argument = target;
  char* arguments[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ) != 0) return false;
  int status = 0;
  // A signal interrupting the wait (EINTR) retries it; any other error gives false.
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace halcyra

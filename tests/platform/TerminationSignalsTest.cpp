#include "platform/window/TerminationSignals.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace halcyra {
namespace {

// In a child process, as the flag lasts for the process: the signal arrives after the handlers
// were installed; the child's exit code is 0 when it lived on and saw the request, 1 when it
// lived on without seeing it.
int ChildAfterSignal(int number) {
  const pid_t child = fork();
  if (child == 0) {
    const bool installed = InstallTerminationHandlers();
    const bool before = TerminationRequested();
    raise(number);
    _exit(installed && !before && TerminationRequested() ? 0 : 1);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Logout, shutdown and kill (SIGTERM), Ctrl+C (SIGINT) and a lost terminal or session (SIGHUP)
// do not end the program on the spot: they ask the game to quit as the player would.
TEST(TerminationSignalsTest, EachTerminateSignalIsNotedInsteadOfEndingTheProcess) {
  for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(ChildAfterSignal(number), 0);
  }
}

}  // namespace
}  // namespace halcyra

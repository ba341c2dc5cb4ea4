#include "tests/support/KilledWrite.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace halcyra::testing {

int RunKilledByFileSizeLimit(std::size_t limitBytes, const std::function<void()>& write) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    // The default action of SIGXFSZ ends the process, which is the point.
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = limitBytes;
    setrlimit(RLIMIT_FSIZE, &limit);
    write();
    _exit(0);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
}

}  // namespace halcyra::testing

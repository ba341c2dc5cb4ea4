/*
 * Runs the real programs as child processes of a test and gives them a virtual X server.
 * StartProgram forks and execs a program from "/" with extra environment settings and an optional
 * standard error file, and WaitForExit polls that child until it ends or kPatience runs out.
 * VirtualDisplay starts Xvfb with -displayfd over a pipe, reads back the display number Xvfb
 * writes, and keeps the DISPLAY and XAUTHORITY settings that Run puts before each shell command;
 * its destructor ends the server.
 */
#include "tests/e2e/VirtualDisplay.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace halcyra::testing {

bool ToolsInstalled(std::initializer_list<const char*> tools) {
  for (const char* tool : tools) {
    // The shell's exit status is 0 only when the name resolves to a command; any output is thrown
    // away.
    const std::string command = std::string("command -v ") + tool + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return false;
  }
  return true;
}

pid_t StartProgram(const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment, const std::string& errorFile) {
  const pid_t pid = fork();
  // The parent gets the child's pid, or -1 when fork fails, and returns at once; everything below
  // runs only in the child.
  if (pid != 0) return pid;
  // putenv keeps the pointer it is given rather than a copy; the child execs or exits before the
  // caller's vector can go away.
  for (const std::string& setting : environment) putenv(const_cast<char*>(setting.c_str()));
  if (!errorFile.empty()) {
    const int file = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Exit code 127, the shell's code for a command not found, so a failed redirect shows up in
    // WaitForExit like a failed exec.
    if (file < 0 || dup2(file, STDERR_FILENO) < 0) _exit(127);
    close(file);
  }
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // execvp searches PATH for argv[0] and returns only when it fails.
  if (chdir("/") == 0) execvp(argv[0], argv.data());
  _exit(127);
}

int WaitForExit(pid_t pid) {
  const auto giveUp = std::chrono::steady_clock::now() + kPatience;
  int status = 0;
  // With WNOHANG, waitpid returns 0 while the child still runs.
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > giveUp) {
      kill(pid, SIGKILL);
      // The blocking wait reaps the killed child so that it does not linger.
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  // For example, a child that calls exit(2) gives 2; one ended by a signal gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

// Reads the display number Xvfb writes once it listens; empty when it ends or stays silent.
std::string ReadDisplayNumber(int descriptor) {
  std::string number;
  const auto giveUp = std::chrono::steady_clock::now() + kPatience;
  char c = 0;
  while (std::chrono::steady_clock::now() < giveUp) {
    // The deadline is checked only between bytes: a read blocks until Xvfb writes, or returns 0
    // once every write end is closed, which happens when Xvfb ends.
    const ssize_t got = read(descriptor, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0 || c == '\n') break;
    number.push_back(c);
  }
  return number;
}

}  // namespace

VirtualDisplay::VirtualDisplay(const TempFolder& folder, const std::string& screen)
    : authority_("XAUTHORITY=" + folder.File("Xauthority")) {
  int channel[2];
  // Without a pipe, pid_ stays -1 and display_ stays empty, so IsUp is false and the destructor
  // has nothing to stop.
  if (pipe(channel) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    close(channel[0]);
    const std::string descriptor = std::to_string(channel[1]);
    // A display of its own for the whole test: no reset when the last client leaves.
    execlp("Xvfb", "Xvfb", "-displayfd", descriptor.c_str(), "-screen", "0", screen.c_str(),
           "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  // The parent must close its own write end, or the read below would never see end of file when
  // Xvfb exits without writing.
  close(channel[1]);
  const std::string number = pid_ > 0 ? ReadDisplayNumber(channel[0]) : "";
  close(channel[0]);
  // For example, Xvfb writing "99\n" gives "DISPLAY=:99".
  if (!number.empty()) display_ = "DISPLAY=:" + number;
}

VirtualDisplay::~VirtualDisplay() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  // WaitForExit also reaps the server, killing it with SIGKILL if it outlives kPatience.
  WaitForExit(pid_);
}

bool VirtualDisplay::Run(const std::string& command) const {
  // Settings placed before a shell command apply to that command alone.
  const std::string line = "cd / && " + display_ + " " + authority_ + " " + command;
  return std::system(line.c_str()) == 0;
}

}  // namespace halcyra::testing

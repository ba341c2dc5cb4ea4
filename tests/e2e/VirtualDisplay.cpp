#include "tests/e2e/VirtualDisplay.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace halcyra::testing {

bool ToolsInstalled(std::initializer_list<const char*> tools) {
  for (const char* tool : tools) {
    const std::string command = std::string("command -v ") + tool + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return false;
  }
  return true;
}

pid_t StartProgram(const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment, const std::string& errorFile) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  for (const std::string& setting : environment) putenv(const_cast<char*>(setting.c_str()));
  if (!errorFile.empty()) {
    const int file = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0 || dup2(file, STDERR_FILENO) < 0) _exit(127);
    close(file);
  }
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  if (chdir("/") == 0) execvp(argv[0], argv.data());
  _exit(127);
}

int WaitForExit(pid_t pid) {
  const auto giveUp = std::chrono::steady_clock::now() + kPatience;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > giveUp) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

VirtualDisplay::VirtualDisplay(const TempFolder& folder, const std::string& screen)
    : folder_(folder), stopFile_(folder.File("stop")) {
  const std::string script = "echo \"DISPLAY=$DISPLAY XAUTHORITY=$XAUTHORITY\" >'" +
                             folder.File("display.txt") + "'; while [ ! -e '" + stopFile_ +
                             "' ]; do sleep 0.1; done";
  pid_ = StartProgram({"xvfb-run", "-a", "-s", "-screen 0 " + screen, "sh", "-c", script}, {});
  PollUntil([&] {
    std::istringstream words(folder_.Exists("display.txt") ? folder_.Read("display.txt") : "");
    words >> display_ >> authority_;
    return !authority_.empty();
  });
}

VirtualDisplay::~VirtualDisplay() {
  folder_.Write("stop", "");
  WaitForExit(pid_);
}

bool VirtualDisplay::Run(const std::string& command) const {
  const std::string line = "cd / && " + display_ + " " + authority_ + " " + command;
  return std::system(line.c_str()) == 0;
}

}  // namespace halcyra::testing

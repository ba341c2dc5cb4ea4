/*
 * Splits parameter lines and starts programs with posix_spawnp, passing on this process's
 * environment. StartProgram leaves the child running and reaps it on a detached thread.
 * RunProgramForOutput sends the child's standard output through a pipe, reads it to the end, then
 * waits for the exit status.
 */
#include "platform/files/ProgramLaunch.h"

#include <spawn.h>
#include <sys/wait.h>

#include <unistd.h>

#include <array>
#include <cerrno>
#include <thread>

extern char** environ;

namespace halcyra {
namespace {

// The game does not wait for the program, but a thread of its own collects its end, so that it
// is not left as a zombie while the game runs.
void ReapWhenItEnds(pid_t child) {
  std::thread([child] {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

}  // namespace

std::vector<std::string> SplitParameters(std::string_view parameters) {
  std::vector<std::string> arguments;
  std::string current;
  bool inArgument = false;
  bool quoted = false;
  for (const char c : parameters) {
    // A quote only toggles grouping and marks an argument begun, so a "b c" "" gives "a", "b c"
    // and an empty argument, and ab"c d" gives "abc d".
    if (c == '"') {
      quoted = !quoted;
      inArgument = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (inArgument) arguments.push_back(current);
      current.clear();
      inArgument = false;
    } else {
      current += c;
      inArgument = true;
    }
  }
  if (inArgument) arguments.push_back(current);
  return arguments;
}

bool StartProgram(const std::string& program, std::string_view parameters) {
  if (program.empty()) return false;
  std::vector<std::string> arguments = SplitParameters(parameters);
  // argv needs non-const char*, so it points into these local copies, which must outlive the spawn
  // call.
  std::string name = program;
  std::vector<char*> argv{name.data()};
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  // posix_spawnp returns an error number, not -1, so any non-zero value is a failure.
  if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    return false;
  }
  ReapWhenItEnds(child);
  return true;
}

bool RunProgramForOutput(const std::vector<std::string>& command, std::string& output) {
  if (command.empty()) return false;
  std::vector<std::string> arguments = command;
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // In the child, the write end becomes standard output, then both original ends are closed so it
  // holds only stdout.
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  pid_t child = 0;
  const bool started =
      posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write end, or read would never see end of file; after a failed spawn
  // read returns 0 at once.
  close(pipeEnds[1]);
  output.clear();
  std::array<char, 4096> block;
  for (;;) {
    const ssize_t got = read(pipeEnds[0], block.data(), block.size());
    if (got > 0) {
      output.append(block.data(), static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  close(pipeEnds[0]);
  // Checked only after both pipe ends are closed, so no path leaves them open.
  if (!started) return false;
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  // A child ended by a signal is not WIFEXITED and counts as failure.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace halcyra

#include "tests/support/RunTool.h"

#include <sys/wait.h>

#include <cstdlib>

namespace halcyra::testing {

int RunTool(const TempFolder& folder, const std::vector<std::string>& arguments) {
  return RunProgram(HALCYRA_TOOL_PATH, folder, arguments);
}

int RunProgram(const std::string& program, const TempFolder& folder,
               const std::vector<std::string>& arguments) {
  // A game the program plays keeps its log in the test's folder, not in the developer's.
  std::string command = "cd / && XDG_STATE_HOME='" + folder.File("state") + "' '" + program + "'";
  for (const std::string& argument : arguments) command += " '" + argument + "'";
  command += " >'" + folder.File("stdout.txt") + "' 2>'" + folder.File("stderr.txt") + "'";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace halcyra::testing

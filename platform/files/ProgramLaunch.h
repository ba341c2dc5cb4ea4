// Starting another program directly, without a shell: the debug tools open the running script in
// the writer's text editor this way, and halcyra-tool runs the system's tools this way.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace halcyra {

// A parameter line cut into arguments at blanks and tabs; double quotes group blanks into one
// argument and are taken out.
std::vector<std::string> SplitParameters(std::string_view parameters);

// Starts program (a path, or a name looked up in PATH) with the arguments of parameters and does
// not wait for it; false when it could not be started.
bool StartProgram(const std::string& program, std::string_view parameters);

// Runs command[0] (a path, or a name looked up in PATH) with the rest as its arguments and waits
// for its end, its standard output collected in output (its standard error is the caller's).
// False when it could not be started or did not exit with status 0.
bool RunProgramForOutput(const std::vector<std::string>& command, std::string& output);

}  // namespace halcyra

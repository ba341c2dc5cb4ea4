// halcyra-tool test: a game's routes, coverage and checkpoints, for makers and their CI.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/halcyra-tool/Arguments.h"
#include "tools/halcyra-tool/Commands.h"
#include "tools/halcyra-tool/GameTest.h"

namespace halcyra {
namespace {

// Printed to stdout for --help and added to the message for a missing folder or an unknown option.
constexpr char kUsage[] =
    "usage: halcyra-tool test GAMEDIR [--routes] [--update] [--junit FILE]\n"
    "                         [--tests DIR] [--max-routes N] [--frames N]\n"
    "                         [--renderer software|accelerated]\n"
    "Plays the game in GAMEDIR headless on a virtual clock at the quickest auto-mode pace, from\n"
    "the title menu's start back to the title, taking the first answer of every choice. --routes\n"
    "plays every route instead (depth-first through the choices, at most N routes, 100 by\n"
    "default) and lists the statement lines of the scripts it entered that no route reached,\n"
    "with each script's share reached. Each route fails on a script error box (missing files\n"
    "among them), a script that runs off its end, more than 100 choices, or no return to the\n"
    "title within N frames (20000 by default). Checkpoints (a comment line \";@check NAME\" in a\n"
    "script, or NAME SCRIPT LINE in tests/checkpoints.txt) keep the first frame shown after them\n"
    "while the game waits for the player, a fingerprint of the sound until that wait ended, the\n"
    "speech log and the variables; each is compared with its golden result in\n"
    "GAMEDIR/tests/golden/ (a differing frame leaves golden, new and changes side by side in\n"
    "tests/differences/NAME.png), and --update accepts the new results as golden. Each\n"
    "tests/NAME.in, an input script as run --input takes, is played as a player plays and\n"
    "checked the same way. --tests DIR reads checkpoints.txt and NAME.in and keeps golden/ and\n"
    "differences/ in DIR instead of GAMEDIR/tests. --junit writes the results as JUnit XML.\n"
    "The exit status is 1 when any test failed.\n";

// Returns exit code 1, so a caller can return Fail(...) directly.
int Fail(const std::string& message) {
  std::fprintf(stderr, "halcyra-tool test: %s\n", message.c_str());
  return 1;
}

// Reads one option; returns -1 to go on, or the exit code to stop with.
int ParseOption(int argc, char** argv, int& i, GameTestOptions& options) {
  const std::string argument = argv[i];
  // An option that needs a value but comes last fails its && hasValue test and falls to the
  // unknown-or-incomplete branch.
  const bool hasValue = i + 1 < argc;
  if (argument == "--routes") {
    options.allRoutes = true;
  } else if (argument == "--update") {
    options.update = true;
  } else if (argument == "--junit" && hasValue) {
    // Resolved against the current folder at parse time, like the other paths given on the command
    // line.
    options.junitFile = std::filesystem::absolute(argv[++i]);
  } else if (argument == "--tests" && hasValue) {
    options.testsFolder = std::filesystem::absolute(argv[++i]).lexically_normal();
  } else if (argument == "--max-routes" && hasValue) {
    // ParseInteger bounds the value; anything outside 1 to 100000 stops the command with exit code
    // 1.
    if (!ParseInteger(argv[++i], 1, 100000, options.routeLimit)) return Fail("--max-routes needs a number from 1 to 100000");
  } else if (argument == "--frames" && hasValue) {
    if (!ParseInteger(argv[++i], 1, 10000000, options.frameLimit)) return Fail("--frames needs a number from 1 to 10000000");
  } else if (argument == "--renderer" && hasValue) {
    const std::string renderer = argv[++i];
    if (renderer != "software" && renderer != "accelerated") return Fail("--renderer needs software or accelerated");
    // Any value other than software or accelerated was already rejected above, so this sets true
    // only for accelerated.
    options.accelerated = renderer == "accelerated";
  } else {
    return Fail("unknown or incomplete option " + argument + "\n" + kUsage);
  }
  return -1;
}

int ParseArguments(int argc, char** argv, GameTestOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    // Only arguments that start with "--" are options; a single-dash argument such as "-h" is
    // taken as the game folder.
    if (argument.rfind("--", 0) == 0) {
      if (const int code = ParseOption(argc, argv, i, options); code >= 0) return code;
    } else if (options.gameFolder.empty()) {
      options.gameFolder = std::filesystem::absolute(argument).lexically_normal();
    } else {
      return Fail("more than one game folder given");
    }
  }
  if (options.gameFolder.empty()) return Fail(std::string("no game folder given\n") + kUsage);
  // lexically_normal keeps a trailing separator, which leaves the file name empty, e.g.
  // "/games/mine/"; parent_path then gives "/games/mine".
  if (options.gameFolder.filename().empty()) options.gameFolder = options.gameFolder.parent_path();
  std::error_code code;
  // With the error_code form, a failed status check counts as "not a folder" instead of throwing.
  if (!std::filesystem::is_directory(options.gameFolder, code)) return Fail("no such game folder: " + options.gameFolder.string());
  // The default is applied only after the game folder is known, so an explicit --tests always
  // wins.
  if (options.testsFolder.empty()) options.testsFolder = options.gameFolder / "tests";
  return -1;
}

}  // namespace

int RunTestCommand(int argc, char** argv) {
  GameTestOptions options;
  // ParseArguments returns -1 to go on; any code of 0 or more is returned as the exit status.
  if (const int code = ParseArguments(argc, argv, options); code >= 0) return code;
  // The options are moved into GameTest, and Run's result becomes the exit status, 1 when any test
  // failed.
  return GameTest(std::move(options)).Run();
}

}  // namespace halcyra

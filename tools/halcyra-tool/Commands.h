// The subcommands of halcyra-tool. Each is called like a program's main: argv[0] is the
// subcommand's own name ("arc") and argv[1..argc-1] its arguments. Each returns the process exit
// code: 0 on success, 1 after writing a message to stderr. "--help" prints its usage to stdout.
#pragma once

namespace halcyra {

// arc pack | list | extract | scramble-script (ArcCommand.cpp).
int RunArcCommand(int argc, char** argv);

// check GAMEDIR: every script and data file read without playing (CheckCommand.cpp).
int RunCheckCommand(int argc, char** argv);

// dist GAMEDIR OUT.tar.gz: a release of the game for players of other machines (DistCommand.cpp).
int RunDistCommand(int argc, char** argv);
// new DIR [--title NAME]: a starter game (NewCommand.cpp).
int RunNewCommand(int argc, char** argv);

// reset GAMEDIR [--saves] [--read] [--settings]: a game folder as a new player finds it
// (ResetCommand.cpp).
int RunResetCommand(int argc, char** argv);

// test GAMEDIR: every route played, checkpoints compared with golden results (TestCommand.cpp).
int RunTestCommand(int argc, char** argv);

// run GAMEDIR with scripted input and screenshots on the headless platform (RunCommand.cpp).
int RunRunCommand(int argc, char** argv);

}  // namespace halcyra

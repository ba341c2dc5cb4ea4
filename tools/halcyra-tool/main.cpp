// halcyra-tool: one program, one subcommand per task; see Commands.h.
#include <cstdio>
#include <string_view>

#include "platform/EngineVersion.h"
#include "tools/halcyra-tool/Commands.h"
#include "tools/halcyra-tool/PictureCommand.h"
#include "tools/halcyra-tool/SoundCommand.h"

namespace halcyra {
namespace {

// The exit status of a command line the tool does not understand, as for the other programs.
constexpr int kUsageError = 2;

// One row of the command table: the word matched against the first argument, the function that
// runs it, and the line PrintUsage shows for it.
struct Subcommand {
  const char* name;
  int (*run)(int argc, char** argv);
  const char* summary;
};

// Adding a subcommand: declare its Run function in Commands.h and add a row here.
constexpr Subcommand kSubcommands[] = {
    {"arc", RunArcCommand, "pack, list and extract archives; scramble scripts"},
    {"check", RunCheckCommand, "read every script and data file of a game and list its faults"},
    {"dist", RunDistCommand, "make a release of a game for players of other Linux machines"},
    {"new", RunNewCommand, "write a starter game that plays at once, to build a game from"},
    {"picture", RunPictureCommand, "decode a BMP/PSD (loose or from cg.dat) to PNG; convert a PNG to PSD/BMP"},
    {"reset", RunResetCommand, "delete the saves, read list and settings playing left in a game folder"},
    {"run", RunRunCommand, "play a game folder headless: scripted input, screenshots"},
    {"sound", RunSoundCommand, "decode a sound to 16-bit PCM WAVE; wrap an Ogg Vorbis file as WAVE"},
    {"test", RunTestCommand, "play every route of a game headless and compare its checkpoints"},
};

void PrintUsage(std::FILE* stream) {
  std::fprintf(stream,
               "usage: halcyra-tool COMMAND [ARGUMENTS...]\n"
               "       halcyra-tool COMMAND --help\n"
               "       halcyra-tool --help | --version\n\ncommands:\n");
  for (const Subcommand& subcommand : kSubcommands) {
    // Names are padded to ten columns so the summaries line up; a longer name would push its
    // summary to the right.
    std::fprintf(stream, "  %-10s %s\n", subcommand.name, subcommand.summary);
  }
}

int Run(int argc, char** argv) {
  if (argc < 2) {
    PrintUsage(stderr);
    return kUsageError;
  }
  const std::string_view command = argv[1];
  if (command == "--help" || command == "-h" || command == "help") {
    // Help that was asked for goes to standard output with status 0; usage printed because of an
    // error goes to standard error with kUsageError.
    PrintUsage(stdout);
    return 0;
  }
  if (command == "--version") {
    std::printf("halcyra %s\n", EngineVersion());
    return 0;
  }
  for (const Subcommand& subcommand : kSubcommands) {
    // The first row whose name matches wins. The subcommand gets argv shifted by one, so its
    // argv[0] is the command word: "halcyra-tool arc list x" reaches RunArcCommand with argc 3 and
    // argv {"arc", "list", "x"}. Its return value becomes the exit status.
    if (command == subcommand.name) return subcommand.run(argc - 1, argv + 1);
  }
  std::fprintf(stderr, "halcyra-tool: unknown command \"%s\"\n", argv[1]);
  PrintUsage(stderr);
  return kUsageError;
}

}  // namespace
}  // namespace halcyra

int main(int argc, char** argv) { return halcyra::Run(argc, argv); }

/*
 * Parses the game's arguments into a mode and the overrides for this start. Parse skips a leading
 * "OpenDebugMode", then passes each argument to TakeOption, which moves the shared index past the
 * option and any value it takes. The loop stops at the first failure, or as soon as --help or
 * --version changes the mode, so later arguments are never read. Usage builds the help text around
 * the program's name.
 */
#include "app/GameCommandLine.h"

#include "config/GameFontSettings.h"

namespace halcyra {

GameCommandLine GameCommandLine::Parse(const std::vector<std::string>& arguments) {
  GameCommandLine line;
  // OpenDebugMode is accepted only at index 0; anywhere else TakeOption refuses it.
  std::size_t index = (!arguments.empty() && arguments[0] == "OpenDebugMode") ? 1 : 0;
  // For "--help --bogus" the loop ends after --help, so the unknown argument is never seen and the
  // mode stays kHelp.
  while (index < arguments.size() && line.mode_ == Mode::kPlay) {
    if (!line.TakeOption(arguments, index)) line.mode_ = Mode::kUsageError;
  }
  return line;
}

// Reads the option at index and moves past it (and its value); false, with the reason kept, when
// the option is unknown or lacks its value.
bool GameCommandLine::TakeOption(const std::vector<std::string>& arguments, std::size_t& index) {
  const std::string& option = arguments[index++];
  if (option == "--help" || option == "-h") {
    mode_ = Mode::kHelp;
  } else if (option == "--version") {
    mode_ = Mode::kVersion;
  } else if (option == "--window" || option == "--fullscreen") {
    // When both --window and --fullscreen are given, the later one wins, because each sets the
    // same optional.
    windowed_ = option == "--window";
  } else if (option == "--language") {
    if (index >= arguments.size() || !GameFontSettings::IsKnownLanguage(arguments[index])) {
      error_ = "--language needs ja or en";
      return false;
    }
    language_ = arguments[index++];
  } else if (option == "--game") {
    if (index >= arguments.size() || arguments[index].empty()) {
      error_ = "--game needs a game folder";
      return false;
    }
    gameFolder_ = arguments[index++];
  } else if (option == "OpenDebugMode") {
    error_ = "OpenDebugMode must be the first argument";
    return false;
  } else if (!option.empty() && option[0] != '-' && gameFolder_.empty()) {
    // A folder alone, as a desktop's "open with" or a file manager passes it.
    gameFolder_ = option;
  } else {
    // Also reached by a second bare argument, by one after --game, and by an empty argument,
    // because only the first non-option argument, while gameFolder_ is still empty, becomes the
    // folder.
    error_ = "unknown argument \"" + option + "\"";
    return false;
  }
  return true;
}

std::string GameCommandLine::Usage(std::string_view programName) {
  const std::string name(programName);
  return "usage: " + name + " [OpenDebugMode] [--game DIR | DIR] [--window | --fullscreen]\n"
         "       " + std::string(name.size(), ' ') + " [--language ja|en]\n"
         "       " + name + " --help | --version\n"
         "Plays the game in the program's own folder, or in DIR.\n"
         "  OpenDebugMode   (first) start in debug mode, with the scenario writer's tools\n"
         "  --game DIR      play the game folder DIR; its saves and settings follow the same\n"
         "                  rules as for a game beside the program; DIR alone does the same\n"
         "  --window        start in a window, whatever the settings say\n"
         "  --fullscreen    start in full screen\n"
         "  --language L    play in the language L (ja or en) instead of the game's own\n"
         "  --help          show this text\n"
         "  --version       print the engine's version\n";
}

}  // namespace halcyra

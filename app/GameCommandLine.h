// The game program's command line: "OpenDebugMode" first for debug mode (as game shortcuts have
// always passed it), then the options a player or a launcher gives: the game folder to play, the
// window mode and language for this start, --help and --version; a folder alone is the game folder, as a desktop
// passes it. Anything else is a usage error.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halcyra {

enum GameCommandLineExit : int {
  kGameUsageError = 2,  // arguments the game does not know; the usage went to standard error
};

class GameCommandLine {
 public:
  enum class Mode { kPlay, kHelp, kVersion, kUsageError };

  // arguments leave out the program's name.
  static GameCommandLine Parse(const std::vector<std::string>& arguments);
  // The usage text for the program named programName.
  static std::string Usage(std::string_view programName);

  Mode GetMode() const { return mode_; }
  // What was wrong, for a usage error.
  const std::string& Error() const { return error_; }
  // The folder given with --game; empty to play the game beside the program.
  const std::string& GameFolder() const { return gameFolder_; }
  // --window or --fullscreen for this start; unset to take the player's setting.
  std::optional<bool> Windowed() const { return windowed_; }
  // --language ja|en for this start; empty to take the game's own.
  const std::string& Language() const { return language_; }

 private:
  bool TakeOption(const std::vector<std::string>& arguments, std::size_t& index);

  Mode mode_ = Mode::kPlay;
  std::string error_;
  std::string gameFolder_;
  std::optional<bool> windowed_;
  std::string language_;
};

}  // namespace halcyra

// halcyra-tool new: writes a starter game that plays at once, for a maker to grow into their own.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/halcyra-tool/Commands.h"
#include "tools/halcyra-tool/StarterGame.h"

namespace halcyra {
namespace {

constexpr char kUsage[] =
    "usage: halcyra-tool new DIR [--title NAME]\n"
    "Writes a starter game into DIR (made when missing, refused when it holds anything): a short\n"
    "commented story in scr/open.scr with a background, a sprite, music, voices, a choice, a\n"
    "branch and a save point; every interface picture of the engine's screens as layered PSDs;\n"
    "game.ini (Title= NAME, by default DIR's name), Default.ini, the extras tables and a\n"
    "README.md that explains them.\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "halcyra-tool new: %s\n", message.c_str());
  return 1;
}

// A title goes into game.ini as one line: no line breaks or other control characters.
bool IsOneLine(const std::string& title) {
  for (const char c : title) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  }
  return !title.empty();
}

}  // namespace

int RunNewCommand(int argc, char** argv) {
  std::string folder;
  std::string title;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (argument == "--title" && i + 1 < argc) {
      title = argv[++i];
    } else if (argument.rfind("--", 0) == 0) {
      return Fail("unknown or incomplete option " + argument + "\n" + kUsage);
    } else if (folder.empty()) {
      folder = argument;
    } else {
      return Fail("more than one folder given\n" + std::string(kUsage));
    }
  }
  if (folder.empty()) return Fail(std::string("no folder given\n") + kUsage);
  const std::filesystem::path path = std::filesystem::path(folder).lexically_normal();
  if (title.empty()) title = std::filesystem::absolute(path).lexically_normal().filename().string();
  if (!IsOneLine(title)) return Fail("the title must be one line of text");
  std::error_code error;
  if (std::filesystem::exists(path, error) &&
      (!std::filesystem::is_directory(path, error) || !std::filesystem::is_empty(path, error))) {
    return Fail(folder + " is not an empty folder; nothing was written. Give a new folder's name.");
  }
  std::filesystem::create_directories(path, error);
  if (error) return Fail("cannot make " + folder + ": " + error.message());
  if (!StarterGame(title).Write(path)) return Fail("the game in " + folder + " is incomplete");
  std::printf("A new game \"%s\" is in %s.\n"
              "Play it:   halcyra --game %s\n"
              "Check it:  halcyra-tool check %s\n"
              "Then read %s/README.md and the comments of %s/scr/open.scr.\n",
              title.c_str(), folder.c_str(), folder.c_str(), folder.c_str(), folder.c_str(),
              folder.c_str());
  return 0;
}

}  // namespace halcyra

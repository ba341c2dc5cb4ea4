// halcyra-tool new: writes a starter game that plays at once, for a maker to grow into their own.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/halcyra-tool/Commands.h"
#include "tools/halcyra-tool/GameTest.h"
#include "tools/halcyra-tool/StarterGame.h"

namespace halcyra {
namespace {

constexpr char kUsage[] =
    "usage: halcyra-tool new DIR [--title NAME]\n"
    "Writes a starter game into DIR (made when missing, refused when it holds anything): a short\n"
    "commented story in scr/open.scr with a background, a sprite, music, voices, a choice, a\n"
    "branch and a save point; every interface picture of the engine's screens as layered PSDs;\n"
    "game.ini (Title= NAME, by default DIR's name), Default.ini, the extras tables, a README.md\n"
    "that explains them, and tests/ with the golden results of its two checkpoints, so that\n"
    "halcyra-tool test passes on it at once.\n";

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

// The folder's own name, for "." and "games/tale/" too.
std::string FolderName(const std::filesystem::path& path) {
  std::filesystem::path full = std::filesystem::absolute(path).lexically_normal();
  if (full.filename().empty()) full = full.parent_path();
  return full.filename().string();
}

// Why the starter game cannot go into folder, or "" when it can (missing or empty).
std::string WhyRefused(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = fs::status(folder, error);
  if (status.type() == fs::file_type::not_found) return "";
  if (error) return "cannot look into " + folder + ": " + error.message();
  if (status.type() != fs::file_type::directory) return folder + " is a file, not a folder";
  fs::directory_iterator entries(folder, error);
  if (error) return "cannot look into " + folder + ": " + error.message();
  if (entries == fs::directory_iterator()) return "";
  // The iterator's copies share one position: the first name is taken before moving on.
  const std::string first = entries->path().filename().string();
  entries.increment(error);
  const bool more = error || entries != fs::directory_iterator();
  return folder + " is not an empty folder (it holds " + first + (more ? " and more" : "") + ")";
}

// The starter's checkpoints start out accepted, as its engine shows them, so that its test
// passes at once and tells the maker what their first change altered.
bool AcceptStarterCheckpoints(const std::filesystem::path& folder) {
  GameTestOptions options;
  options.gameFolder = std::filesystem::absolute(folder).lexically_normal();
  options.testsFolder = options.gameFolder / "tests";
  options.allRoutes = true;
  options.update = true;
  options.printTable = false;
  return GameTest(std::move(options)).Run() == 0;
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
  if (const std::string why = WhyRefused(folder); !why.empty()) {
    return Fail(why + "; nothing was written. Give a new folder's name.");
  }
  if (title.empty()) title = FolderName(path);
  if (title.empty()) return Fail("the folder has no name to take the title from: give --title NAME");
  if (!IsOneLine(title)) return Fail("the title must be one line of text");
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (error) return Fail("cannot make " + folder + ": " + error.message());
  if (!StarterGame(title).Write(path)) return Fail("the game in " + folder + " is incomplete");
  if (!AcceptStarterCheckpoints(path)) return Fail("the checkpoints of the game in " + folder + " could not be accepted");
  std::printf("A new game \"%s\" is in %s.\n"
              "Play it:   halcyra --game %s\n"
              "Check it:  halcyra-tool check %s\n"
              "Test it:   halcyra-tool test %s --routes\n"
              "Then read %s/README.md and the comments of %s/scr/open.scr.\n",
              title.c_str(), folder.c_str(), folder.c_str(), folder.c_str(), folder.c_str(),
              folder.c_str(), folder.c_str());
  return 0;
}

}  // namespace halcyra

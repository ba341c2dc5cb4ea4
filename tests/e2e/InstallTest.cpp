// What `cmake --install` puts on a player's system: the programs, the desktop entry, icon and
// AppStream data a software centre reads, manual pages that tell what --help tells, the docs;
// and the Debian package made of it, whose programs run from wherever it is unpacked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/EngineVersion.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

namespace fs = std::filesystem;
using testing::RunProgram;
using testing::TempFolder;

// Paths relative to the install root; the tests put "root/" in front of them to find the files
// under the temporary folder.
constexpr char kDesktopEntry[] = "usr/share/applications/org.halcyra.Halcyra.desktop";
constexpr char kMetainfo[] = "usr/share/metainfo/org.halcyra.Halcyra.metainfo.xml";

// Reads the whole file as raw bytes. A file that cannot be opened reads as an empty string, so a
// later find on it simply fails.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Installs this build under folder/root with the prefix /usr, as a package build does.
void InstallInto(const TempFolder& folder) {
  // env sets DESTDIR for the cmake process alone, so the install writes to folder/root/usr and not
  // to /usr; stderr.txt is shown if cmake exits non-zero.
  ASSERT_EQ(RunProgram("/usr/bin/env", folder,
                       {"DESTDIR=" + folder.File("root"), HALCYRA_CMAKE_PATH, "--install",
                        HALCYRA_BUILD_DIR, "--prefix", "/usr"}),
            0)
      << folder.Read("stderr.txt");
}

TEST(InstallTest, TheInstallTreeHoldsEveryFile) {
  TempFolder folder;
  InstallInto(folder);
  for (const char* file :
       {"usr/bin/halcyra", "usr/bin/halcyra-gdi", "usr/bin/halcyra-tool", "usr/bin/updater",
        "usr/lib/halcyra/libhalcyra-movie.so", "usr/lib/halcyra/libhalcyra-midi.so",
        "usr/lib/halcyra/libhalcyra-speech.so",
        kDesktopEntry, kMetainfo, "usr/share/icons/hicolor/scalable/apps/org.halcyra.Halcyra.svg",
        "usr/share/man/man6/halcyra.6", "usr/share/man/man6/halcyra-gdi.6",
        "usr/share/man/man1/halcyra-tool.1", "usr/share/man/man1/updater.1",
        "usr/share/doc/halcyra/README.md", "usr/share/doc/halcyra/LICENSE",
        "usr/share/doc/halcyra/THIRD-PARTY.md", "usr/share/doc/halcyra/docs/script-reference.md",
        "usr/share/doc/halcyra/docs/tutorial.md",
        "usr/share/doc/halcyra/docs/architecture.md"}) {
    // A missing file is reported by its own name, and the loop goes on to check the rest.
    EXPECT_TRUE(folder.Exists(std::string("root/") + file)) << file;
  }
  const fs::perms perms = fs::status(folder.File("root/usr/bin/halcyra")).permissions();
  // The game binary must be executable by every user, not only by the owner who ran the install.
  EXPECT_NE(perms & fs::perms::others_exec, fs::perms::none);
  // The installed metainfo must list a release whose version attribute is exactly EngineVersion(),
  // so the data and the binary cannot disagree.
  EXPECT_NE(ReadFile(folder.File(std::string("root/") + kMetainfo))
                .find("<release version=\"" + std::string(EngineVersion()) + "\""),
            std::string::npos);
}

TEST(InstallTest, TheDesktopEntryAndMetainfoPassTheirValidators) {
  struct Validator {
    const char* program;
    std::vector<std::string> arguments;
  };
  TempFolder folder;
  InstallInto(folder);
  const Validator validators[] = {
      {HALCYRA_DESKTOP_FILE_VALIDATE_PATH, {folder.File(std::string("root/") + kDesktopEntry)}},
      {HALCYRA_APPSTREAMCLI_PATH,
       {"validate", "--no-net", folder.File(std::string("root/") + kMetainfo)}},
  };
  int ran = 0;
  for (const Validator& validator : validators) {
    // A validator path configured as empty means that tool was not found, so it is passed over
    // instead of failing.
    if (std::string(validator.program).empty()) continue;
    SCOPED_TRACE(validator.program);
    ++ran;
    EXPECT_EQ(RunProgram(validator.program, folder, validator.arguments), 0)
        << folder.Read("stdout.txt") << folder.Read("stderr.txt");
  }
  // The test is skipped only when neither validator ran; if one ran, its result alone decides the
  // test.
  if (ran == 0) GTEST_SKIP() << "neither desktop-file-validate nor appstreamcli is installed";
}

// Every option a program's --help names ("--game", "--install", ...) as its manual page spells it
// (roff writes each dash as "\-").
std::set<std::string> OptionsNamedBy(const std::string& text) {
  // Turns each roff "\-" into a plain "-", so "\-\-game" in a manual page and "--game" in help
  // text both yield the same name.
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool roffDash = text.compare(i, 2, "\\-") == 0;
    plain += roffDash ? '-' : text[i];
    if (roffDash) ++i;
  }
  const auto isNameCharacter = [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; };
  std::set<std::string> options;
  // A "--" counts only if a lowercase letter follows it; letters and dashes are then taken, so
  // "--dump-state FILE" gives "dump-state", while "-- " or "--X" is skipped.
  std::size_t at = plain.find("--");
  while (at != std::string::npos) {
    std::size_t end = at + 2;
    if (end < plain.size() && plain[end] >= 'a' && plain[end] <= 'z') {
      while (end < plain.size() && isNameCharacter(plain[end])) ++end;
      options.insert(plain.substr(at + 2, end - at - 2));
    }
    // The search resumes after the name, so a dash inside "dump-state" is not read as a new
    // option.
    at = plain.find("--", end);
  }
  return options;
}

// The commands a usage text lists, one a line: two spaces, the name, a space.
std::vector<std::string> CommandsListedBy(const std::string& help) {
  std::vector<std::string> commands;
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    // Lines shorter than four characters, or without two leading spaces, cannot list a command.
    if (line.size() < 4 || line.compare(0, 2, "  ") != 0) continue;
    std::size_t end = 2;
    while (end < line.size() && line[end] >= 'a' && line[end] <= 'z') ++end;
    // For "  arc  pack files", end stops at 5 on a space and "arc" is kept; for "    --help", end
    // stays 2 and nothing is kept.
    if (end > 2 && end < line.size() && line[end] == ' ') commands.push_back(line.substr(2, end - 2));
  }
  return commands;
}

// (check takes no options, so its help has none to compare.)
TEST(InstallTest, EveryManualPageNamesEveryOptionItsHelpNames) {
  struct Page {
    const char* program;
    std::vector<std::string> helpArguments;
    const char* page;
  };
  const Page pages[] = {
      {HALCYRA_GAME_PATH, {"--help"}, "man/halcyra.6"},
      {HALCYRA_UPDATER_PATH, {"--help"}, "man/updater.1"},
      {HALCYRA_TOOL_PATH, {"--help"}, "man/halcyra-tool.1"},
      {HALCYRA_TOOL_PATH, {"arc", "--help"}, "man/halcyra-tool.1"},
      {HALCYRA_TOOL_PATH, {"dist", "--help"}, "man/halcyra-tool.1"},
      {HALCYRA_TOOL_PATH, {"new", "--help"}, "man/halcyra-tool.1"},
      {HALCYRA_TOOL_PATH, {"picture", "--help"}, "man/halcyra-tool.1"},
      {HALCYRA_TOOL_PATH, {"run", "--help"}, "man/halcyra-tool.1"},
      {HALCYRA_TOOL_PATH, {"sound", "--help"}, "man/halcyra-tool.1"},
  };
  for (const Page& page : pages) {
    // Labels each failure with the page and the first help argument, for example
    // "man/halcyra-tool.1 / arc".
    SCOPED_TRACE(page.page + std::string(" / ") + page.helpArguments.front());
    TempFolder folder;
    ASSERT_EQ(RunProgram(page.program, folder, page.helpArguments), 0);
    const std::set<std::string> helpOptions = OptionsNamedBy(folder.Read("stdout.txt"));
    // An empty set would let the comparison below pass without checking anything.
    EXPECT_FALSE(helpOptions.empty());
    const std::set<std::string> pageOptions =
        OptionsNamedBy(ReadFile(fs::path(HALCYRA_BUILD_DIR) / "packaging" / page.page));
    for (const std::string& option : helpOptions) {
      // Only one direction is checked: a manual page may name more options than the help does.
      EXPECT_TRUE(pageOptions.count(option)) << "--" << option;
    }
  }
}

// The one package CPack made in the folder, "" when it made none.
std::string PackageIn(const fs::path& folder) {
  // Matches "halcyra_<version>_" at the start of the name and a .deb extension, so a package from
  // another version in the folder is ignored.
  const std::string prefix = "halcyra_" + std::string(EngineVersion()) + "_";
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0 && entry.path().extension() == ".deb") return entry.path();
  }
  return "";
}

TEST(InstallTest, TheToolsManualPageDescribesEveryCommand) {
  TempFolder folder;
  ASSERT_EQ(RunProgram(HALCYRA_TOOL_PATH, folder, {"--help"}), 0);
  const std::string help = folder.Read("stdout.txt");
  const std::string page = ReadFile(fs::path(HALCYRA_BUILD_DIR) / "packaging/man/halcyra-tool.1");
  const std::vector<std::string> commands = CommandsListedBy(help);
  for (const std::string& command : commands) {
    // Each command needs a line that begins with the roff bold macro, then the name and a space.
    EXPECT_NE(page.find("\n.B " + command + " "), std::string::npos) << command;
  }
  // Checked after the loop, so a help text that lists no commands fails instead of passing with no
  // checks.
  EXPECT_FALSE(commands.empty()) << help;
}

TEST(InstallTest, TheDebianPackageRunsFromAScratchRoot) {
  if (std::string(HALCYRA_DPKG_DEB_PATH).empty()) GTEST_SKIP() << "dpkg-deb is not installed";
  TempFolder folder;
  ASSERT_EQ(RunProgram(HALCYRA_CPACK_PATH, folder,
                       {"-G", "DEB", "--config", std::string(HALCYRA_BUILD_DIR) + "/CPackConfig.cmake",
                        "-B", folder.File("package")}),
            0)
      << folder.Read("stdout.txt") << folder.Read("stderr.txt");
  const std::string deb = PackageIn(folder.File("package"));
  ASSERT_FALSE(deb.empty()) << folder.Read("stdout.txt");

  // Asks dpkg-deb for the package's Depends field; it must name an SDL2 library package.
  ASSERT_EQ(RunProgram(HALCYRA_DPKG_DEB_PATH, folder, {"--field", deb, "Depends"}), 0);
  EXPECT_NE(folder.Read("stdout.txt").find("libsdl2"), std::string::npos)
      << folder.Read("stdout.txt");

  // Unpacks the package into a scratch root without installing it, so the run below proves the
  // binary works from that place.
  ASSERT_EQ(RunProgram(HALCYRA_DPKG_DEB_PATH, folder, {"-x", deb, folder.File("root")}), 0)
      << folder.Read("stderr.txt");
  EXPECT_TRUE(folder.Exists("root/usr/share/man/man6/halcyra.6"));
  ASSERT_EQ(RunProgram(folder.File("root/usr/bin/halcyra"), folder, {"--version"}), 0);
  // The version output must match the build exactly, newline included.
  EXPECT_EQ(folder.Read("stdout.txt"), "halcyra " + std::string(EngineVersion()) + "\n");
}

}  // namespace
}  // namespace halcyra

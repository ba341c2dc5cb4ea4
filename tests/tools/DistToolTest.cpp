// halcyra-tool dist on a tiny game: the release unpacks into one folder in which every library
// its programs need is found inside the release, except the stated baseline (and what the
// baseline's own libraries need), and the game plays from it; the movie module and FFmpeg come
// along only for a game with a movie.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/RunTool.h"
#include "tests/support/TempFolder.h"
#include "tools/halcyra-tool/ReleaseBaseline.h"

namespace halcyra {
namespace {

namespace fs = std::filesystem;
using testing::RunProgram;
using testing::RunTool;
using testing::TempFolder;

bool IsElf(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  char magic[4] = {};
  return file.read(magic, 4) && std::string(magic, 4) == "\x7f" "ELF";
}

std::string ReadText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

void WriteTinyGame(const TempFolder& folder) {
  const std::string emptyArchive(16, '\0');
  folder.Write("Tiny Tale/scr/open.scr", "N\r\nA=1\r\n");
  folder.Write("Tiny Tale/game.ini", "[Game]\nTitle=Tiny Tale\nVersion=1.0\n");
  for (const char* archive : {"scr.dat", "cg.dat", "wav.dat"}) {
    folder.Write(std::string("Tiny Tale/") + archive, emptyArchive);
  }
}

// Where the loader finds each library of elf's tree, by name (ldd).
std::map<std::string, std::string> LoadedBy(const fs::path& elf, const TempFolder& scratch) {
  std::map<std::string, std::string> where;
  EXPECT_EQ(RunProgram("ldd", scratch, {elf.string()}), 0);
  std::istringstream lines(scratch.Read("stdout.txt"));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string name, arrow, path;
    if (words >> name >> arrow >> path && arrow == "=>") where[name] = path;
  }
  return where;
}

// The libraries elf names itself (readelf's NEEDED lines).
std::vector<std::string> NeededBy(const std::string& elf, const TempFolder& scratch) {
  std::vector<std::string> names;
  EXPECT_EQ(RunProgram("readelf", scratch, {"-d", elf}), 0);
  std::istringstream lines(scratch.Read("stdout.txt"));
  for (std::string line; std::getline(lines, line);) {
    const std::size_t open = line.find("(NEEDED)");
    const std::size_t start = line.find('[');
    if (open != std::string::npos && start != std::string::npos) {
      names.push_back(line.substr(start + 1, line.find(']') - start - 1));
    }
  }
  return names;
}

// Follows elf's libraries down to the baseline: each one met on the way must be inside the
// release's lib/; the count met.
int CheckInsideDownToTheBaseline(const fs::path& elf, const fs::path& release) {
  TempFolder scratch;
  const std::map<std::string, std::string> where = LoadedBy(elf, scratch);
  std::vector<std::string> pending{elf.string()};
  std::map<std::string, bool> seen;
  int met = 0;
  while (!pending.empty()) {
    const std::string next = pending.back();
    pending.pop_back();
    for (const std::string& name : NeededBy(next, scratch)) {
      if (InReleaseBaseline(name) || seen[name]) continue;
      seen[name] = true;
      ++met;
      const auto found = where.find(name);
      EXPECT_TRUE(found != where.end() && found->second.rfind(release.string() + "/lib/", 0) == 0)
          << name << " of " << next << " is at " << (found != where.end() ? found->second : "none");
      if (found != where.end()) pending.push_back(found->second);
    }
  }
  return met;
}

// One release of the tiny game, made and unpacked once for the tests that only look at it.
class DistToolTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = std::make_unique<TempFolder>();
    WriteTinyGame(*folder_);
    made_ =
        RunTool(*folder_, {"dist", folder_->File("Tiny Tale"), folder_->File("tiny.tar.gz")}) == 0;
    log_ = folder_->Read("stderr.txt");
    fs::create_directories(folder_->Path() / "unpacked");
    unpacked_ = RunProgram("tar", *folder_, {"-xzf", folder_->File("tiny.tar.gz"), "-C",
                                             folder_->File("unpacked")}) == 0;
  }
  static void TearDownTestSuite() { folder_.reset(); }

  void SetUp() override {
    ASSERT_TRUE(made_) << log_;
    ASSERT_TRUE(unpacked_);
  }

  static fs::path Release() { return folder_->Path() / "unpacked" / "tiny-tale"; }

  static std::unique_ptr<TempFolder> folder_;
  static bool made_;
  static bool unpacked_;
  static std::string log_;
};

std::unique_ptr<TempFolder> DistToolTest::folder_;
bool DistToolTest::made_ = false;
bool DistToolTest::unpacked_ = false;
std::string DistToolTest::log_;

TEST_F(DistToolTest, EveryLibraryOutsideTheBaselineIsInsideTheRelease) {
  int elves = 0;
  int met = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Release())) {
    if (!entry.is_regular_file() || !IsElf(entry.path())) continue;
    ++elves;
    met += CheckInsideDownToTheBaseline(entry.path(), Release());
  }
  EXPECT_GT(elves, 3);
  EXPECT_GT(met, 3);
  EXPECT_TRUE(fs::exists(Release() / "lib" / "libSDL2-2.0.so.0"));
  for (const char* module : {"libhalcyra-movie.so", "libhalcyra-midi.so", "libhalcyra-speech.so"}) {
    EXPECT_FALSE(fs::exists(Release() / "lib" / module)) << module;
  }
}

TEST_F(DistToolTest, TheReleaseHoldsTheGameItsLauncherAndItsDesktopEntry) {
  for (const char* file : {"scr/open.scr", "game.ini", "scr.dat", "cg.dat", "wav.dat", "halcyra",
                           "halcyra-gdi", "play", "tiny-tale.svg"}) {
    EXPECT_TRUE(fs::exists(Release() / file)) << file;
  }
  EXPECT_NE(fs::status(Release() / "play").permissions() & fs::perms::owner_exec, fs::perms::none);
  const std::string entry = ReadText(Release() / "tiny-tale.desktop");
  EXPECT_NE(entry.find("\nName=Tiny Tale\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nExec=play\n"), std::string::npos) << entry;
  // Stripped: no symbol table left in the programs.
  TempFolder scratch;
  ASSERT_EQ(RunProgram("readelf", scratch, {"-S", (Release() / "halcyra").string()}), 0);
  EXPECT_EQ(scratch.Read("stdout.txt").find(".symtab"), std::string::npos);
}

// The unpacked game starts through its launcher (every library found), plays on SDL's
// offscreen video and ends through its own quit when asked to stop.
TEST_F(DistToolTest, TheUnpackedGamePlays) {
  TempFolder home;
  ASSERT_EQ(
      RunProgram("env", home,
                 {"HOME=" + home.Path().string(), "XDG_CONFIG_HOME=" + home.File("config"),
                  "XDG_DATA_HOME=" + home.File("data"), "XDG_STATE_HOME=" + home.File("state"),
                  "XDG_RUNTIME_DIR=" + home.Path().string(), "SDL_VIDEODRIVER=offscreen",
                  "SDL_AUDIODRIVER=dummy", "timeout", "--preserve-status", "2",
                  (Release() / "play").string()}),
      0)
      << home.Read("stderr.txt");
}

// Made as a folder, not packed: the check is of what goes in, and packing FFmpeg takes long.
TEST(DistToolMovieTest, AGameWithAMovieBringsTheMovieModuleAndFFmpeg) {
  TempFolder folder;
  WriteTinyGame(folder);
  folder.Write("Tiny Tale/opening.mpg", "a movie file");
  ASSERT_EQ(RunTool(folder, {"dist", folder.File("Tiny Tale"), folder.File("release")}), 0)
      << folder.Read("stderr.txt");
  const fs::path lib = folder.Path() / "release" / "lib";
  EXPECT_TRUE(fs::exists(lib / "libhalcyra-movie.so"));
  EXPECT_FALSE(fs::exists(lib / "libhalcyra-midi.so"));
  EXPECT_GT(CheckInsideDownToTheBaseline(lib / "libhalcyra-movie.so", folder.Path() / "release"),
            5);
  EXPECT_TRUE(fs::exists(lib / "libavcodec.so.59"));
}

TEST(DistToolMovieTest, AReleaseInsideTheGameFolderIsRefused) {
  TempFolder folder;
  WriteTinyGame(folder);
  EXPECT_EQ(RunTool(folder, {"dist", folder.File("Tiny Tale"), folder.File("Tiny Tale/r.tar.gz")}),
            1);
  EXPECT_NE(folder.Read("stderr.txt").find("outside the game folder"), std::string::npos);
  EXPECT_FALSE(folder.Exists("Tiny Tale/r.tar.gz"));
  EXPECT_FALSE(folder.Exists("Tiny Tale/r.tar.gz.making"));
}

// A release holds the game's own files only: what would carry a file from outside the game, or
// hang the copy, is refused by name before anything is written.
TEST(DistToolRefusalTest, RefusesByNameWhatIsNotTheGamesOwnFile) {
  enum class Kind { kLinkToOutsideFile, kLinkToOutsideFolder, kFifo, kLoop, kDangling };
  const struct {
    Kind kind;
    const char* name;
    const char* says;
  } cases[] = {
      {Kind::kLinkToOutsideFile, "cg/secret", "links outside the game"},
      {Kind::kLinkToOutsideFolder, "extras", "links outside the game"},
      {Kind::kFifo, "scr/pipe", "is a FIFO"},
      {Kind::kLoop, "scr/again", "links back into a folder that holds it"},
      {Kind::kDangling, "gone.bmp", "links to nothing"},
  };
  for (const auto& test : cases) {
    TempFolder folder;
    WriteTinyGame(folder);
    folder.Write("outside/private.txt", "not the game's");
    const fs::path game = folder.Path() / "Tiny Tale";
    const fs::path at = game / test.name;
    fs::create_directories(at.parent_path());
    switch (test.kind) {
      case Kind::kLinkToOutsideFile: fs::create_symlink(folder.Path() / "outside/private.txt", at); break;
      case Kind::kLinkToOutsideFolder: fs::create_symlink(folder.Path() / "outside", at); break;
      case Kind::kFifo: ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); break;
      case Kind::kLoop: fs::create_symlink(game / "scr", at); break;
      case Kind::kDangling: fs::create_symlink(game / "no-such.bmp", at); break;
    }
    EXPECT_EQ(RunTool(folder, {"dist", game.string(), folder.File("release")}), 1) << test.name;
    const std::string said = folder.Read("stderr.txt");
    EXPECT_NE(said.find(at.string() + " " + test.says), std::string::npos) << said;
    EXPECT_FALSE(folder.Exists("release")) << test.name;
  }
}

// The "outside the game" check sees through links: an output path through a link that leads
// into the game is inside it.
TEST(DistToolRefusalTest, AnOutputThroughALinkIntoTheGameIsRefused) {
  TempFolder folder;
  WriteTinyGame(folder);
  fs::create_symlink(folder.Path() / "Tiny Tale", folder.Path() / "shortcut");
  EXPECT_EQ(RunTool(folder, {"dist", folder.File("Tiny Tale"), folder.File("shortcut/r")}), 1);
  EXPECT_NE(folder.Read("stderr.txt").find("outside the game folder"), std::string::npos);
  EXPECT_FALSE(folder.Exists("Tiny Tale/r"));
}

// A link inside the game comes along as the file it points at; the title reaches the desktop
// entry, and the release's path the menu entry the launcher writes, escaped as the format asks
// (a quote, a dollar and a backslash in the folder's name included).
TEST(DistToolRefusalTest, ALinkInsideTheGameIsCopiedAsItsFileAndTheEntriesAreEscaped) {
  TempFolder folder;
  WriteTinyGame(folder);
  folder.Write("Tiny Tale/game.ini", "[Game]\nTitle=Tiny\rTale \\ two\nVersion=1.0\n");
  folder.Write("Tiny Tale/cg/real.bmp", "picture bytes");
  fs::create_symlink("cg/real.bmp", folder.Path() / "Tiny Tale/alias.bmp");
  const fs::path release = folder.Path() / "odd \"name\" $x\\" / "release";
  fs::create_directories(release.parent_path());
  ASSERT_EQ(RunTool(folder, {"dist", folder.File("Tiny Tale"), release.string()}), 0)
      << folder.Read("stderr.txt");
  const fs::path alias = release / "alias.bmp";
  EXPECT_EQ(fs::symlink_status(alias).type(), fs::file_type::regular);
  EXPECT_EQ(ReadText(alias), "picture bytes");
  const std::string entry = ReadText(release / "tiny-tale.desktop");
  EXPECT_NE(entry.find("\nName=Tiny\\rTale \\\\ two\nComment="), std::string::npos) << entry;
  ASSERT_EQ(RunProgram("env", folder,
                       {"XDG_DATA_HOME=" + folder.File("data"), (release / "play").string(),
                        "--install-menu-entry"}),
            0)
      << folder.Read("stderr.txt");
  const std::string menu = ReadText(folder.Path() / "data/applications/tiny-tale.desktop");
  EXPECT_NE(menu.find("\nExec=\"" + folder.Path().string() +
                      "/odd \\\\\"name\\\\\" \\\\$x\\\\\\\\/release/play\"\n"),
            std::string::npos)
      << menu;
}

}  // namespace
}  // namespace halcyra

// halcyra-tool dist on a tiny game: the release unpacks into one folder in which every program
// and library finds each library it needs inside the release or in the stated baseline, and the
// game plays from it; the movie module and FFmpeg come along only for a game with a movie.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

class DistToolTest : public ::testing::Test {
 protected:
  DistToolTest() {
    const std::string emptyArchive(16, '\0');
    folder_.Write("Tiny Tale/scr/open.scr", "N\r\nA=1\r\n");
    folder_.Write("Tiny Tale/game.ini", "[Game]\nTitle=Tiny Tale\nVersion=1.0\n");
    for (const char* archive : {"scr.dat", "cg.dat", "wav.dat"}) {
      folder_.Write(std::string("Tiny Tale/") + archive, emptyArchive);
    }
  }

  // Makes the release and unpacks it; the folder it unpacked to.
  fs::path Release() {
    EXPECT_EQ(RunTool(folder_, {"dist", folder_.File("Tiny Tale"), folder_.File("tiny.tar.gz")}), 0)
        << folder_.Read("stderr.txt");
    fs::create_directories(folder_.Path() / "unpacked");
    EXPECT_EQ(RunProgram("tar", folder_, {"-xzf", folder_.File("tiny.tar.gz"), "-C",
                                          folder_.File("unpacked")}),
              0)
        << folder_.Read("stderr.txt");
    return folder_.Path() / "unpacked" / "tiny-tale";
  }

  TempFolder folder_;
};

TEST_F(DistToolTest, EveryLibraryResolvesInsideTheReleaseOrInTheBaseline) {
  const fs::path release = Release();
  ASSERT_TRUE(fs::is_directory(release / "lib"));
  int elves = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(release)) {
    if (!entry.is_regular_file() || !IsElf(entry.path())) continue;
    ++elves;
    SCOPED_TRACE(entry.path().string());
    ASSERT_EQ(RunProgram("ldd", folder_, {entry.path().string()}), 0);
    std::istringstream lines(folder_.Read("stdout.txt"));
    std::string line;
    while (std::getline(lines, line)) {
      std::istringstream words(line);
      std::string name, arrow, path;
      if (!(words >> name >> arrow >> path) || arrow != "=>") continue;
      const bool inside = path.rfind(release.string() + "/lib/", 0) == 0;
      EXPECT_TRUE(inside || InReleaseBaseline(name)) << line;
    }
  }
  // The two programs, SDL and what it needs; no movie, MIDI or speech module for this game.
  EXPECT_GT(elves, 3);
  EXPECT_TRUE(fs::exists(release / "lib" / "libSDL2-2.0.so.0"));
  for (const char* module : {"libhalcyra-movie.so", "libhalcyra-midi.so", "libhalcyra-speech.so"}) {
    EXPECT_FALSE(fs::exists(release / "lib" / module)) << module;
  }
}

TEST_F(DistToolTest, TheReleaseHoldsTheGameItsLauncherAndItsDesktopEntry) {
  const fs::path release = Release();
  for (const char* file : {"scr/open.scr", "game.ini", "scr.dat", "cg.dat", "wav.dat", "halcyra",
                           "halcyra-gdi", "play", "tiny-tale.svg"}) {
    EXPECT_TRUE(fs::exists(release / file)) << file;
  }
  EXPECT_NE(fs::status(release / "play").permissions() & fs::perms::owner_exec, fs::perms::none);
  std::ifstream entry(release / "tiny-tale.desktop");
  std::stringstream text;
  text << entry.rdbuf();
  EXPECT_NE(text.str().find("\nName=Tiny Tale\n"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("\nExec=play\n"), std::string::npos) << text.str();
  // Stripped: no symbol table left in the programs.
  ASSERT_EQ(RunProgram("readelf", folder_, {"-S", (release / "halcyra").string()}), 0);
  EXPECT_EQ(folder_.Read("stdout.txt").find(".symtab"), std::string::npos);
}

// The unpacked game starts through its launcher (every library found), plays on SDL's
// offscreen video and ends through its own quit when asked to stop.
TEST_F(DistToolTest, TheUnpackedGamePlays) {
  const fs::path release = Release();
  TempFolder home;
  ASSERT_EQ(RunProgram("env", folder_,
                       {"HOME=" + home.Path().string(), "XDG_CONFIG_HOME=" + home.File("config"),
                        "XDG_DATA_HOME=" + home.File("data"), "XDG_STATE_HOME=" + home.File("state"),
                        "XDG_RUNTIME_DIR=" + home.Path().string(), "SDL_VIDEODRIVER=offscreen",
                        "SDL_AUDIODRIVER=dummy", "timeout", "--preserve-status", "2",
                        (release / "play").string()}),
            0)
      << folder_.Read("stderr.txt");
  EXPECT_EQ(folder_.Read("stderr.txt").find("error while loading shared libraries"),
            std::string::npos);
}

TEST_F(DistToolTest, AGameWithAMovieBringsTheMovieModuleAndFFmpeg) {
  folder_.Write("Tiny Tale/opening.mpg", "a movie file");
  const fs::path release = Release();
  EXPECT_TRUE(fs::exists(release / "lib" / "libhalcyra-movie.so"));
  EXPECT_FALSE(fs::exists(release / "lib" / "libhalcyra-midi.so"));
  bool ffmpeg = false;
  for (const fs::directory_entry& entry : fs::directory_iterator(release / "lib")) {
    ffmpeg = ffmpeg || entry.path().filename().string().rfind("libavcodec.so", 0) == 0;
  }
  EXPECT_TRUE(ffmpeg);
}

}  // namespace
}  // namespace halcyra

// The game programs start without FFmpeg, FluidSynth and libspeechd: each is opened with its
// module when a game first plays a movie or MIDI music or speaks, and a game whose program has
// no modules beside it plays on, told once for each feature that it is not available.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/FileSystem.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

using testing::RunProgram;
using testing::TempFolder;

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

TEST(OptionalLibrariesTest, TheProgramsPlayersRunDoNotLoadTheFeatureLibraries) {
  for (const char* program : {HALCYRA_GAME_PATH, HALCYRA_GDI_GAME_PATH, HALCYRA_UPDATER_PATH}) {
    SCOPED_TRACE(program);
    TempFolder folder;
    ASSERT_EQ(RunProgram("/usr/bin/ldd", folder, {program}), 0) << folder.Read("stderr.txt");
    const std::string libraries = folder.Read("stdout.txt");
    EXPECT_NE(libraries.find("libSDL2"), std::string::npos) << libraries;
    for (const char* feature : {"libavformat", "libavcodec", "libavutil", "libswscale",
                                "libswresample", "libfluidsynth", "libspeechd"}) {
      EXPECT_EQ(libraries.find(feature), std::string::npos) << feature;
    }
  }
}

// Puts the built module name beside tool, cut to its first keep bytes (a damaged download or a
// full disk).
void PutDamagedModule(const std::filesystem::path& tool, const char* name, double keep) {
  const std::filesystem::path built =
      std::filesystem::path(HALCYRA_TOOL_PATH).parent_path() / "lib" / name;
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(built.string(), bytes)) << built;
  const auto kept = keep < 1 ? static_cast<std::size_t>(bytes.size() * keep)
                             : static_cast<std::size_t>(keep);
  std::filesystem::create_directories(tool.parent_path() / "lib");
  std::ofstream(tool.parent_path() / "lib" / name, std::ios::binary) << bytes.substr(0, kept);
}

// halcyra-tool stands in for the game program (same engine, same loading), copied where no
// module is beside it, or only a damaged one; the game plays two movies and two MIDI pieces and
// then sets A. A damaged module is told like a missing one: the game never maps it.
TEST(OptionalLibrariesTest, AGamePlaysOnWithoutTheModulesOrWithDamagedOnes) {
  const struct {
    const char* name;
    double keep;  // bytes kept of each module, or a share of them below 1; 0: no module
  } cases[] = {{"no modules", 0}, {"cut to 4 KB", 4096}, {"cut to half", 0.5}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    TempFolder folder;
    const std::string emptyArchive(16, '\0');
    folder.Write("game/scr/open.scr",
                 "N\r\nmovie m\r\nmidi m\r\nmovie m\r\nmidi m\r\nA=42\r\n");
    folder.Write("game/m.mpg", "not looked at: the movie module is missing");
    folder.Write("game/m.mid", std::string("MThd\0\0\0\6\0\0\0\1\0\x60MTrk\0\0\0\4\0\xff\x2f\0", 26));
    for (const char* archive : {"game/scr.dat", "game/cg.dat", "game/wav.dat"}) {
      folder.Write(archive, emptyArchive);
    }
    const std::filesystem::path tool = folder.Path() / "alone" / "bin" / "halcyra-tool";
    std::filesystem::create_directories(tool.parent_path());
    std::filesystem::copy_file(HALCYRA_TOOL_PATH, tool);
    if (test.keep > 0) {
      PutDamagedModule(tool, "libhalcyra-movie.so", test.keep);
      PutDamagedModule(tool, "libhalcyra-midi.so", test.keep);
    }
    ASSERT_EQ(RunProgram(tool.string(), folder,
                         {"run", folder.File("game"), "--frames", "2000", "--ignore-script-errors",
                          "--dump-state", folder.File("state.dat")}),
              0)
        << folder.Read("stderr.txt");
    const std::string log = folder.Read("stderr.txt");
    // Each feature once on standard error from the loader and once in the game's error box.
    for (const char* missing :
         {"movie playback is not available: ", "MIDI music is not available: "}) {
      EXPECT_EQ(Count(log, missing), 2u) << log;
    }
    EXPECT_EQ(Count(log, "libhalcyra-movie.so"), 2u) << log;
    EXPECT_EQ(Count(log, "libhalcyra-midi.so"), 2u) << log;
    const std::string dump = folder.Read("state.dat");
    ASSERT_GT(dump.size(), 76u);
    std::int32_t a = 0;
    for (int i = 3; i >= 0; --i) a = (a << 8) | static_cast<unsigned char>(dump[72 + i]);
    EXPECT_EQ(a, 42);
  }
}

}  // namespace
}  // namespace halcyra

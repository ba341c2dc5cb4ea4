// A game whose files are a FIFO or a link to a device where the engine expects a file: the game
// ini, the cast and a MIDI piece. Each is refused by name at once and the game plays on to its
// end, where it once waited for a writer that never came (the window never opened) or read the
// device until memory ran out. The run is held to a minute, so that a hang fails the test.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/support/RunTool.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

using testing::RunProgram;
using testing::TempFolder;

TEST(SpecialFilesRunTest, AFifoOrADeviceInPlaceOfAGameFileIsRefusedByNameAndTheGamePlaysOn) {
  TempFolder folder;
  folder.Write("game/scr/open.scr", "N\r\nmidi m\r\nA=42\r\n");
  for (const char* archive : {"game/scr.dat", "game/cg.dat", "game/wav.dat"}) {
    folder.Write(archive, std::string(16, '\0'));
  }
  ASSERT_EQ(mkfifo(folder.File("game/game.ini").c_str(), 0644), 0);
  std::filesystem::create_symlink("/dev/zero", folder.Path() / "game/characters.txt");
  std::filesystem::create_symlink("/dev/zero", folder.Path() / "game/m.mid");
  ASSERT_EQ(RunProgram("timeout", folder,
                       {"60", HALCYRA_TOOL_PATH, "run", folder.File("game"), "--frames", "200",
                        "--ignore-script-errors", "--dump-state", folder.File("state.dat")}),
            0)
      << folder.Read("stderr.txt");
  const std::string said = folder.Read("stderr.txt");
  EXPECT_NE(said.find("game.ini is a FIFO where a file is expected"), std::string::npos) << said;
  EXPECT_NE(said.find("characters.txt is a device where a file is expected"), std::string::npos)
      << said;
  EXPECT_NE(said.find("m.mid is a device where a file is expected"), std::string::npos) << said;
  const std::string dump = folder.Read("state.dat");
  ASSERT_GT(dump.size(), 76u);
  std::int32_t a = 0;
  for (int i = 3; i >= 0; --i) a = (a << 8) | static_cast<unsigned char>(dump[72 + i]);
  EXPECT_EQ(a, 42);
}

}  // namespace
}  // namespace halcyra

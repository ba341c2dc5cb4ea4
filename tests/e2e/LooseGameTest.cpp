#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/DemoTitle.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

const std::filesystem::path kGame = std::filesystem::path(HALCYRA_GAME_PATH).parent_path() / "game";

// Plays the game folder through the opening and its choice; the state at the end.
std::string PlayThroughTheChoice(testing::TempFolder& folder, const std::string& game) {
  std::string input = testing::kPassDemoTitle;
  for (int wait = 0; wait < 10; ++wait) input += "wait click 400 300\n";
  input += "wait click 400 138\n";
  for (int wait = 0; wait < 4; ++wait) input += "wait click 400 300\n";
  folder.Write("input.txt", input);
  EXPECT_EQ(testing::RunTool(folder, {"run", folder.File(game), "--frames", "900", "--input",
                                      folder.File("input.txt"), "--dump-state",
                                      folder.File(game + ".state")}),
            0)
      << folder.Read("stderr.txt");
  EXPECT_EQ(folder.Read("stderr.txt"), "") << game;
  return folder.Read(game + ".state");
}

// The demo's archives unpacked into scr/, cg/ and wav/ with no archive left beside them: the
// game starts without a report and plays as the packed game does.
TEST(LooseGameTest, AGameOfLooseFoldersPlaysAsItsArchivesDo) {
  testing::TempFolder folder;
  for (const char* game : {"packed", "loose"}) {
    std::filesystem::create_directories(folder.Path() / game);
    std::filesystem::copy_file(kGame / "nocturne.mid", folder.Path() / game / "nocturne.mid");
  }
  const struct {
    const char* archive;
    const char* looseFolder;
    bool scrambled;
  } archives[] = {{"scr.dat", "scr", true}, {"cg.dat", "cg", true}, {"wav.dat", "wav", false}};
  for (const auto& a : archives) {
    std::filesystem::copy_file(kGame / a.archive, folder.Path() / "packed" / a.archive);
    std::vector<std::string> extract = {"arc", "extract", (kGame / a.archive).string(),
                                        folder.File(std::string("loose/") + a.looseFolder)};
    if (a.scrambled) extract.push_back("--scramble");
    ASSERT_EQ(testing::RunTool(folder, extract), 0) << folder.Read("stderr.txt");
  }
  const std::string packed = PlayThroughTheChoice(folder, "packed");
  const std::string loose = PlayThroughTheChoice(folder, "loose");
  ASSERT_EQ(packed.size(), 1043508u);
  EXPECT_TRUE(loose == packed);
}

}  // namespace
}  // namespace halcyra

// The demo tested as a maker tests a game: every route through the software renderer and the
// first route through the accelerated one play without a fault, reach every statement line of
// the scripts they enter, and show at the checkpoints of demo/tests/checkpoints.txt what
// demo/tests/golden/ holds. The checkpoints are copied, so a failure's difference pictures stay
// out of the source tree; the failure says how to accept a change that was meant.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/RunTool.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

using testing::RunTool;
using testing::TempFolder;

const std::filesystem::path kGame = std::filesystem::path(HALCYRA_GAME_PATH).parent_path() / "game";
const std::filesystem::path kCheckpoints = std::filesystem::path(HALCYRA_SOURCE_DIR) / "demo" / "tests";
constexpr char kHowToAccept[] =
    "\nWhen the change to the demo was meant, accept its new results:\n"
    "  build/halcyra-tool test build/game --routes --tests demo/tests --update\n";

int TestDemo(const TempFolder& folder, std::vector<std::string> options) {
  std::filesystem::copy(kCheckpoints, folder.File("tests"), std::filesystem::copy_options::recursive);
  options.insert(options.begin(), {"test", kGame.string(), "--tests", folder.File("tests")});
  return RunTool(folder, options);
}

TEST(DemoGoldenTest, EveryRouteMatchesItsGoldenResultsInSoftware) {
  TempFolder folder;
  EXPECT_EQ(TestDemo(folder, {"--routes"}), 0) << folder.Read("stdout.txt") << kHowToAccept;
  const std::string out = folder.Read("stdout.txt");
  EXPECT_NE(out.find("ok    checkpoints meadow"), std::string::npos) << out;
  EXPECT_NE(out.find("ok    checkpoints harbour"), std::string::npos) << out;
  EXPECT_NE(out.find("2 route(s) played"), std::string::npos) << out;
}

// The accelerated renderer (SDL's software renderer here) draws the golden frames the software
// one took; the first route, which reaches the meadow, keeps the test short.
TEST(DemoGoldenTest, TheFirstRouteMatchesThroughTheAcceleratedRenderer) {
  TempFolder folder;
  EXPECT_EQ(TestDemo(folder, {"--renderer", "accelerated"}), 0) << folder.Read("stdout.txt") << kHowToAccept;
  EXPECT_NE(folder.Read("stdout.txt").find("ok    checkpoints meadow"), std::string::npos) << folder.Read("stdout.txt");
}

}  // namespace
}  // namespace halcyra

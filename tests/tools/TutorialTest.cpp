// docs/tutorial.md never lies: its ```sh blocks and the files its ```LANG file=PATH blocks hold
// are joined, in the page's order, into one shell script that runs in a fresh folder with the
// built halcyra-tool and Debian's ImageMagick first on the PATH (```sh window blocks need a
// window and are left out); then the packed game it made plays headless from its title menu
// through its choice to its end without a box.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "tests/support/RunTool.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

using testing::RunTool;
using testing::TempFolder;

constexpr std::string_view kFence = "```";
constexpr std::string_view kFileKey = "file=";
constexpr char kHereEnd[] = "HALCYRA_TUTORIAL_END";

struct TutorialScript {
  std::string shell;  // the commands and file writes, in order
  int commandBlocks = 0;
  int fileBlocks = 0;
};

// The block's file (its info string's file=PATH), or "".
std::string FileNamedBy(std::string_view info) {
  const std::size_t key = info.find(kFileKey);
  if (key == std::string_view::npos) return "";
  const std::size_t start = key + kFileKey.size();
  return std::string(info.substr(start, info.find(' ', start) - start));
}

TutorialScript ScriptOf(const std::string& page) {
  TutorialScript script{"set -e\n"};
  std::istringstream lines(page);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind(kFence, 0) != 0) continue;
    const std::string info = line.substr(kFence.size());
    std::string body;
    while (std::getline(lines, line) && line.rfind(kFence, 0) != 0) body += line + "\n";
    const std::string file = FileNamedBy(info);
    if (info == "sh") {
      script.shell += body;
      ++script.commandBlocks;
    } else if (!file.empty()) {
      script.shell += "cat > '" + file + "' <<'" + kHereEnd + "'\n" + body + kHereEnd + "\n";
      ++script.fileBlocks;
    }
  }
  return script;
}

std::string ReadPage(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(TutorialTest, BuildsChecksPacksAndPlaysTheTutorialsGame) {
  if (std::string(HALCYRA_CONVERT_PATH).empty()) GTEST_SKIP() << "ImageMagick is not installed";
  const TutorialScript script =
      ScriptOf(ReadPage(std::filesystem::path(HALCYRA_SOURCE_DIR) / "docs/tutorial.md"));
  ASSERT_GE(script.commandBlocks, 5);
  ASSERT_GE(script.fileBlocks, 4);
  TempFolder folder;
  std::filesystem::create_directories(folder.File("bin"));
  std::filesystem::create_symlink(HALCYRA_TOOL_PATH, folder.File("bin/halcyra-tool"));
  std::filesystem::create_symlink(HALCYRA_CONVERT_PATH, folder.File("bin/convert"));
  folder.Write("tutorial.sh", script.shell);
  const std::string command = "cd '" + folder.File("work") + "' && PATH='" + folder.File("bin") +
                              "':\"$PATH\" bash ../tutorial.sh >../tutorial-out.txt 2>&1";
  std::filesystem::create_directories(folder.File("work"));
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << folder.Read("tutorial-out.txt") << "\n--- the script:\n" << script.shell;
  ASSERT_TRUE(folder.Exists("work/harbour-tale.tar.gz"));

  // The packed game alone: the title's start entry, three waits to the choice, its first bar,
  // the branch's wait; the ending sets F2000 and goes back to the title.
  std::string input = "wait click 600 285\n";
  for (int wait = 0; wait < 3; ++wait) input += "wait click 400 300\n";
  input += "wait click 400 138\nwait click 400 300\n";
  folder.Write("input.txt", input);
  ASSERT_EQ(RunTool(folder, {"run", folder.File("work/harbour-tale-release"), "--frames", "1000",
                             "--input", folder.File("input.txt"), "--dump-state",
                             folder.File("state.dat")}),
            0)
      << folder.Read("stderr.txt");
  EXPECT_EQ(folder.Read("stderr.txt"), "");
  const std::string state = folder.Read("state.dat");
  ASSERT_GT(state.size(), 176u + 2000u);
  EXPECT_EQ(state[72 + 4 * ('S' - 'A')], 1);  // the first choice was taken
  EXPECT_EQ(state[176 + 2000], 1);             // and the story ran to its end
}

}  // namespace
}  // namespace halcyra

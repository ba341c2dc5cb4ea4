// halcyra-tool new writes a starter game a maker can use at once: check finds nothing in it, a
// headless run clicks through its story, its choice and its save point without a box or a
// missing picture, its pictures have the sizes and cells the screens take, and ImageMagick
// reads every PSD it wrote. A folder that holds anything is refused and left as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/RunTool.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

using testing::RunTool;
using testing::TempFolder;

// Flags as a saved game (and the state dump) holds them: one byte each from offset 176.
constexpr std::size_t kFlagsOffset = 176;

// One starter game for the suite: writing it letters and encodes every picture and sound.
class NewToolTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = std::make_unique<TempFolder>();
    status_ = RunTool(*folder_, {"new", folder_->File("game"), "--title", "Test Tale"});
  }
  static void TearDownTestSuite() { folder_.reset(); }
  void SetUp() override { ASSERT_EQ(status_, 0) << folder_->Read("stderr.txt"); }

  static std::unique_ptr<TempFolder> folder_;
  static int status_;
};

std::unique_ptr<TempFolder> NewToolTest::folder_;
int NewToolTest::status_ = -1;

TEST_F(NewToolTest, NamesTheGameAndChecksClean) {
  EXPECT_NE(folder_->Read("game/game.ini").find("Title=Test Tale\n"), std::string::npos);
  // The scripts are in the maker's form: UTF-8 with a byte order mark.
  EXPECT_EQ(folder_->Read("game/scr/open.scr").substr(0, 4), "\xEF\xBB\xBFN");
  TempFolder output;
  EXPECT_EQ(RunTool(output, {"check", folder_->File("game")}), 0) << output.Read("stdout.txt");
  EXPECT_NE(output.Read("stdout.txt").find("no problems found"), std::string::npos);
}

// Start on the title menu, the backlog at the first line, four waits to the choice, its first
// bar, two waits to the save point, Escape leaves the save screen; the ending opens the extras
// on the title menu, and its gallery opens.
TEST_F(NewToolTest, PlaysThroughItsChoiceAndSavePointWithoutABox) {
  TempFolder run;
  std::filesystem::copy(folder_->File("game"), run.File("game"),
                        std::filesystem::copy_options::recursive);
  std::string input = "wait click 600 285\nwait wheel up\n+10 key Escape\n";
  for (int wait = 0; wait < 4; ++wait) input += "wait click 400 300\n";
  input += "wait click 400 138\nwait click 400 300\nwait click 400 300\nwait key Escape\n";
  input += "wait click 600 385\n+20 key Escape\n";
  run.Write("input.txt", input);
  ASSERT_EQ(RunTool(run, {"run", run.File("game"), "--frames", "1500", "--input",
                          run.File("input.txt"), "--dump-state", run.File("state.dat")}),
            0)
      << run.Read("stderr.txt");
  // Not a box, not a picture the screens missed.
  EXPECT_EQ(run.Read("stderr.txt"), "");
  const std::string state = run.Read("state.dat");
  ASSERT_GT(state.size(), kFlagsOffset + 2047);
  EXPECT_EQ(state[kFlagsOffset + 1100], 1);  // the first branch showed the harbour
  EXPECT_EQ(state[kFlagsOffset + 1102], 1);  // the ending ran
  EXPECT_EQ(state[kFlagsOffset + 2000], 1);
}

struct PictureCase {
  const char* file;
  const char* info;  // as halcyra-tool picture --info prints it
};

// Backgrounds are 1000 x 600, event pictures and screens 800 x 600, choice bars 800 wide; the
// title entries have two cells (normal, highlighted), the page buttons and gallery sheets three,
// the key-wait icon its animation.
const PictureCase kPictures[] = {
    {"meadow.psd", "1000x600 frames=1"},   {"ev_harbour.bmp", "800x600 frames=1"},
    {"ayla.psd", "240x600 frames=1"},      {"_MnBack.bmp", "800x600 frames=1"},
    {"_MnStart.psd", "240x250 frames=2"},  {"_MLLoadP1.psd", "336x28 frames=3"},
    {"_OmCg1.psd", "800x240 frames=3"},    {"_Sel.psd", "800x36 frames=1"},
    {"_Window.psd", "760x190 frames=1"},   {"_Ret.psd", "24x24 frames=4"},
};

TEST_F(NewToolTest, PicturesHaveTheSizesAndCellsTheScreensTake) {
  for (const PictureCase& picture : kPictures) {
    TempFolder output;
    ASSERT_EQ(RunTool(output, {"picture", std::string("cg\\") + picture.file, "--dir",
                               folder_->File("game"), "--info"}),
              0)
        << picture.file << ": " << output.Read("stderr.txt");
    EXPECT_EQ(output.Read("stdout.txt"), std::string(picture.info) + "\n") << picture.file;
  }
}

bool IdentifyReads(const std::filesystem::path& file) {
  const std::string command = "identify '" + file.string() + "' >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(NewToolTest, ImageMagickIdentifiesEveryPsdItWrote) {
  if (std::system("command -v identify >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "ImageMagick's identify is not installed";
  }
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder_->File("game/cg"))) {
    if (entry.path().extension() == ".psd") files.push_back(entry.path());
  }
  ASSERT_GT(files.size(), 60u);
  for (const auto& file : files) EXPECT_TRUE(IdentifyReads(file)) << file;
}

TEST(NewToolRefusal, RefusesAFolderThatHoldsAnythingAndLeavesIt) {
  TempFolder folder;
  folder.Write("game/notes.txt", "mine");
  EXPECT_EQ(RunTool(folder, {"new", folder.File("game")}), 1);
  EXPECT_NE(folder.Read("stderr.txt").find("is not an empty folder"), std::string::npos)
      << folder.Read("stderr.txt");
  EXPECT_EQ(folder.Read("game/notes.txt"), "mine");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.File("game")),
                          std::filesystem::directory_iterator()),
            1);
  EXPECT_EQ(RunTool(folder, {"new", folder.File("game/notes.txt")}), 1);
  EXPECT_NE(folder.Read("stderr.txt").find("notes.txt is a file, not a folder"), std::string::npos)
      << folder.Read("stderr.txt");
  // A title goes into game.ini as one line.
  EXPECT_EQ(RunTool(folder, {"new", folder.File("other"), "--title", "Two\nlines"}), 1);
  EXPECT_FALSE(folder.Exists("other"));
}

// "." and a path with a trailing "/" are told what they are, not taken for a title of no line.
TEST(NewToolRefusal, SaysWhyAFolderNamedByDotOrSlashIsRefused) {
  TempFolder folder;
  folder.Write("game/notes.txt", "mine");
  for (const std::string& named : {folder.File("game") + "/.", folder.File("game") + "/"}) {
    EXPECT_EQ(RunTool(folder, {"new", named}), 1) << named;
    const std::string said = folder.Read("stderr.txt");
    EXPECT_NE(said.find("is not an empty folder (it holds notes.txt)"), std::string::npos) << said;
  }
  ASSERT_EQ(RunTool(folder, {"new", folder.File("empty") + "/"}), 0) << folder.Read("stderr.txt");
  EXPECT_NE(folder.Read("empty/game.ini").find("Title=empty"), std::string::npos);
}

}  // namespace
}  // namespace halcyra

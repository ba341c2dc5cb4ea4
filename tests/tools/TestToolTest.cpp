// halcyra-tool test on a starter game: every route through its choices played, a line no route
// reaches and a missing picture told by file and line, a changed picture and a changed voice
// caught at their checkpoints with a picture of the difference, --update accepting them, the
// scenarios of its tests folder, and the JUnit file a CI reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/codecs/PngFile.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

using testing::RunTool;
using testing::TempFolder;

// The starter's story after its first choice, where a second choice is added below.
constexpr char kSavePoint[] = "save\n";
constexpr char kSecondChoice[] =
    "save\n"
    "def_selmes もう一度？\n"
    "def_sel はい\n"
    "def_sel いいえ\n"
    "select2 1\n"
    "[S=1]{\n"
    "F10=1\n"
    "}\n"
    "[S=2]{\n"
    "F11=1\n"
    "}\n";
// Planted: a picture the game lacks on the second answer's branch, and a block no answer opens.
constexpr char kMissingPicture[] = "F11=1\nev1 no_such_picture\n";
constexpr char kUnreachable[] = "[S=3]{\nF12=1\n}\n";

// One starter game for the suite: writing it encodes every picture and sound and accepts its
// checkpoints.
class TestToolTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    starter_ = std::make_unique<TempFolder>();
    status_ = RunTool(*starter_, {"new", starter_->File("game")});
  }
  static void TearDownTestSuite() { starter_.reset(); }
  void SetUp() override {
    ASSERT_EQ(status_, 0) << starter_->Read("stderr.txt");
    std::filesystem::copy(starter_->File("game"), folder_.File("game"), std::filesystem::copy_options::recursive);
  }

  // The story script with one text replaced by another (the script keeps its byte order mark).
  void Replace(const std::string& from, const std::string& to) {
    std::string script = folder_.Read("game/scr/open.scr");
    const std::size_t at = script.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    script.replace(at, from.size(), to);
    folder_.Write("game/scr/open.scr", script);
  }
  int Test(std::vector<std::string> options) {
    options.insert(options.begin(), {"test", folder_.File("game")});
    return RunTool(folder_, options);
  }
  std::string Output() const { return folder_.Read("stdout.txt"); }
  // The line of the script that holds text (the first one), from 1.
  int LineOf(const std::string& text) const {
    const std::string script = folder_.Read("game/scr/open.scr");
    const std::size_t at = script.find(text);
    return at == std::string::npos ? 0 : 1 + static_cast<int>(std::count(script.begin(), script.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
  }

  static std::unique_ptr<TempFolder> starter_;
  static int status_;
  TempFolder folder_;
};

std::unique_ptr<TempFolder> TestToolTest::starter_;
int TestToolTest::status_ = -1;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The number of times part occurs in text.
int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Two choices of two answers each: four routes, depth-first. The planted faults fail the run,
// each told with its file and line; without them it passes.
TEST_F(TestToolTest, PlaysEveryRouteAndTellsWhereTheFaultsAre) {
  Replace(kSavePoint, std::string(kSecondChoice) + kUnreachable);
  Replace("F11=1\n", kMissingPicture);
  EXPECT_EQ(Test({"--routes"}), 1) << Output();
  const std::string out = Output();
  for (const char* route : {"route 1: choices 1 1", "route 2: choices 1 2", "route 3: choices 2 1",
                            "route 4: choices 2 2"}) {
    EXPECT_TRUE(Has(out, route)) << route << "\n" << out;
  }
  EXPECT_FALSE(Has(out, "route 5")) << out;
  EXPECT_TRUE(Has(out, "scr/open.scr:" + std::to_string(LineOf("ev1 no_such_picture")) + ": ")) << out;
  EXPECT_TRUE(Has(out, "no_such_picture")) << out;
  EXPECT_TRUE(Has(out, "scr/open.scr:" + std::to_string(LineOf("F12=1")) + ": no route reaches this line")) << out;
  EXPECT_TRUE(Has(out, "FAIL  coverage scr/open.scr")) << out;

  Replace(kMissingPicture, "F11=1\n");
  Replace(kUnreachable, "");
  EXPECT_EQ(Test({"--routes"}), 0) << Output();
  EXPECT_TRUE(Has(Output(), "statement lines reached, 100 %")) << Output();
}

// A script that runs off its end is a fault of the route, at the last line it ran.
TEST_F(TestToolTest, TellsAScriptThatRunsOffItsEnd) {
  Replace("\ntitle\n", "\n");
  EXPECT_EQ(Test({}), 1) << Output();
  EXPECT_TRUE(Has(Output(), "scr/open.scr:" + std::to_string(LineOf("bgm_fo")) + ": the script runs off its end")) << Output();
}

// The meadow turned to dusk and Ayla's first voice changed: the meadow's frame and both
// checkpoints' sound differ (the harbour's sound so far holds that voice), and a picture shows
// golden, new and changes side by side; --update accepts them and the next run passes.
TEST_F(TestToolTest, ACheckpointCatchesAChangedBackgroundAndVoiceUntilAccepted) {
  std::filesystem::copy_file(folder_.File("game/cg/meadow_dusk.psd"), folder_.File("game/cg/meadow.psd"),
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::copy_file(folder_.File("game/wav/nar0001.wav"), folder_.File("game/wav/ayl0001.wav"),
                             std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(Test({}), 1) << Output();
  const std::string out = Output();
  EXPECT_TRUE(Has(out, "FAIL  checkpoints meadow")) << out;
  EXPECT_TRUE(Has(out, "FAIL  checkpoints harbour")) << out;
  EXPECT_EQ(Count(out, "the sound differs from"), 2) << out;
  EXPECT_EQ(Count(out, "the frame differs"), 1) << out;
  EXPECT_TRUE(Has(out, "colour channel moves by more than 8")) << out;
  EXPECT_FALSE(folder_.Exists("game/tests/differences/harbour.png"));
  PngImage difference;
  std::string error;
  ASSERT_TRUE(ReadPngFile(folder_.File("game/tests/differences/meadow.png"), difference, error)) << error;
  EXPECT_EQ(difference.width, 2400);
  EXPECT_EQ(difference.height, 600);
  // The sky changed: red in the third panel; the golden sky stays in the first.
  EXPECT_EQ(difference.pixels[static_cast<std::size_t>(100 * 2400 + 1600 + 20)], 0xFFFF0000u);
  EXPECT_NE(difference.pixels[static_cast<std::size_t>(100 * 2400 + 20)], 0xFFFF0000u);

  EXPECT_EQ(Test({"--update"}), 0) << Output();
  EXPECT_FALSE(folder_.Exists("game/tests/differences/meadow.png"));
  EXPECT_EQ(Test({}), 0) << Output();
}

// Every element closed in order: the tags of the document, opening ones pushed and closing ones
// matched, self-closing ones and the declaration passed.
bool TagsBalance(const std::string& xml) {
  std::vector<std::string> open;
  for (std::size_t at = xml.find('<'); at != std::string::npos; at = xml.find('<', at + 1)) {
    const std::size_t end = xml.find('>', at);
    if (end == std::string::npos) return false;
    const std::string tag = xml.substr(at + 1, end - at - 1);
    if (tag.empty() || tag.front() == '?' || tag.back() == '/') continue;
    const std::string name = tag.substr(tag.front() == '/' ? 1 : 0, tag.find(' ') - (tag.front() == '/' ? 1 : 0));
    if (tag.front() != '/') {
      open.push_back(name);
    } else if (open.empty() || open.back() != name) {
      return false;
    } else {
      open.pop_back();
    }
  }
  return open.empty();
}

// The JUnit file counts the failing cases; quotes and brackets of the texts are escaped.
TEST_F(TestToolTest, WritesJUnitWithTheFailuresCounted) {
  Replace("sp1_cf ayla_smile\n", "sp1_cf ayla_smile\nev1 \"<no&such>\"\n");
  EXPECT_EQ(Test({"--routes", "--junit", folder_.File("results.xml")}), 1) << Output();
  const std::string xml = folder_.Read("results.xml");
  EXPECT_TRUE(TagsBalance(xml)) << xml;
  EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites ", 0), 0u) << xml;
  // Two routes, two scripts' coverage, two checkpoints; the second route fails.
  EXPECT_TRUE(Has(xml, "<testsuites name=\"game\" tests=\"6\" failures=\"1\">")) << xml;
  EXPECT_TRUE(Has(xml, "<testsuite name=\"routes\" tests=\"2\" failures=\"1\" errors=\"0\">")) << xml;
  EXPECT_EQ(Count(xml, "<testcase "), 6) << xml;
  EXPECT_EQ(Count(xml, "<failure "), 1) << xml;
  EXPECT_TRUE(Has(xml, "&lt;no&amp;such&gt;")) << xml;
  EXPECT_FALSE(Has(xml, "<no&such>")) << xml;
}

// A scenario of tests/ is played by its input as a player plays: the title's start and three
// lines; an input line the format does not know fails it by its number.
TEST_F(TestToolTest, PlaysTheScenariosOfItsTestsFolder) {
  folder_.Write("game/tests/start.in", "# the start, then three lines\nwait click 600 285\nwait click 400 300\n"
                                       "wait click 400 300\nwait click 400 300\n");
  EXPECT_EQ(Test({}), 0) << Output();
  EXPECT_TRUE(Has(Output(), "ok    scenarios start.in")) << Output();
  folder_.Write("game/tests/start.in", "wait click 600 285\nwait click 400 300\nbogus line\n");
  EXPECT_EQ(Test({}), 1) << Output();
  EXPECT_TRUE(Has(Output(), "FAIL  scenarios start.in")) << Output();
  EXPECT_TRUE(Has(Output(), "input line 3:")) << Output();
}

TEST_F(TestToolTest, RefusesBadArgumentsAndCheckpointLists) {
  EXPECT_EQ(Test({"--max-routes", "0"}), 1);
  EXPECT_EQ(Test({"--renderer", "gpu"}), 1);
  EXPECT_EQ(RunTool(folder_, {"test", folder_.File("missing")}), 1);
  EXPECT_TRUE(Has(folder_.Read("stderr.txt"), "no such game folder")) << folder_.Read("stderr.txt");
  // A checkpoint's name becomes file names: one that climbs out of tests/golden/ is refused.
  folder_.Write("game/tests/checkpoints.txt", "# a comment\n../../escape scr/open.scr 20\nshort scr/open.scr\n");
  EXPECT_EQ(Test({"--update"}), 1) << Output();
  EXPECT_TRUE(Has(Output(), "tests/checkpoints.txt:2: the name \"../../escape\" may hold letters, digits, - and _ only")) << Output();
  EXPECT_TRUE(Has(Output(), "tests/checkpoints.txt:3: write NAME SCRIPT LINE")) << Output();
  EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "escape.png"));
}

struct BoundCase {
  const char* script;
  const char* told;  // what the route's failure says
};

// A story that never comes back to the title is stopped by the bounds: choices that loop after
// 100 choices, a loop of waits after the frames allowed; each names where it was.
const BoundCase kBoundCases[] = {
    {"N\r\n@top\r\ndef_sel \"a\"\r\ndef_sel \"b\"\r\nselect 1\r\ngoto top\r\n",
     "scr/open.scr:5: more than 100 choices in one route (do the choices loop?)"},
    {"N\r\n@spin\r\nwait 1\r\ngoto spin\r\n",
     "the route did not come back to the title within 30 frames; its last statement was at scr/open.scr:"},
};

TEST(TestToolBoundsTest, StopsARouteThatNeverEnds) {
  for (const BoundCase& c : kBoundCases) {
    TempFolder folder;
    folder.Write("game/scr/open.scr", c.script);
    EXPECT_EQ(RunTool(folder, {"test", folder.File("game"), "--max-routes", "1", "--frames", "30"}), 1) << c.script;
    EXPECT_NE(folder.Read("stdout.txt").find(c.told), std::string::npos) << folder.Read("stdout.txt");
  }
}

}  // namespace
}  // namespace halcyra

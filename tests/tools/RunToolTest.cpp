#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/codecs/PngFile.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

using testing::RunTool;
using testing::TempFolder;

std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
}

class RunToolTest : public ::testing::Test {
 protected:
  RunToolTest() {
    const std::string emptyArchive(16, '\0');
    folder_.Write("game/scr/open.scr", "N\r\nwait 1000\r\n");
    folder_.Write("game/scr.dat", emptyArchive);
    folder_.Write("game/cg.dat", emptyArchive);
    folder_.Write("game/wav.dat", emptyArchive);
  }
  TempFolder folder_;
};

TEST_F(RunToolTest, PlaysTheGameAndSavesAScreenshot) {
  ASSERT_EQ(RunTool(folder_, {"run", folder_.File("game"), "--frames", "12", "--screenshot",
                              "12:" + folder_.File("shot.png")}),
            0)
      << folder_.Read("stderr.txt");
  EXPECT_NE(folder_.Read("stdout.txt").find("presented 12 frames"), std::string::npos);
  const std::string png = folder_.Read("shot.png");
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(BigEndian(png, 16), 800u);
  EXPECT_EQ(BigEndian(png, 20), 600u);
  // Compressed: the demo-less black screen is far smaller than its 1.4 MB of pixels.
  EXPECT_LT(png.size(), 20000u);
  PngImage image;
  std::string error;
  ASSERT_TRUE(ReadPngFile(folder_.File("shot.png"), image, error)) << error;
  EXPECT_EQ(image.pixels[0], 0xFF000000u);
  EXPECT_EQ(png.substr(png.size() - 12), std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12));
}

TEST_F(RunToolTest, DumpsTheSpriteTableAtAFrame) {
  ASSERT_EQ(RunTool(folder_, {"run", folder_.File("game"), "--frames", "5", "--dump-sprites",
                              "3:" + folder_.File("sprites.txt")}),
            0)
      << folder_.Read("stderr.txt");
  // Nothing is on screen yet in this game: the dump exists and lists no sprite.
  EXPECT_TRUE(folder_.Exists("sprites.txt"));
  EXPECT_EQ(folder_.Read("sprites.txt"), "");
  EXPECT_EQ(RunTool(folder_, {"run", folder_.File("game"), "--frames", "2", "--dump-sprites",
                              "4:" + folder_.File("late.txt")}),
            1);
}

TEST_F(RunToolTest, ReportsMessageBoxesOfTheRun) {
  folder_.Write("game/cg.dat", std::string("\xE8\x03", 2) + std::string(14, '\0'));
  ASSERT_EQ(RunTool(folder_, {"run", folder_.File("game"), "--frames", "3"}), 0);
  const std::string log = folder_.Read("stderr.txt");
  // The box's text once, when it opened, and the answer it got at the end of the run.
  const std::string text = "データファイルが読めません\ncg.dat";
  const std::size_t first = log.find(text);
  EXPECT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find(text, first + 1), std::string::npos) << log;
  EXPECT_NE(log.find("message box \"game\" answered OK"), std::string::npos) << log;
}

// A game that stops at its start shows its box and presents nothing: the run fails and says why,
// whatever else it was asked to do.
TEST_F(RunToolTest, AGameThatCouldNotStartFailsTheRun) {
  const std::string brokenArchive = std::string("\xE8\x03", 2) + std::string(14, '\0');
  const struct {
    const char* file;
    const char* content;  // null: removed
    const char* box;
  } cases[] = {
      {"game/scr/open.scr", nullptr, "シナリオが初期化できません"},
      {"game/wav.dat", brokenArchive.c_str(), "データファイルが読めません\nwav.dat"},
  };
  for (const auto& c : cases) {
    TempFolder game;
    game.Write("game/scr/open.scr", "N\r\nwait 1000\r\n");
    for (const char* archive : {"game/scr.dat", "game/cg.dat", "game/wav.dat"}) {
      game.Write(archive, std::string(16, '\0'));
    }
    if (c.content == nullptr) {
      std::filesystem::remove(game.File(c.file));
    } else {
      game.Write(c.file, std::string(c.content, 16));
    }
    EXPECT_EQ(RunTool(game, {"run", game.File("game"), "--frames", "5", "--dump-state",
                             game.File("state.dat")}),
              1)
        << c.file;
    const std::string log = game.Read("stderr.txt");
    EXPECT_NE(log.find(c.box), std::string::npos) << log;
    EXPECT_NE(log.find("halcyra-tool run: the game could not start: it stopped at its start-up box"),
              std::string::npos)
        << log;
    EXPECT_NE(game.Read("stdout.txt").find("presented 0 frames"), std::string::npos) << c.file;
  }
}

// A game of nothing but its scripts: no archive and no cg/ or wav/ folder. It starts without a
// report and none is made; a picture or sound it lacks is named when the script asks for it.
TEST(RunToolBareGameTest, AGameOfScriptsAloneStartsAndNamesWhatItLacksWhenAskedFor) {
  const struct {
    const char* script;
    const char* named;  // null: no report at all
  } cases[] = {
      {"N\r\nwait 1000\r\n", nullptr},
      {"N\r\nbg1 meadow\r\nwait 1000\r\n", "ファイルが存在しない cg\\meadow.psd"},
      {"N\r\nse2 door\r\nwait 1000\r\n", "ファイルが存在しない wav\\door.wav"},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    folder.Write("game/scr/open.scr", c.script);
    // A missing file is a script error: the run says so in its status too.
    EXPECT_EQ(RunTool(folder, {"run", folder.File("game"), "--frames", "60"}), c.named ? 1 : 0)
        << c.script;
    const std::string log = folder.Read("stderr.txt");
    EXPECT_NE(folder.Read("stdout.txt").find("presented 60 frames"), std::string::npos) << log;
    EXPECT_EQ(log.find("データファイルが読めません"), std::string::npos) << log;
    if (c.named == nullptr) {
      EXPECT_EQ(log.find("message box"), std::string::npos) << log;
    } else {
      EXPECT_NE(log.find(c.named), std::string::npos) << log;
    }
    for (const char* made : {"game/cg", "game/wav", "game/cg.dat", "game/wav.dat", "game/scr.dat"}) {
      EXPECT_FALSE(folder.Exists(made)) << made;
    }
  }
}

// A script computes with variables and flags, then ends: the run stops there and the dump holds
// the values where a saved game keeps them.
TEST_F(RunToolTest, DumpsTheStateTheScriptComputed) {
  folder_.Write("game/scr/open.scr",
                "N\r\nA=6*7\r\nB=A-50\r\nF3=A+100\r\nF2047=1000\r\n[F3>140]{\r\nZ=1\r\n}\r\n");
  ASSERT_EQ(RunTool(folder_, {"run", folder_.File("game"), "--frames", "100000", "--dump-state",
                              folder_.File("state.dat")}),
            0)
      << folder_.Read("stderr.txt");
  const std::string dump = folder_.Read("state.dat");
  ASSERT_EQ(dump.size(), 1043508u);
  auto int32At = [&](std::size_t offset) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(dump[offset + i]);
    return static_cast<std::int32_t>(value);
  };
  EXPECT_EQ(int32At(4), 700);
  EXPECT_EQ(dump.substr(8, 5), std::string("open\0", 5));
  EXPECT_EQ(int32At(72), 42);              // A
  EXPECT_EQ(int32At(72 + 4), -8);          // B
  EXPECT_EQ(int32At(72 + 25 * 4), 1);      // Z
  EXPECT_EQ(static_cast<unsigned char>(dump[176 + 3]), 142);
  EXPECT_EQ(static_cast<unsigned char>(dump[176 + 2047]), 255);
  std::uint32_t sum = 0;
  for (std::size_t i = 4; i < dump.size(); ++i) sum += static_cast<unsigned char>(dump[i]);
  EXPECT_EQ(static_cast<std::uint32_t>(int32At(0)), sum);
  // The run ended at the script's end, long before the frame budget.
  EXPECT_NE(folder_.Read("stderr.txt").find("\xe6\x9c\x80\xe5\xbe\x8c"), std::string::npos);  // 最後
}

// Both drawing paths play the game headless; the run fails when its frames were not drawn by
// the renderer asked for.
TEST_F(RunToolTest, PlaysThroughEitherRenderer) {
  for (const char* renderer : {"software", "accelerated"}) {
    ASSERT_EQ(RunTool(folder_, {"run", folder_.File("game"), "--frames", "12", "--renderer",
                                renderer, "--screenshot", "12:" + folder_.File("shot.png")}),
              0)
        << renderer << ": " << folder_.Read("stderr.txt");
    EXPECT_NE(folder_.Read("stdout.txt").find("presented 12 frames"), std::string::npos);
    EXPECT_TRUE(folder_.Exists("shot.png"));
  }
}

// A game whose script showed an error box fails the run, so that a build can stop on it; the
// end of the script, where a headless run stops, is no error.
TEST_F(RunToolTest, FailsWhenAScriptErrorBoxWasShown) {
  folder_.Write("game/scr/open.scr", "N\r\nA=1\r\nnonsense\r\nA=2\r\n");
  EXPECT_EQ(RunTool(folder_, {"run", folder_.File("game"), "--frames", "100000"}), 1);
  EXPECT_NE(folder_.Read("stderr.txt").find("1 script error box(es) were shown"), std::string::npos)
      << folder_.Read("stderr.txt");
  EXPECT_EQ(RunTool(folder_, {"run", folder_.File("game"), "--frames", "100000",
                              "--ignore-script-errors"}), 0)
      << folder_.Read("stderr.txt");
  folder_.Write("game/scr/open.scr", "N\r\nA=1\r\nA=2\r\n");
  EXPECT_EQ(RunTool(folder_, {"run", folder_.File("game"), "--frames", "100000"}), 0)
      << folder_.Read("stderr.txt");
}

TEST_F(RunToolTest, RefusesBadArguments) {
  folder_.Write("bad-input.txt", "7 juggle\n");
  const std::vector<std::vector<std::string>> cases = {
      {"run"},
      {"run", folder_.File("no-such-game")},
      {"run", folder_.File("game"), "--frames", "0"},
      {"run", folder_.File("game"), "--screenshot", "nonsense"},
      {"run", folder_.File("game"), "--input", folder_.File("bad-input.txt")},
      {"run", folder_.File("game"), "--input", folder_.File("missing.txt")},
      {"run", folder_.File("game"), "--frames", "3", "--screenshot", "9:" + folder_.File("x.png")},
      {"run", folder_.File("game"), "--renderer", "vulkan"},
  };
  for (const auto& arguments : cases) {
    EXPECT_EQ(RunTool(folder_, arguments), 1) << arguments.back();
    EXPECT_FALSE(folder_.Read("stderr.txt").empty()) << arguments.back();
  }
}

}  // namespace
}  // namespace halcyra

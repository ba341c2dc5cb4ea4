// The game's log as a player attaches it to a report, and what a machine without sound tells the
// player. The demo, played headless as the game program plays it, keeps its log in the state
// folder the test sets: the start-up line first, then every box, script error and refused file of
// the run. Where no sound device can be opened the player is told once, in this platform's words
// with the system's reason, and the game plays on in silence; the classic code stays in the log.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/Program.h"
#include "platform/EngineVersion.h"
#include "platform/text/ShiftJis.h"
#include "script/ScriptTexts.h"
#include "tests/graphics/GraphicsFixtures.h"
#include "tests/support/DemoRun.h"
#include "tests/support/EnvironmentOverride.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

constexpr char kNoSoundDevice[] = "No sound device could be opened";
// Words of the system the classic engine ran on, which no player here should read.
constexpr const char* kForeignWords[] = {"DirectSound", "Direct Sound", "DSOUND", "DSERR",
                                         "MMSystem", "ALSA lib"};

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

void ExpectNoForeignWords(const std::string& text) {
  for (const char* word : kForeignWords) EXPECT_EQ(text.find(word), std::string::npos) << word;
}

class GameLogRunTest : public ::testing::Test {
 protected:
  GameLogRunTest() { run_.keepLog = true; }

  // The demo names itself Merrowdale in its game.ini.
  std::string Log() const { return state_.Read("halcyra/Merrowdale/halcyra.log"); }
  std::string StartUpLine(const char* driver) const {
    return std::string("halcyra ") + EngineVersion() + ", renderer software, audio driver " +
           driver + ", game folder " + run_.game.Path().string() + "\n";
  }

  testing::TempFolder state_;
  const testing::EnvironmentOverride stateFolder_{"XDG_STATE_HOME", state_.Path().c_str()};
  testing::DemoRun run_;
};

TEST_F(GameLogRunTest, WithoutASoundDeviceThePlayerIsToldOnceAndTheGamePlaysOn) {
  run_.options.soundDeviceFault = "no card in this machine";
  int frames = 0;
  run_.watch = [&](const Engine&) { ++frames; };
  run_.Play("", 120);
  EXPECT_GE(frames, 120);
  int told = 0;
  for (const MessageBoxRecord& box : run_.boxes) {
    const std::string text = ShiftJisToUtf8(box.request.text);
    if (text == std::string(kNoSoundDevice) +
                    " (no card in this machine); the game plays without sound.") {
      ++told;
      EXPECT_EQ(box.request.icon, MessageBoxIcon::kWarning) << "the game plays on: not an error";
    }
    ExpectNoForeignWords(ShiftJisToUtf8(box.request.caption) + text);
  }
  EXPECT_EQ(told, 1);
  const std::string log = Log();
  EXPECT_EQ(log.find(StartUpLine("none")), 20u) << log;
  EXPECT_EQ(Count(log, kNoSoundDevice), 1u) << log;
  EXPECT_NE(log.find("DSERR_NODRIVER"), std::string::npos) << log;
  EXPECT_NE(log.find("no card in this machine"), std::string::npos) << log;
}

TEST_F(GameLogRunTest, ScriptErrorsAndRefusedFilesGoToTheLog) {
  run_.game.Write("scr/open.scr", "N\r\nbg1 ..\\..\\elsewhere\\x\r\n");
  // A script at its end draws nothing new: the virtual clock ends the run.
  run_.options.timeLimit = 10000;
  run_.Play("", 60);
  const std::string log = Log();
  EXPECT_EQ(log.find(StartUpLine("none (headless)")), 20u) << log;
  EXPECT_NE(log.find("names a file outside the game folder"), std::string::npos) << log;
  EXPECT_NE(log.find(ShiftJisToUtf8(Tr(script_texts::kFileMissing))), std::string::npos) << log;
}

// Files the game refuses: a CMYK document raises one box, with what to do; an ADPCM sound one
// box in words (no code, no other system's names), and the classic step and code go to the log.
TEST_F(GameLogRunTest, ARefusedFileRaisesOneBoxInWordsAndTheCodeGoesToTheLog) {
  testing::PsdDocument cmyk;
  cmyk.width = 2;
  cmyk.height = 1;
  cmyk.colourMode = 4;
  cmyk.merged = {0, 0, 1, 2, 3, 4, 5, 6};
  const testing::Bytes picture = testing::MakePsd(cmyk);
  run_.game.Write("cg/ink.psd", std::string(picture.begin(), picture.end()));
  std::ifstream adpcm(std::string(HALCYRA_SOURCE_DIR) + "/tests/fixtures/media/adpcm.wav",
                      std::ios::binary);
  run_.game.Write("wav/chime.wav", std::string(std::istreambuf_iterator<char>(adpcm), {}));
  run_.game.Write("scr/open.scr", "N\r\nbg1 ink\r\nse2 chime\r\n");
  run_.options.timeLimit = 10000;
  run_.Play("", 60);
  int pictureBoxes = 0;
  int soundBoxes = 0;
  for (const MessageBoxRecord& box : run_.boxes) {
    const std::string text = ShiftJisToUtf8(box.request.text);
    if (text.find("ink.psd") != std::string::npos) ++pictureBoxes;
    if (text.find("chime.wav") == std::string::npos) continue;
    ++soundBoxes;
    EXPECT_EQ(text.rfind("ADPCM WAVE is not supported: convert it with "
                         "`sox IN -e signed -b 16 OUT.wav`\n", 0), 0u) << text;
    EXPECT_EQ(text.find("0x"), std::string::npos) << text;
    ExpectNoForeignWords(ShiftJisToUtf8(box.request.caption) + text);
  }
  EXPECT_EQ(pictureBoxes, 1);
  EXPECT_EQ(soundBoxes, 1);
  const std::string log = Log();
  EXPECT_NE(log.find("MMSystem (140)\n    ACMERR_NOTPOSSIBLE : 0x00000200"), std::string::npos)
      << log;
}

// The game program on a machine whose sound driver cannot be had: one line on the terminal says
// so with SDL's reason, no words of another system and no library's own lines reach it, and the
// game runs until the terminate signal ends it as a quit does.
TEST_F(GameLogRunTest, TheProgramWithoutASoundDriverSaysSoInOneLine) {
  const std::filesystem::path demo = std::filesystem::path(HALCYRA_GAME_PATH).parent_path() / "game";
  testing::TempFolder folder;
  std::filesystem::copy(demo, folder.Path() / "game", std::filesystem::copy_options::recursive);
  const std::string command =
      "cd / && XDG_CONFIG_HOME='" + folder.File("config") + "' XDG_STATE_HOME='" +
      state_.Path().string() + "' XDG_RUNTIME_DIR='" + folder.Path().string() +
      "' HALCYRA_VERBOSE= SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=no-such-driver "
      "timeout --preserve-status -s TERM 5 " + HALCYRA_GAME_PATH + " --game '" + folder.File("game") +
      "' >/dev/null 2>'" + folder.File("stderr.txt") + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kExitNormal);
  const std::string terminal = folder.Read("stderr.txt");
  EXPECT_EQ(Count(terminal, kNoSoundDevice), 1u) << terminal;
  EXPECT_NE(terminal.find("no-such-driver"), std::string::npos) << terminal;
  ExpectNoForeignWords(terminal);
  EXPECT_NE(Log().find("DSERR_NODRIVER"), std::string::npos) << Log();
}

}  // namespace
}  // namespace halcyra

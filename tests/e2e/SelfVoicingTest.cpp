// Self-voicing on the demo game, heard through the headless platform's speech recorder: the
// messages as they start showing, the choice the pointer moves to, the quit question's box; the
// V key; skipping; a missing speech service.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/TMainForm.h"
#include "platform/text/ShiftJis.h"
#include "platform/window/HeadlessPlatform.h"
#include "tests/support/DemoTitle.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

const std::filesystem::path kGame = std::filesystem::path(HALCYRA_GAME_PATH).parent_path() / "game";

// The demo's first messages as spoken: the speaker's name, then the text without its ruby.
constexpr char kFirstMessage[] = "ミラ\n「ようこそ、霧港メロウデールへ。」";
constexpr char kSecondMessage[] = "ミラ\n「長い船旅で疲れたでしょう？　まずは宿へ案内するわ。」";
constexpr char kQuitBox[] = "本当に終了してもよろしいですか？\nはい\nいいえ";

// Ten waits lead to the choice, one wait of its own: the pointer moves onto its first bar (bars
// every 111 pixels from y 120, 36 high), then the window's close button asks the quit question.
std::string ToTheChoiceThenQuitQuestion() {
  std::string input = testing::kPassDemoTitle;
  for (int wait = 0; wait < 10; ++wait) input += "wait click 400 300\n";
  return input + "wait move 400 138\n+2 close\n+0 box No\n";
}

// The notice's box at the top-left corner: dark, with white glyphs. The demo's story draws no
// pure white there.
int WhitePixelsInNotice(const std::uint32_t* frame) {
  int count = 0;
  for (int y = 8; y < 36; ++y) {
    for (int x = 8; x < 200; ++x) {
      if ((frame[y * 800 + x] & 0xFFFFFFu) == 0xFFFFFFu) ++count;
    }
  }
  return count;
}

struct VoicedRun {
  std::vector<SpokenText> spoken;
  int stops = 0;
  bool selfVoicingSetting = false;  // at the end of the run
  std::string pageUtf8;             // the message window's page at the end
  int frames = 0;
  std::size_t boxes = 0;
  int noticeFrames = 0;  // story frames that show a notice
};

// Plays the demo in the software program with the settings file holding ini.
VoicedRun PlayDemo(const std::string& input, const std::string& ini, int frameLimit,
                   bool serviceMissing = false) {
  testing::TempFolder game;
  for (const char* file : {"scr.dat", "cg.dat", "wav.dat"}) {
    std::filesystem::copy_file(kGame / file, game.File(file));
  }
  if (!ini.empty()) game.Write("halcyra-gdi.ini", ini);
  const std::filesystem::path startFolder = std::filesystem::current_path();
  HeadlessOptions options;
  options.frameLimit = frameLimit;
  HeadlessPlatform platform(options);
  platform.SpeechLog().SetAvailable(!serviceMissing);
  std::string error;
  EXPECT_TRUE(platform.LoadInputScript(input, error)) << error;
  VoicedRun run;
  platform.SetFrameObserver([&run](int number, const std::uint32_t* pixels, int, int) {
    if (number > testing::kDemoStoryFrame && WhitePixelsInNotice(pixels) > 50) ++run.noticeFrames;
  });
  MainFormOptions form;
  form.forceSoftware = true;
  form.executablePath = game.File("halcyra-gdi");
  {
    TMainForm mainForm(platform, form);
    EXPECT_TRUE(mainForm.Run());
    run.selfVoicingSetting = mainForm.GetEngine().settings.speech.selfVoicing;
    run.pageUtf8 = ShiftJisToUtf8(mainForm.GetEngine().message.pageText);
  }
  std::filesystem::current_path(startFolder);
  run.spoken = platform.SpeechLog().Spoken();
  run.stops = platform.SpeechLog().Stops();
  run.frames = platform.PresentedFrames();
  run.boxes = platform.MessageBoxes().size();
  return run;
}

std::vector<std::string> Texts(const std::vector<SpokenText>& spoken) {
  std::vector<std::string> texts;
  for (const SpokenText& text : spoken) texts.push_back(text.utf8);
  return texts;
}

TEST(SelfVoicingTest, SpeaksTheMessagesTheHighlightedChoiceAndTheBoxInOrder) {
  const VoicedRun run =
      PlayDemo(ToTheChoiceThenQuitQuestion(), "[Speech]\r\nSelfVoicing=1\r\n", 1500);
  // Ten messages, once each, the choice's question, the choice under the pointer, the box.
  ASSERT_EQ(run.spoken.size(), 13u) << ::testing::PrintToString(Texts(run.spoken));
  EXPECT_EQ(run.spoken[0], (SpokenText{kFirstMessage, "ja"}));
  EXPECT_EQ(run.spoken[1], (SpokenText{kSecondMessage, "ja"}));
  EXPECT_EQ(run.spoken[2].utf8, "丘の草を、潮の香りを含んだ風が吹き抜けていく。");  // narration
  EXPECT_EQ(run.spoken[9].utf8, "宿の部屋に荷物を置くと、窓の外は夕暮れの色に染まり始めていた。");
  EXPECT_EQ(run.spoken[10], (SpokenText{"これからどうしよう？", "ja"}));
  // The two choices trade places at random; the first bar holds either.
  EXPECT_TRUE(run.spoken[11].utf8 == "灯台を見に行く" || run.spoken[11].utf8 == "宿で休む")
      << run.spoken[11].utf8;
  EXPECT_EQ(run.spoken[11].language, "ja");
  EXPECT_EQ(run.spoken[12], (SpokenText{kQuitBox, "ja"}));
  EXPECT_EQ(run.boxes, 1u);
}

TEST(SelfVoicingTest, OffByDefaultNothingIsSpoken) {
  const VoicedRun run = PlayDemo(ToTheChoiceThenQuitQuestion(), "", 1500);
  EXPECT_TRUE(run.spoken.empty()) << ::testing::PrintToString(Texts(run.spoken));
  EXPECT_FALSE(run.selfVoicingSetting);
  EXPECT_EQ(run.noticeFrames, 0);
  EXPECT_EQ(run.boxes, 1u);  // the same run as above, box and all
}

// The context menu's item is spoken as the player takes it, the settings dialog by its caption
// as it opens.
TEST(SelfVoicingTest, SpeaksTheMenuItemTakenAndTheDialogThatOpens) {
  const std::string input = std::string(testing::kPassDemoTitle) +
                            "wait rclick 400 300\nwait menu CmOption\n"
                            "wait dialog press BtCancel\n";
  const VoicedRun run = PlayDemo(input, "[Speech]\r\nSelfVoicing=1\r\n", 200);
  EXPECT_EQ(Texts(run.spoken),
            (std::vector<std::string>{kFirstMessage, "オプション(O)...", "設定"}));
}

// V at the first wait turns it on (the second message is spoken), V at the second turns it off
// (the third is not); both notices are spoken.
TEST(SelfVoicingTest, TheVKeyTurnsItOnAndOff) {
  const std::string input = std::string(testing::kPassDemoTitle) +
                            "wait key V\n+1 click 400 300\n"
                            "wait key V\n+1 click 400 300\n"
                            "wait click 400 300\n";
  const VoicedRun run = PlayDemo(input, "", 400);
  EXPECT_EQ(Texts(run.spoken),
            (std::vector<std::string>{"読み上げ オン", kSecondMessage, "読み上げ オフ"}));
  EXPECT_FALSE(run.selfVoicingSetting);
  EXPECT_GT(run.noticeFrames, 0);
  EXPECT_GE(run.stops, 1);  // turning off cut off what was being spoken
  EXPECT_NE(run.pageUtf8.find("見下ろす港"), std::string::npos);  // the fourth message shows
}

// Skipping (Ctrl held from the first wait): the messages go by unspoken up to the choice, and
// the one being spoken is cut off. The demo's text is unread on a first play, so the skip is
// allowed to pass unread text.
TEST(SelfVoicingTest, SkippingSpeaksNoMessage) {
  const std::string input = std::string(testing::kPassDemoTitle) + "wait key Ctrl down\n";
  const VoicedRun run =
      PlayDemo(input, "[Skip2]\r\nUnread=0\r\n[Speech]\r\nSelfVoicing=1\r\n", 400);
  EXPECT_EQ(Texts(run.spoken), std::vector<std::string>{kFirstMessage});
  EXPECT_GE(run.stops, 9);  // each skipped message cut off the speech
  EXPECT_NE(run.pageUtf8.find("これからどうしよう"), std::string::npos) << run.pageUtf8;
}

// Without a speech service the game plays on as before: every wait is answered and every frame
// is drawn; the setting stays as the player chose it.
TEST(SelfVoicingTest, AMissingSpeechServiceLeavesTheGameRunning) {
  std::string input = std::string(testing::kPassDemoTitle) + "wait key V\n+1 click 400 300\n";
  input += "wait click 400 300\nwait click 400 300\n";
  const VoicedRun run = PlayDemo(input, "", 400, true);
  EXPECT_TRUE(run.spoken.empty());
  EXPECT_TRUE(run.selfVoicingSetting);
  EXPECT_GT(run.noticeFrames, 0);  // it says reading aloud cannot be used
  EXPECT_GE(run.frames, 400);
  EXPECT_NE(run.pageUtf8.find("見下ろす港"), std::string::npos);
}

}  // namespace
}  // namespace halcyra

#include "system/SaveLoadScreen.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "system/GameSystemOperations.h"
#include "system/PlayerScreenHost.h"
#include "system/SaveData.h"
#include "system/SaveRecordFile.h"
#include "system/SaveTexts.h"
#include "system/SaveThumbnails.h"
#include "tests/graphics/GraphicsFixtures.h"
#include "tests/scenario/EffectsFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ScriptFixture.h"
#include "tests/system/ScreenPictures.h"

namespace halcyra {
namespace {

using testing::BlackBmp;
using testing::ButtonPsd;

// A host that notes the proposed comments and answers as told.
class RecordingPrompt final : public PlayerScreenHost {
 public:
  void CloseProgram() override { ++closes; }
  void ShowReplayExit(bool) override {}
  bool AskComment(std::string& comment) override {
    proposed.push_back(comment);
    if (answer) comment = *answer;
    return answer.has_value();
  }
  std::vector<std::string> proposed;
  std::optional<std::string> answer = std::string("memo");
  int closes = 0;
};

// Page button p (0..5) is opaque in columns 40p..40p+30 of a picture placed at (433, 18).
constexpr int kPageButtonLeft = 433;
int PageButtonX(int page) { return kPageButtonLeft + page * 40 + 10; }

// Places to point at on the screen: the date line and the thumbnail place of a position.
struct Point {
  int x;
  int y;
};
constexpr Point DateLine(int position) {
  return {(position < 5 ? 180 : 559) + 10, 73 + (position % 5) * 95 + 10};
}
constexpr Point ThumbnailPlace(int position) {
  return {(position < 5 ? 180 : 559) - 143 + 10, 73 + (position % 5) * 95 - 8 + 10};
}

class SaveLoadScreenTest : public testing::ScriptFixture {
 protected:
  SaveLoadScreenTest() {
    engine_.display->SetErrorReporter(&reports_);
    OpenScene();
    OpenText();
    RegisterGameSystem(script_);
    AttachPlayerScreenHost(&prompt_);
    for (const char* mode : {"Save", "Load"}) {
      const std::string prefix = std::string("cg/_ML") + mode;
      folder_.Write(prefix + "Back.bmp", BlackBmp(800, 600));
      folder_.Write(prefix + "Sel.psd", ButtonPsd(240, 40, 1, 0, 240));
      folder_.Write(prefix + "BigExist.psd", ButtonPsd(20, 20, 2, 0, 20));
      for (int p = 0; p < 6; ++p) {
        folder_.Write(prefix + "P" + std::to_string(p + 1) + ".psd", ButtonPsd(240, 30, 3, p * 40, p * 40 + 30));
      }
    }
    folder_.Write("cg/_MLMsg.psd", ButtonPsd(400, 60, 1, 0, 0));
    folder_.Write("cg/_iSave.psd", ButtonPsd(60, 40, 2, 0, 60));
    folder_.Write("cg/_iLoad.psd", ButtonPsd(60, 40, 2, 0, 60));
    folder_.Write("cg/_MLCancel.psd", ButtonPsd(60, 40, 2, 0, 60));  // at (201, 451)
    EXPECT_TRUE(Load("ret\r\n"));
    host_.onPoll = [this] { NextStep(); };
    SetCurrentScreenPage(0);
  }
  ~SaveLoadScreenTest() override { AttachPlayerScreenHost(nullptr); }

  // One step a poll, in order; once they are used up the screen is cancelled.
  void NextStep() {
    if (step_ < steps_.size()) {
      steps_[step_++]();
    } else {
      engine_.input.SetInput(kInputCancel, true);
    }
  }
  std::function<void()> ClickAt(Point point) {
    return [this, point] {
      host_.mouseX = point.x;
      host_.mouseY = point.y;
      engine_.input.SetInput(kInputAdvance, true);
    };
  }
  std::function<void()> Latch(std::uint32_t bit) {
    return [this, bit] { engine_.input.SetInput(bit, true); };
  }
  bool Run(bool loadMode, std::vector<std::function<void()>> steps) {
    steps_ = std::move(steps);
    step_ = 0;
    return SaveLoadScreen(script_, loadMode);
  }
  // Writes the slot from the live state as a save would, with the comment.
  void WriteSlot(int slot, const char* comment) {
    std::memset(engine_.state->saveComment, 0, sizeof engine_.state->saveComment);
    std::strcpy(engine_.state->saveComment, comment);
    ASSERT_TRUE(SaveSlot(script_, slot));
  }
  std::string SavedComment(int slot) {
    GameState record;
    if (ReadRecordFile(SlotFileName(slot), record) != RecordCheck::kGood) return "<unreadable>";
    return record.saveComment;
  }

  testing::RecordingReporter reports_;
  RecordingPrompt prompt_;
  std::vector<std::function<void()>> steps_;
  std::size_t step_ = 0;
};

TEST(SaveLoadScreenRules, PagesWrapBothWays) {
  EXPECT_EQ(NextScreenPage(5), 0);
  EXPECT_EQ(NextScreenPage(2), 3);
  EXPECT_EQ(PreviousScreenPage(0), 5);
  EXPECT_EQ(PreviousScreenPage(3), 2);
}

TEST(SaveLoadScreenRules, ArrowKeysStayOnTheDateLines) {
  const struct {
    int from;
    int step;
    int to;
  } cases[] = {{7, 5, 9}, {3, -5, 0}, {2, 5, 7}, {9, 1, 9}, {0, -1, 0}, {-1, 1, 0}, {-1, 5, 4}, {25, -1, 9}};
  for (const auto& c : cases) EXPECT_EQ(MoveSelection(c.from, c.step), c.to) << c.from << " " << c.step;
}

TEST_F(SaveLoadScreenTest, TheProposedCommentKeepsOnlyDoubleByteCharactersUpTo56Bytes) {
  using testing::Sjis;
  EXPECT_EQ(ProposedComment(Sjis("ＡＢ"), Sjis("こんにちは\\n、abc\r\n世界\\w10"), engine_),
            Sjis("ＡＢこんにちは、世界"));
  std::string longPage;
  for (int i = 0; i < 40; ++i) longPage += Sjis("あa");
  const std::string comment = ProposedComment("", longPage, engine_);
  EXPECT_EQ(comment.size(), 56u);
  EXPECT_EQ(comment, [&] {
    std::string expected;
    for (int i = 0; i < 28; ++i) expected += Sjis("あ");
    return expected;
  }());
}

// A comment is shown on one line that ends before the close button: a long one is cut on a
// character and ends with an ellipsis.
TEST_F(SaveLoadScreenTest, ALongCommentIsCutBeforeTheCloseButton) {
  using testing::Sjis;
  auto repeated = [](const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
  };
  const struct {
    std::string comment;
    std::string shown;
  } cases[] = {
      {Sjis("短い"), Sjis("短い")},
      {repeated(Sjis("あ"), 25), repeated(Sjis("あ"), 25)},                // 50 bytes: fits
      {repeated(Sjis("あ"), 28), repeated(Sjis("あ"), 24) + Sjis("…")},   // 56 bytes
      {"a" + repeated(Sjis("あ"), 25), "a" + repeated(Sjis("あ"), 23) + Sjis("…")},
  };
  for (const auto& c : cases) EXPECT_EQ(ShownComment(c.comment), c.shown) << c.comment.size();

  const std::string longest = repeated(Sjis("あ"), 28);
  WriteSlot(1, longest.c_str());
  int commentRight = 0;
  const Point date = DateLine(0);
  Run(true, {[&, date] {
               host_.mouseX = date.x;
               host_.mouseY = date.y;
             },
             [] {},
             [&] {
               const CDIBSprite& comment = engine_.sprites->At(232);
               commentRight = comment.GetX() + comment.GetWidth();
             }});
  EXPECT_GT(commentRight, kCommentX);
  EXPECT_LE(commentRight, kCloseButtonX - 24);
}

TEST_F(SaveLoadScreenTest, TheProposedCommentLeavesOutRubyReadings) {
  using testing::Sjis;
  const std::pair<const char*, const char*> cases[] = {
      {"$rきりみなと$霧港に着いた", "霧港に着いた"},
      {"船は$rきりみなと$霧港へ$n着く", "船は霧港へ着く"},
      {"港$rみなと", "港"},  // a reading never closed runs to the end
  };
  for (const auto& [page, comment] : cases) {
    EXPECT_EQ(ProposedComment("", Sjis(page), engine_), Sjis(comment)) << page;
  }
}

// Down goes forward, as in the backlog: the wheel down, Page Down and Tab turn to the next page
// (after the sixth the first), the wheel up, Page Up and Shift+Tab back. The page keys turn the
// pages in normal mode too, where they latch no wheel.
TEST_F(SaveLoadScreenTest, DownGoesForwardAndThePagesWrapRound) {
  SetCurrentScreenPage(5);
  int buttonCell = -1;
  EXPECT_FALSE(Run(true, {Latch(kInputWheelDown), [&] { buttonCell = engine_.sprites->At(281).GetFrame(); }}));
  EXPECT_EQ(CurrentScreenPage(), 0);
  EXPECT_EQ(buttonCell, 2);  // page 1's button shows the current page
  const struct {
    std::uint32_t input;
    int from;
    int to;
  } cases[] = {
      {kInputWheelUp, 0, 5},     {kInputWheelDown, 2, 3},   {kInputPageDownKey, 2, 3},
      {kInputPageUpKey, 2, 1},   {kInputTabKey, 2, 3},      {kInputBackTabKey, 2, 1},
      {kInputPageDownKey, 5, 0}, {kInputBackTabKey, 0, 5},
  };
  for (const auto& c : cases) {
    SetCurrentScreenPage(c.from);
    EXPECT_FALSE(Run(true, {Latch(c.input)}));
    EXPECT_EQ(CurrentScreenPage(), c.to) << c.input << " from " << c.from;
  }
  // A click on page 3's button.
  EXPECT_FALSE(Run(true, {ClickAt({PageButtonX(2), 25})}));
  EXPECT_EQ(CurrentScreenPage(), 2);
}

TEST_F(SaveLoadScreenTest, AClickOnAnEmptySlotsThumbnailPlaceSavesWithoutTheEnlargedView) {
  bool viewShown = false;
  EXPECT_FALSE(Run(false, {ClickAt(ThumbnailPlace(2)),
                           [&] { viewShown = engine_.sprites->At(295).GetSurface() != nullptr; }}));
  EXPECT_EQ(SavedComment(3), "memo");
  EXPECT_EQ(prompt_.proposed.size(), 1u);
  EXPECT_FALSE(viewShown);
  EXPECT_TRUE(platform_.MessageBoxes().empty());
  // The thumbnails are the 120 x 90 and 800 x 600 pictures of the screen at the opening.
  auto size = [&](const char* name) {
    const std::string bmp = folder_.Read(name);
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::memcpy(&width, bmp.data() + 18, 4);
    std::memcpy(&height, bmp.data() + 22, 4);
    return std::make_pair(width, height);
  };
  EXPECT_EQ(size("Save003s.bmp"), std::make_pair(120, 90));
  EXPECT_EQ(size("Save003b.bmp"), std::make_pair(800, 600));
}

// The thumbnails show the scene as it stands when the screen opens, though no frame was
// presented since it changed (the screen opened right as a line started).
TEST_F(SaveLoadScreenTest, TheThumbnailsShowTheSceneAsTheScreenOpens) {
  script_.Present();
  folder_.Write("cg/red.bmp", testing::Bmp(800, 600, [](int, int) { return 0xC02010u; }));
  ASSERT_TRUE(engine_.sprites->At(0).Load("cg\\red.bmp"));
  engine_.sprites->At(0).Show(true);
  EXPECT_FALSE(Run(false, {ClickAt(ThumbnailPlace(2))}));
  const std::string bmp = folder_.Read("Save003b.bmp");
  ASSERT_GT(bmp.size(), 54u);
  std::uint32_t offset = 0;
  std::memcpy(&offset, bmp.data() + 10, 4);
  const std::size_t middle = offset + (300u * 800u + 400u) * 3u;
  ASSERT_LT(middle + 2, bmp.size());
  EXPECT_EQ(static_cast<unsigned char>(bmp[middle]), 0x10);      // blue
  EXPECT_EQ(static_cast<unsigned char>(bmp[middle + 1]), 0x20);  // green
  EXPECT_EQ(static_cast<unsigned char>(bmp[middle + 2]), 0xC0);  // red
}

TEST_F(SaveLoadScreenTest, OverwritingAsksOnlyWithTheCheckOn) {
  const struct {
    bool check;
    std::optional<MessageBoxResult> answer;
    const char* comment;
  } cases[] = {{true, MessageBoxResult::kNo, "old"},
               {true, MessageBoxResult::kYes, "memo"},
               {false, std::nullopt, "memo"}};
  ASSERT_TRUE(engine_.identity.ReadIni("[Game]\nTitle=Tale\nVersion=1.0\n"));
  for (const auto& c : cases) {
    WriteSlot(3, "old");
    engine_.settings.save.overWriteCheck = c.check;
    const std::size_t boxesBefore = platform_.MessageBoxes().size();
    if (c.answer) platform_.QueueMessageBoxAnswer(*c.answer);
    EXPECT_FALSE(Run(false, {ClickAt(DateLine(2))}));
    EXPECT_EQ(SavedComment(3), c.comment) << c.check;
    EXPECT_EQ(platform_.MessageBoxes().size() - boxesBefore, c.answer ? 1u : 0u);
    if (c.answer) {
      EXPECT_EQ(platform_.MessageBoxes().back().request.caption, "Tale 1.0");
      EXPECT_EQ(platform_.MessageBoxes().back().request.buttons, MessageBoxButtons::kYesNo);
    }
  }
}

// A full disk while saving through the screen: the failure is reported, the screen stays open,
// and the slot still holds the game saved before.
TEST_F(SaveLoadScreenTest, AFailedSaveIsReportedAndTheSlotKeepsTheGameSavedBefore) {
  engine_.settings.save.overWriteCheck = false;
  engine_.state->variables[1] = 11;
  WriteSlot(3, "old");
  engine_.state->variables[1] = 22;
  bool stillOpen = false;
  {
    testing::FileSizeLimit limit;
    EXPECT_FALSE(Run(false, {ClickAt(DateLine(2)), [&] { stillOpen = SaveLoadScreenOpen(); }}));
  }
  EXPECT_TRUE(stillOpen);
  ASSERT_EQ(reports_.reports.size(), 1u);
  EXPECT_EQ(reports_.reports[0].message, Tr(save_texts::kCannotSave));
  EXPECT_EQ(SavedComment(3), "old");
  ASSERT_TRUE(LoadSlot(script_, 3, true));
  EXPECT_EQ(engine_.state->variables[1], 11);
}

// The slot's pictures cannot be written (a folder stands in the big one's place): the save is
// kept, and the missing picture is reported rather than passed over.
TEST_F(SaveLoadScreenTest, APictureThatCannotBeWrittenIsReported) {
  std::filesystem::create_directories(folder_.File("Save003b.bmp") + "/taken");
  EXPECT_FALSE(Run(false, {ClickAt(DateLine(2))}));
  EXPECT_EQ(SavedComment(3), "memo");
  ASSERT_EQ(reports_.reports.size(), 1u);
  EXPECT_EQ(reports_.reports[0].message, Tr(save_texts::kCannotSave));
  EXPECT_NE(reports_.reports[0].detail.find("Save003b.bmp"), std::string::npos);
}

TEST_F(SaveLoadScreenTest, CancellingTheCommentSavesNothing) {
  prompt_.answer.reset();
  EXPECT_FALSE(Run(false, {ClickAt(DateLine(0))}));
  EXPECT_FALSE(std::filesystem::exists(folder_.File("Save001.dat")));
}

TEST_F(SaveLoadScreenTest, TheEnlargedViewConfirmsOnAnyClickButCancel) {
  WriteSlot(1, "one");
  const std::vector<std::uint32_t> blank(800 * 600, 0);
  ASSERT_TRUE(WriteThumbnails(engine_, 1, blank.data()));
  const struct {
    std::function<void()> input;
    bool confirmed;
  } cases[] = {{ClickAt({700, 100}), true},
               {ClickAt({210, 460}), false},  // the cancel button
               {Latch(kInputCancel), false}};
  for (const auto& c : cases) {
    steps_ = {c.input};
    step_ = 0;
    EXPECT_EQ(BigView(script_, true, 1), c.confirmed);
    EXPECT_EQ(engine_.sprites->At(295).GetSurface(), nullptr);
  }
  EXPECT_FALSE(BigView(script_, true, 2));  // no big picture
}

TEST_F(SaveLoadScreenTest, ALoadFromTheListResumesTheSlotAndAFailedOneKeepsTheScreenOpen) {
  engine_.state->variables[0] = 5;
  WriteSlot(4, "four");
  WriteSlot(5, "five");
  engine_.state->variables[0] = 9;

  // The slot file goes away while the list shows it.
  bool stillOpen = false;
  EXPECT_FALSE(Run(true, {[&] { std::filesystem::remove(folder_.File("Save005.dat")); },
                          ClickAt(DateLine(4)), [&] { stillOpen = SaveLoadScreenOpen(); }}));
  EXPECT_TRUE(stillOpen);
  ASSERT_EQ(reports_.reports.size(), 1u);
  EXPECT_EQ(reports_.reports[0].message, Tr(save_texts::kNoSaveData));
  EXPECT_EQ(Variable('A'), 9);

  EXPECT_TRUE(Run(true, {ClickAt(DateLine(3))}));
  EXPECT_EQ(Variable('A'), 5);
  EXPECT_FALSE(SaveLoadScreenOpen());
  // A click on an empty slot loads nothing.
  EXPECT_FALSE(Run(true, {ClickAt(DateLine(8))}));
}

// A damaged and an old save show on the load screen with their dates, and pointing at one
// shows its comment (why it cannot be loaded, as the slot information test reads it); a click on
// it reports that, and nothing is loaded.
TEST_F(SaveLoadScreenTest, DamagedAndOldSavesShowWhyTheyCannotBeLoaded) {
  engine_.state->variables[0] = 5;
  WriteSlot(1, "damaged");
  std::string bytes = folder_.Read("Save001.dat");
  bytes[5000] ^= 0x40;
  folder_.Write("Save001.dat", bytes);
  engine_.state->formatNumber = 699;
  WriteSlot(2, "old");
  engine_.state->formatNumber = GameState::kFormatNumber;
  engine_.state->variables[0] = 9;
  const struct {
    int position;
    const char* reason;
  } cases[] = {{0, Tr(save_texts::kDamaged)}, {1, Tr(save_texts::kWrongVersion)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    reports_.reports.clear();
    bool dateShown = false;
    bool commentShown = false;  // an empty slot has none
    const Point date = DateLine(c.position);
    EXPECT_FALSE(Run(true, {[&, date] {
                              host_.mouseX = date.x;
                              host_.mouseY = date.y;
                            },
                            [] {},
                            [&] {
                              dateShown = engine_.sprites->At(240 + c.position).GetSurface() != nullptr;
                              commentShown = engine_.sprites->At(232).GetSurface() != nullptr;
                            },
                            ClickAt(date)}));
    EXPECT_TRUE(dateShown);
    EXPECT_TRUE(commentShown);
    ASSERT_EQ(reports_.reports.size(), 1u);
    EXPECT_EQ(reports_.reports[0].message, c.reason);
    EXPECT_EQ(Variable('A'), 9);
  }
}

// A thumbnail is read only at the size the engine writes it: a kilobyte of RLE8 declaring
// 16384 x 16384 pixels is passed over, without its memory and without a box.
TEST_F(SaveLoadScreenTest, AThumbnailOfAnotherSizeThanTheWrittenOneIsNotRead) {
  WriteSlot(1, "one");
  WriteSlot(2, "two");
  folder_.Write("Save002s.bmp", BlackBmp(120, 90));
  testing::Bytes runs;
  for (int run = 0; run < 500; ++run) runs.insert(runs.end(), {255, 1});
  const testing::Bytes hostile = testing::MakeBmp(16384, 16384, 8, 1, {0, 0xFFFFFF}, runs);
  folder_.Write("Save001s.bmp", std::string(hostile.begin(), hostile.end()));
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const long before = usage.ru_maxrss;
  bool hostileShown = true;
  bool writtenShown = false;
  EXPECT_FALSE(Run(true, {[&] {
    hostileShown = engine_.sprites->At(250).GetSurface() != nullptr;
    writtenShown = engine_.sprites->At(251).GetSurface() != nullptr;
  }}));
  getrusage(RUSAGE_SELF, &usage);
  EXPECT_LT(usage.ru_maxrss - before, 64 * 1024);
  EXPECT_FALSE(hostileShown);
  EXPECT_TRUE(writtenShown);
  EXPECT_TRUE(reports_.reports.empty());
}

TEST_F(SaveLoadScreenTest, KeysMoveTheSelectionAndThePopupsRequestCloses) {
  int frameX = -1;
  int frameY = -1;
  bool open = false;
  EXPECT_FALSE(Run(true, {Latch(kInputDown), Latch(kInputRight),
                          [&] {
                            frameX = engine_.sprites->At(231).GetX();
                            frameY = engine_.sprites->At(231).GetY();
                            open = SaveLoadScreenOpen();
                            RequestSaveLoadClose();
                          },
                          [&] { frameX = -2; }}));
  EXPECT_EQ(std::make_pair(frameX, frameY), std::make_pair(559 - 23, 73 - 10));  // position 5
  EXPECT_TRUE(open);
  EXPECT_FALSE(SaveLoadScreenOpen());
}

TEST_F(SaveLoadScreenTest, LeavingShowsTheSceneAgain) {
  CDIBSprite& scene = engine_.sprites->At(10);
  ASSERT_TRUE(scene.CreateBox(10, 10, 1, true, false));
  bool hidden = false;
  EXPECT_FALSE(Run(true, {[&] { hidden = !scene.IsShown(); }}));
  EXPECT_TRUE(hidden);
  EXPECT_TRUE(scene.IsShown());
  EXPECT_EQ(engine_.sprites->At(230).GetSurface(), nullptr);
}

}  // namespace
}  // namespace halcyra

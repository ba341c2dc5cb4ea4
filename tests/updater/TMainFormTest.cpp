/*
 * Drives the updater form through ScriptedWindow, which takes button presses, message-box answers
 * and the picked folder from queues and records every label, box and picker call the form makes.
 * Each fixture test builds a fresh TMainForm over a temporary folder, a config file inside it, the
 * real HostUpdateFiles and a per-process lock name. It then calls one click handler or Run and
 * checks both the files on disk and the recorded calls. A handler returning true goes with the
 * window closing; false keeps it open for another try.
 */
#include "updater/TMainForm.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/GameFolderKey.h"
#include "platform/files/InstanceLock.h"
#include "tests/updater/UpdaterTestSupport.h"
#include "updater/HostUpdateFiles.h"
#include "updater/UpdaterTexts.h"

namespace halcyra::updater {
namespace {

using testing::Bytes;
using testing::InstallGame;

// A form window worked from a list: the buttons pressed and the answers given, in order; it
// records what the form shows.
class ScriptedWindow : public FormWindow {
 public:
  // Keeps the layout so a test can check what Run opened, and always reports that the window
  // opened.
  bool Open(const FormLayout& layout) override {
    opened = layout;
    return true;
  }
  void SetLabel(std::string_view text) override { labels.emplace_back(text); }
  void Refresh() override { ++refreshes; }
  // Hands out the queued presses in order; once the queue is empty it answers kClosed, so a test
  // never waits on a press it did not script.
  int WaitForButton() override {
    if (presses.empty()) return kClosed;
    const int button = presses.front();
    presses.pop_front();
    return button;
  }
  // Every request is logged before it is answered; a box with no scripted answer gets the default
  // below.
  MessageBoxResult ShowMessageBox(const MessageBoxRequest& request) override {
    boxes.push_back(request);
    if (boxAnswers.empty()) return MessageBoxDialogDefault(request);
    const MessageBoxResult answer = boxAnswers.front();
    boxAnswers.pop_front();
    return answer;
  }
  std::optional<std::string> BrowseForFolder(std::string_view title,
                                             const std::string& start) override {
    browseTitles.emplace_back(title);
    browseStarts.push_back(start);
    return pickedFolder;
  }
  void Close() override { closed = true; }

  // Retry for a retry/cancel box, OK for any other, so an unscripted game-running question would
  // be answered with retry.
  static MessageBoxResult MessageBoxDialogDefault(const MessageBoxRequest& request) {
    return request.buttons == MessageBoxButtons::kRetryCancel ? MessageBoxResult::kRetry
                                                              : MessageBoxResult::kOk;
  }

  std::deque<int> presses;
  std::deque<MessageBoxResult> boxAnswers;
  // Returned unchanged on every browse; left empty it acts as a cancelled picker.
  std::optional<std::string> pickedFolder;
  std::optional<FormLayout> opened;
  std::vector<std::string> labels;
  std::vector<MessageBoxRequest> boxes;
  std::vector<std::string> browseTitles;
  std::vector<std::string> browseStarts;
  int refreshes = 0;
  bool closed = false;
};

constexpr char kOldProgram[] = "old";
// A program header for this machine followed by the text, so it never equals kOldProgram.
const std::string kNewProgram = testing::ProgramOfThisComputer("new program");

class UpdaterMainFormTest : public ::testing::Test {
 protected:
  // The config file lies inside the temporary folder, so RecordGameFolder and the form read and
  // write the same key.
  TMainForm Form() {
    return TMainForm(window_, files_, program_, folder_.File("config"), lockName_.c_str());
  }
  void RecordGameFolder(const std::string& folder) {
    ASSERT_TRUE(GameFolderKey(folder_.File("config")).Write(folder));
  }

  halcyra::testing::TempFolder folder_;
  ScriptedWindow window_;
  HostUpdateFiles files_;
  std::vector<std::uint8_t> program_ = Bytes(kNewProgram);
  // Built from the process id, so tests running in parallel processes take different locks.
  std::string lockName_ = testing::TestLockName();
};

// The buttons are indexed by kBtUpdate, kBtWrite and kBtEnd, so those constants must stay indexes
// into the three-entry list; each button must lie wholly inside the 272 by 177 window.
TEST(UpdaterMainFormLayoutTest, AFixedWindowWithTheProductLineAndThreeButtons) {
  const FormLayout layout = TMainForm::Layout();
  EXPECT_EQ(layout.caption, Tr(texts::kCaption));
  EXPECT_EQ(layout.width, 272);
  EXPECT_EQ(layout.height, 177);
  EXPECT_EQ(layout.label, texts::kProductLine);
  ASSERT_EQ(layout.buttons.size(), 3u);
  EXPECT_EQ(layout.buttons[kBtUpdate].caption, Tr(texts::kUpdateButton));
  EXPECT_EQ(layout.buttons[kBtWrite].caption, Tr(texts::kWriteButton));
  EXPECT_EQ(layout.buttons[kBtEnd].caption, Tr(texts::kEndButton));
  EXPECT_EQ(layout.defaultButton, kBtUpdate);
  for (const FormButton& button : layout.buttons) {
    EXPECT_GE(button.left, 0);
    EXPECT_LE(button.left + button.width, layout.width);
    EXPECT_LE(button.top + button.height, layout.height);
  }
}

// Without a recorded game the error box says so and the window stays open.
TEST_F(UpdaterMainFormTest, UpdateWithoutARecordedGameSaysItIsNotInstalledAndStaysOpen) {
  TMainForm form = Form();
  EXPECT_FALSE(form.BtUpdateClick());
  ASSERT_EQ(window_.boxes.size(), 1u);
  EXPECT_EQ(window_.boxes[0].text, Tr(texts::kNoGameFolder));
  EXPECT_EQ(window_.boxes[0].caption, Tr(texts::kErrorCaption));
  EXPECT_EQ(window_.boxes[0].icon, MessageBoxIcon::kError);
}

// The recorded folder is updated (the game records it with its separator; a hand-written one
// without works too), the label says so while copying, and success closes the window.
TEST_F(UpdaterMainFormTest, UpdateInstallsIntoTheRecordedFolderAndCloses) {
  // InstallGame writes the program together with scr.dat and cg.dat, which the form accepts as an
  // installed game.
  InstallGame(folder_, "game", kOldProgram);
  RecordGameFolder(folder_.File("game"));
  TMainForm form = Form();
  EXPECT_TRUE(form.BtUpdateClick());
  EXPECT_EQ(folder_.Read("game/halcyra"), kNewProgram);
  // Exactly one label text, and at least one refresh so the copying message is drawn.
  EXPECT_EQ(window_.labels, std::vector<std::string>{Tr(texts::kCopying)});
  EXPECT_GE(window_.refreshes, 1);
  ASSERT_EQ(window_.boxes.size(), 1u);
  EXPECT_EQ(window_.boxes[0].text, Tr(texts::kUpdated));
  EXPECT_EQ(window_.boxes[0].caption, Tr(texts::kInformationCaption));
  EXPECT_EQ(window_.boxes[0].icon, MessageBoxIcon::kInformation);
}

TEST_F(UpdaterMainFormTest, AFailedUpdateReportsInABoxAndStaysOpen) {
  // Only the program is written, without scr.dat and cg.dat, so the update reports kNotInstalled
  // instead of copying.
  folder_.Write("game/halcyra", kOldProgram);
  RecordGameFolder(folder_.File("game"));
  TMainForm form = Form();
  EXPECT_FALSE(form.BtUpdateClick());
  ASSERT_EQ(window_.boxes.size(), 1u);
  EXPECT_EQ(window_.boxes[0].text, Tr(texts::kNotInstalled));
  EXPECT_EQ(window_.boxes[0].caption, Tr(texts::kErrorCaption));
}

TEST_F(UpdaterMainFormTest, ThePickedFolderGetsItsSeparatorAndIsUpdated) {
  InstallGame(folder_, "picked", kOldProgram);
  // Picked without a trailing separator; the last check shows the form adds one instead of gluing
  // the file name onto the folder name.
  window_.pickedFolder = folder_.File("picked");
  TMainForm form = Form();
  EXPECT_TRUE(form.BtWriteClick());
  EXPECT_EQ(window_.browseTitles, std::vector<std::string>{Tr(texts::kChooseFolder)});
  EXPECT_EQ(folder_.Read("picked/halcyra"), kNewProgram);
  EXPECT_FALSE(folder_.Exists("pickedhalcyra"));
}

// The picker opens where the game recorded its folder, or (empty start) in the home folder.
TEST_F(UpdaterMainFormTest, ThePickerStartsInTheRecordedGameFolder) {
  TMainForm form = Form();
  // Nothing is picked, so both clicks return false and only the start folders count: empty while
  // no key exists, then the recorded folder with a separator added.
  EXPECT_FALSE(form.BtWriteClick());
  RecordGameFolder(folder_.File("game"));
  EXPECT_FALSE(form.BtWriteClick());
  EXPECT_EQ(window_.browseStarts, (std::vector<std::string>{"", folder_.File("game") + "/"}));
}

TEST_F(UpdaterMainFormTest, CancellingThePickerDoesNothing) {
  TMainForm form = Form();
  EXPECT_FALSE(form.BtWriteClick());
  EXPECT_TRUE(window_.boxes.empty());
  EXPECT_TRUE(window_.labels.empty());
}

// While the game runs the retry box is asked; cancel closes the updater.
TEST_F(UpdaterMainFormTest, CancelInTheRetryBoxClosesTheWindow) {
  InstallGame(folder_, "game", kOldProgram);
  RecordGameFolder(folder_.File("game"));
  // Another process holds this game folder's lock, as a running game would.
  testing::LockHolder game(InstanceLock::GameFolderLockName(lockName_, folder_.File("game")));
  ASSERT_TRUE(game.Holds());
  window_.presses = {kBtUpdate};
  window_.boxAnswers = {MessageBoxResult::kCancel};
  TMainForm form = Form();
  // Run returns true after cancel too: the single press is used up, the window is closed and the
  // program keeps its old contents.
  EXPECT_TRUE(form.Run());
  ASSERT_EQ(window_.boxes.size(), 1u);
  EXPECT_EQ(window_.boxes[0].text, Tr(texts::kGameRunning));
  EXPECT_EQ(window_.boxes[0].buttons, MessageBoxButtons::kRetryCancel);
  EXPECT_EQ(window_.boxes[0].icon, MessageBoxIcon::kError);
  EXPECT_TRUE(window_.closed);
  EXPECT_TRUE(window_.presses.empty());
  EXPECT_EQ(folder_.Read("game/halcyra"), kOldProgram);
}

// A failure keeps the window open for another try; 終了 then closes it.
TEST_F(UpdaterMainFormTest, TheWindowRunsUntilEnd) {
  // No game is recorded: the first update fails with one box and the window stays open, End closes
  // it, and the last press is never read, so one press is left.
  window_.presses = {kBtUpdate, kBtEnd, kBtUpdate};
  TMainForm form = Form();
  EXPECT_TRUE(form.Run());
  ASSERT_TRUE(window_.opened.has_value());
  EXPECT_EQ(window_.opened->caption, Tr(texts::kCaption));
  EXPECT_EQ(window_.boxes.size(), 1u);
  EXPECT_EQ(window_.presses.size(), 1u);
  EXPECT_TRUE(window_.closed);
}

}  // namespace
}  // namespace halcyra::updater

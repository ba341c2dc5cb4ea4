// The debug form's editor fields on a started main window: they come from the settings file's
// Editor keys, the editor jump of the E key and of BtEdJump takes what they hold, and a settings
// write keeps an edit in debug mode only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/TMainForm.h"
#include "platform/window/HeadlessPlatform.h"
#include "tests/support/EmptyGameForm.h"

namespace halcyra {
namespace {

using Id = MenuItemId;

// An editor that cannot be started: the editor jump reports it.
const std::string kSettings =
    "[Editor]\r\nPath=/nonexistent/halcyra-editor\r\nScr Path=src/\r\nJump Option=+%d %s\r\n";

class DebugFormEditorTest : public ::testing::Test {
 protected:
  DebugFormEditorTest() { window_.Game().Write("halcyra.ini", kSettings); }

  void StartForm(bool debug, const std::string& input) { window_.Start(debug, input); }
  TMainForm& Form() { return window_.Form(); }
  HeadlessPlatform& Platform() { return window_.Platform(); }
  std::string SettingsFile() const { return window_.Game().Read("halcyra.ini"); }

  testing::EmptyGameForm window_;
};

// The editor set in the file cannot be started; the form's field names one that can ("true"),
// and from then on the editor jump, by BtEdJump and by the E key, starts that one without a
// report; the settings file keeps it.
TEST_F(DebugFormEditorTest, InDebugModeTheFieldsAreTheEditorJumpsSettingsAndAreWrittenBack) {
  StartForm(true,
            "wait box OK\n"
            "wait dialog set EdEditorPath true\n"
            "+0 dialog set EdScrPath /home/writer/scr/\n"
            "+0 dialog press BtEdJump\n");
  const Settings::Editor fromFile{"/nonexistent/halcyra-editor", "src/", "+%d %s"};
  EXPECT_EQ(Form().GetSettings().editor, fromFile);
  Form().OnKey(kKeyA + ('E' - 'A'), true, false, false);
  EXPECT_EQ(window_.BoxTexts(), std::vector<std::string>{"起動エラー"});

  Form().ExecuteMenuItem(Id::kMnNowLine);
  ASSERT_EQ(Platform().Dialogs().size(), 1u);
  EXPECT_EQ(Platform().Dialogs()[0].captionUtf8, "デバッグ");
  EXPECT_EQ(Platform().Dialogs()[0].answer, "BtEdJump");
  const Settings::Editor edited{"true", "/home/writer/scr/", "+%d %s"};
  EXPECT_EQ(Form().GetSettings().editor, edited);
  Form().OnKey(kKeyA + ('E' - 'A'), true, false, false);
  EXPECT_EQ(window_.BoxTexts().size(), 1u) << window_.BoxTexts().back();

  ASSERT_TRUE(Form().WriteSettings());
  const std::string written = SettingsFile();
  const std::string section =
      "[Editor]\r\nPath=true\r\nScr Path=/home/writer/scr/\r\nJump Option=+%d %s\r\n";
  EXPECT_NE(written.find(section), std::string::npos) << written;
}

// BtEdJump with the editor the file names, which cannot be started: the form closes and the
// report stands over the game.
TEST_F(DebugFormEditorTest, BtEdJumpToAnEditorThatCannotStartIsReportedAfterTheFormCloses) {
  StartForm(true, "wait dialog press BtEdJump\n");
  Form().ExecuteMenuItem(Id::kMnNowLine);
  ASSERT_EQ(Platform().Dialogs().size(), 1u);
  EXPECT_EQ(Platform().Dialogs()[0].answer, "BtEdJump");
  EXPECT_EQ(window_.BoxTexts(), std::vector<std::string>{"起動エラー"});
}

// Outside debug mode the group is greyed: the lines change nothing, the form closes by its
// cancel button, and the file's Editor keys stay as they were.
TEST_F(DebugFormEditorTest, OutsideDebugModeTheFieldsAndTheFileStayUntouched) {
  StartForm(false,
            "wait dialog set EdEditorPath true\n"
            "+0 dialog press BtEdJump\n");
  Form().ExecuteMenuItem(Id::kMnNowLine);
  ASSERT_EQ(Platform().Dialogs().size(), 1u);
  EXPECT_EQ(Platform().Dialogs()[0].answer, "BtClose");
  EXPECT_EQ(Form().GetSettings().editor,
            (Settings::Editor{"/nonexistent/halcyra-editor", "src/", "+%d %s"}));
  ASSERT_TRUE(Form().WriteSettings());
  EXPECT_TRUE(SettingsFile().starts_with(kSettings)) << SettingsFile();
  EXPECT_TRUE(Platform().MessageBoxes().empty());
}

}  // namespace
}  // namespace halcyra

// The cursor setting at start-up: Mouse/Type 1 makes the file named by Mouse/Name the window's
// cursor; a file that cannot be read is named in a box and the standard cursor stays.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/TMainForm.h"
#include "platform/text/ShiftJis.h"
#include "platform/window/HeadlessPlatform.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

// A 1 x 1 cursor: its directory, one white pixel of 24 bits and a clear mask, hot spot (0, 0).
std::string OnePixelCursor() {
  std::string dib("\x28\0\0\0\x01\0\0\0\x02\0\0\0\x01\0\x18\0", 16);
  dib += std::string(24, '\0');                  // compression .. important colours
  dib += std::string("\xff\xff\xff\0", 4);       // the colour row, padded to four bytes
  dib += std::string(4, '\0');                   // the mask row
  std::string file("\0\0\x02\0\x01\0\x01\x01\0\0\0\0\0\0", 14);
  file += static_cast<char>(dib.size());
  file += std::string(3, '\0');
  file += std::string("\x16\0\0\0", 4);          // the image at byte 22
  return file + dib;
}

class CursorSettingTest : public ::testing::Test {
 protected:
  CursorSettingTest() {
    game_.Write("scr/open.scr", "N\r\nwait 100000\r\n");
    for (const char* archive : {"scr.dat", "cg.dat", "wav.dat"}) game_.Write(archive, std::string(16, '\0'));
  }
  ~CursorSettingTest() override { std::filesystem::current_path(startFolder_); }

  void Start(const std::string& cursorBytes) {
    game_.Write("arrow.cur", cursorBytes);
    game_.Write("halcyra.ini", "[Mouse]\r\nType=1\r\nName=arrow.cur\r\n");
    HeadlessOptions options;
    options.frameLimit = 3;
    platform_ = std::make_unique<HeadlessPlatform>(options);
    MainFormOptions form;
    form.forceSoftware = true;
    form.executablePath = game_.File("halcyra");
    TMainForm(*platform_, form).Run();
  }

  const std::filesystem::path startFolder_ = std::filesystem::current_path();
  testing::TempFolder game_;
  std::unique_ptr<HeadlessPlatform> platform_;
};

TEST_F(CursorSettingTest, TheCursorFileOfTheSettingsBecomesTheWindowsCursor) {
  Start(OnePixelCursor());
  ASSERT_NE(platform_->Cursor(), nullptr);
  EXPECT_EQ(platform_->Cursor()->pixels, std::vector<std::uint32_t>{0xFFFFFFFFu});
  EXPECT_TRUE(platform_->MessageBoxes().empty());
}

TEST_F(CursorSettingTest, ABrokenCursorFileIsNamedAndTheStandardCursorStays) {
  Start("not a cursor");
  EXPECT_EQ(platform_->Cursor(), nullptr);
  ASSERT_EQ(platform_->MessageBoxes().size(), 1u);
  const std::string text = ShiftJisToUtf8(platform_->MessageBoxes()[0].request.text);
  EXPECT_NE(text.find("カーソルファイルを読めません"), std::string::npos) << text;
  EXPECT_NE(text.find("arrow.cur"), std::string::npos) << text;
  EXPECT_NE(text.find("not a cursor file"), std::string::npos) << text;
}

}  // namespace
}  // namespace halcyra

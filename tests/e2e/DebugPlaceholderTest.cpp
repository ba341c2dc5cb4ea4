// A scenario that shows a picture the game lacks, played as the program plays it: a writer's
// debug run shows a grey placeholder with the picture's name where the picture would be, and
// both runs report the missing file once.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/TMainForm.h"
#include "platform/text/ShiftJis.h"
#include "platform/window/HeadlessPlatform.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

constexpr std::uint32_t kPlaceholderGrey = 0xFF808080u;

struct Shown {
  std::vector<std::uint32_t> frame;  // the last frame presented
  std::vector<std::string> boxes;    // the message boxes' texts, UTF-8
};

Shown PlayMissingPicture(bool debug) {
  testing::TempFolder game;
  // The script repeats the statement, as a loop would: the report comes once all the same.
  game.Write("scr/open.scr", "N\r\n@again\r\nbg1 nosuch\r\nwait 1\r\ngoto again\r\n");
  const std::string emptyArchive(16, '\0');  // an indexed archive of 0 entries
  for (const char* archive : {"scr.dat", "cg.dat", "wav.dat"}) game.Write(archive, emptyArchive);
  const std::filesystem::path startFolder = std::filesystem::current_path();
  HeadlessOptions options;
  options.frameLimit = 200;
  HeadlessPlatform platform(options);
  MainFormOptions form;
  form.forceSoftware = true;
  form.executablePath = game.File("halcyra");
  if (debug) form.arguments = {"OpenDebugMode"};
  Shown shown;
  {
    TMainForm mainForm(platform, form);
    platform.SetFrameObserver([&shown](int, const std::uint32_t* pixels, int width, int height) {
      shown.frame.assign(pixels, pixels + static_cast<std::ptrdiff_t>(width) * height);
    });
    EXPECT_TRUE(mainForm.Run());
  }
  std::filesystem::current_path(startFolder);
  for (const MessageBoxRecord& box : platform.MessageBoxes()) {
    shown.boxes.push_back(ShiftJisToUtf8(box.request.text));
  }
  return shown;
}

// Light pixels of the name written 100 pixels down the placeholder in its 72-pixel font.
int NamePixels(const std::vector<std::uint32_t>& frame) {
  int light = 0;
  for (int y = 100; y < 172; ++y) {
    for (int x = 0; x < 500; ++x) {
      if ((frame[static_cast<std::size_t>(y * 800 + x)] & 0xFFu) > 0xC0u) ++light;
    }
  }
  return light;
}

TEST(DebugPlaceholderTest, ADebugRunShowsAMissingPictureAsANamedPlaceholderAndReportsItOnce) {
  for (const bool debug : {true, false}) {
    SCOPED_TRACE(debug ? "debug run" : "player's run");
    const Shown shown = PlayMissingPicture(debug);
    ASSERT_EQ(shown.frame.size(), 800u * 600u);
    ASSERT_EQ(shown.boxes.size(), 1u);
    EXPECT_NE(shown.boxes[0].find("cg\\nosuch.psd"), std::string::npos) << shown.boxes[0];
    EXPECT_EQ(shown.frame[500 * 800 + 600] == kPlaceholderGrey, debug);
    EXPECT_EQ(NamePixels(shown.frame) > 200, debug);
  }
}

}  // namespace
}  // namespace halcyra

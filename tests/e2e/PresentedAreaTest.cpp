// The window is sent only what changed: the demo played headless, the parts of the window each
// presentation sends are those a real window would receive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/TMainForm.h"
#include "graphics/CDIB.h"
#include "graphics/CDIBSprite.h"
#include "graphics/SpriteTable.h"
#include "platform/window/HeadlessPlatform.h"
#include "script/Engine.h"
#include "script/MessagePage.h"
#include "tests/support/DemoRun.h"
#include "tests/support/DemoTitle.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

constexpr ScreenRect kWindow{0, 0, CDIB::kWidth, CDIB::kHeight};

// What one presentation sent, and where the key-wait icon stood in it.
struct Presentation {
  std::vector<ScreenRect> area;
  bool iconShown = false;
  ScreenRect icon;
  bool sameAsBackBuffer = false;
};

bool Inside(const ScreenRect& inner, const ScreenRect& outer) {
  return inner.CutTo(outer) == inner;
}

int Pixels(const std::vector<ScreenRect>& area) {
  int pixels = 0;
  for (const ScreenRect& rect : area) pixels += rect.width * rect.height;
  return pixels;
}

// The demo's first page, left waiting for a key for three seconds.
std::vector<Presentation> PlayFirstPageIdle() {
  testing::TempFolder game;
  testing::CopyDemoGame(game.Path());
  const std::filesystem::path startFolder = std::filesystem::current_path();
  HeadlessOptions options;
  options.frameLimit = testing::kDemoStoryFrame + 400;
  HeadlessPlatform platform(options);
  std::string error;
  EXPECT_TRUE(platform.LoadInputScript(testing::kPassDemoTitle, error)) << error;
  MainFormOptions form;
  form.forceSoftware = true;
  form.executablePath = game.File("halcyra");
  std::vector<Presentation> presentations;
  {
    TMainForm mainForm(platform, form);
    platform.SetFrameObserver([&](int, const std::uint32_t* pixels, int width, int height) {
      const Engine& engine = mainForm.GetEngine();
      Presentation shown;
      shown.area = platform.LastPresentedArea();
      const CDIBSprite& icon = engine.sprites->At(message_slots::kKeyWaitIcon);
      shown.iconShown = icon.IsShown();
      shown.icon = ScreenRect{icon.GetX(), icon.GetY(), icon.GetWidth(), icon.GetHeight()};
      const std::uint32_t* composed = std::as_const(*engine.display).BackBuffer();
      shown.sameAsBackBuffer = width * height == CDIB::kWidth * CDIB::kHeight &&
                               std::equal(pixels, pixels + width * height, composed);
      presentations.push_back(shown);
    });
    EXPECT_TRUE(mainForm.Run());
  }
  std::filesystem::current_path(startFolder);
  return presentations;
}

TEST(PresentedAreaTest, AnIdleKeyWaitSendsOnlyTheIconAndAFullChangeTheWholeWindow) {
  const std::vector<Presentation> presentations = PlayFirstPageIdle();
  ASSERT_GT(presentations.size(), 300u);
  int wholeAfterTheFirst = 0;
  int idle = 0;
  int blinks = 0;
  for (std::size_t i = 1; i < presentations.size(); ++i) {
    const Presentation& shown = presentations[i];
    SCOPED_TRACE(i);
    // Built from the rectangles alone, the window holds the frame composed.
    EXPECT_TRUE(shown.sameAsBackBuffer);
    if (shown.area.size() == 1 && shown.area[0] == kWindow) ++wholeAfterTheFirst;
    const Presentation& before = presentations[i - 1];
    // Waiting: the icon stood where it stands since the frame before.
    if (!shown.iconShown || !before.iconShown || !(shown.icon == before.icon)) continue;
    ++idle;
    for (const ScreenRect& rect : shown.area) EXPECT_TRUE(Inside(rect, shown.icon));
    EXPECT_LE(Pixels(shown.area), shown.icon.width * shown.icon.height);
    if (!shown.area.empty()) ++blinks;
  }
  EXPECT_GT(wholeAfterTheFirst, 0);  // the story's first picture fades in over the whole window
  EXPECT_GT(idle, 200);
  EXPECT_GT(blinks, 5);
}

}  // namespace
}  // namespace halcyra

// The extras of the demo the way a player reaches them: play to an event picture, quit, start
// again, and find the picture unlocked in the gallery; the recollection of the choice scene
// plays and comes back to its list. The demo is played from the title menu: a loose
// scr/open.scr opens it, then sets up the demo's windows and walks into town (scr/layers.scr).
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "script/Engine.h"
#include "system/SaveData.h"
#include "tests/support/DemoRun.h"

namespace halcyra {
namespace {

// The demo in a folder of its own, starting at the title menu.
class DemoExtrasTest : public ::testing::Test {
 protected:
  DemoExtrasTest() {
    run_.game.Write("scr/open.scr",
                    "N\r\nmenu\r\nwindow 0 0 400 800 200 64 72 28 4 _Window 20 8\r\n"
                    "window 2 40 356 200 40 0 8 8 1 _Name 0 0\r\nwindow_sel 1 0 0 0 0 0 6 0 0 0 0 _Sel 0 0\r\n"
                    "auto_ret_off\r\nbg1 meadow\r\nchange layers\r\n");
  }

  // Plays with input until frameLimit frames; watch sees the engine at every frame.
  void Play(const std::string& input, int frameLimit, const std::function<void(const Engine&)>& watch) {
    run_.watch = watch;
    run_.Play(input, frameLimit);
  }

  int SystemFlag(int flag) const {
    const std::string bytes = run_.game.Read(SlotFileName(kSystemSlot));
    const std::size_t at = offsetof(GameState, flags) + static_cast<std::size_t>(flag);
    return at < bytes.size() ? bytes[at] : -1;
  }

  testing::DemoRun run_;
};

std::string SpriteName(const Engine& engine, int slot) {
  const CDIBSprite& sprite = engine.sprites->At(slot);
  return sprite.GetSurface() == nullptr ? std::string() : sprite.GetFileName();
}

// A headless run seeds the random generator with the calendar time its virtual clock starts at,
// so the pair `select` swaps is known: the first two numbers drawn, each modulo the two choices.
// The first bar offers the lighthouse unless they differ and the inn took its place.
std::string FirstBarPicture() {
  std::mt19937 random(static_cast<std::uint32_t>(HeadlessOptions{}.wallClockStart));
  const unsigned first = random() % 2;
  const unsigned second = random() % 2;
  return first == second ? "cg\\ev_lighthouse.psd" : "cg\\ev_harbour.bmp";
}

// Run 1: start, four waits to the choice, a click on its first bar (its branch shows an event
// picture: the harbour, group 0, or the lighthouse, group 1), and the next line, where the
// window is closed. Run 2: the extras from the title (entry 2, shown since F2000), the group of
// the picture seen, the recollection tab and its entry; the replay's waits are answered until
// kaisou_end, then the list is left.
TEST_F(DemoExtrasTest, ASeenPictureIsInTheGalleryAfterAQuitAndTheRecollectionComesBackToItsList) {
  std::string firstRun = "wait click 600 285\n";
  for (int wait = 0; wait < 4; ++wait) firstRun += "wait click 400 300\n";
  firstRun += "wait click 400 138\nwait click 400 500\nwait close\n+0 box はい\n";
  std::string seen;
  Play(firstRun, 3000, [&](const Engine& engine) {
    const std::string picture = SpriteName(engine, 0);
    if (seen.empty() && picture.starts_with("cg\\ev_")) seen = picture;
  });
  ASSERT_EQ(seen, FirstBarPicture());
  const int group = seen == "cg\\ev_harbour.bmp" ? 0 : 1;
  EXPECT_EQ(SystemFlag(1100 + group), 1);  // written when the picture showed
  EXPECT_EQ(SystemFlag(1101 - group), 0);
  EXPECT_EQ(SystemFlag(2000), 1);

  const std::string groupPlace = std::to_string(310 + 130 * group) + " 160";
  const std::string secondRun =
      "wait click 600 385\nwait move " + groupPlace + "\nwait click " + groupPlace +
      "\nwait rclick 400 300\nwait move 520 24\nwait click 520 24\nwait move 400 170\nwait click 400 170\n"
      "wait click 400 300\nwait click 400 138\nwait click 400 500\nwait click 400 500\n"
      "wait move 400 300\nwait key Escape\n";
  int unseenGroupCell = -1;
  int seenGroupCell = -1;
  std::string viewed;
  bool replayed = false;
  bool listAfterReplay = false;
  bool titleAfterExtras = false;
  Play(secondRun, 1500, [&](const Engine& engine) {
    if (SpriteName(engine, 130) == "cg\\_OmCgBack.bmp" && seenGroupCell < 0) {
      seenGroupCell = engine.sprites->At(150 + group).GetFrame();
      unseenGroupCell = engine.sprites->At(151 - group).GetFrame();
    }
    if (viewed.empty() && !engine.recollectionRunning) viewed = SpriteName(engine, 0);
    replayed = replayed || (engine.recollectionRunning && !SpriteName(engine, 0).empty());
    listAfterReplay = listAfterReplay || (replayed && SpriteName(engine, 130) == "cg\\_OmKsBack.bmp");
    titleAfterExtras = titleAfterExtras || (listAfterReplay && SpriteName(engine, 130) == "cg\\_MnBack.bmp");
  });
  EXPECT_EQ(unseenGroupCell, 0);  // locked
  EXPECT_GE(seenGroupCell, 1);    // unlocked (or highlighted under the pointer)
  EXPECT_EQ(viewed, seen);
  EXPECT_TRUE(replayed);
  EXPECT_TRUE(listAfterReplay);
  EXPECT_TRUE(titleAfterExtras);
}

// Page Up and Page Down turn the gallery's pages as the wheel does, in debug mode and out of it,
// down going forward (the demo fills page 1 only; the others show empty).
TEST_F(DemoExtrasTest, PageUpAndPageDownTurnTheGalleryPagesInEveryMode) {
  auto system = MakeClearedRecord();
  system->flags[2000] = 1;
  system->checksum = system->ComputeChecksum();
  run_.game.Write(SlotFileName(kSystemSlot),
                  std::string(reinterpret_cast<const char*>(system.get()), sizeof(GameState)));
  const struct {
    const char* input;
    bool debug;
    int page;
  } cases[] = {{"wait key PageDown", false, 1}, {"wait key PageUp", false, 5}, {"wait wheel down", false, 1},
               {"wait wheel up", false, 5},     {"wait key PageDown", true, 1}, {"wait key PageUp", true, 5}};
  for (const auto& c : cases) {
    run_.arguments = c.debug ? std::vector<std::string>{"OpenDebugMode"} : std::vector<std::string>{};
    std::vector<int> pages;  // the gallery's current page at every frame that shows it
    Play(std::string("wait click 600 385\n") + c.input + "\nwait key Escape\n", 600, [&](const Engine& engine) {
      if (SpriteName(engine, 130) != "cg\\_OmCgBack.bmp") return;
      for (int page = 0; page < 6; ++page) {
        if (engine.sprites->At(140 + page).GetFrame() == 2) pages.push_back(page);
      }
    });
    ASSERT_FALSE(pages.empty()) << c.input << " debug " << c.debug;
    EXPECT_EQ(pages.front(), 0) << c.input << " debug " << c.debug;
    EXPECT_EQ(pages.back(), c.page) << c.input << " debug " << c.debug;
  }
}

}  // namespace
}  // namespace halcyra

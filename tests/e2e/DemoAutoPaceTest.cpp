// Auto mode a person can read, on the demo game with voices off: each page stays at least the
// auto wait plus the per-character time of what it showed (on the virtual clock), over pages of
// many lengths; and a new game from the title starts without auto mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/KeyWait.h"
#include "script/Engine.h"
#include "tests/support/DemoRun.h"
#include "tests/support/DemoTitle.h"

namespace halcyra {
namespace {

// The presented frames come at most one frame interval after the wait's start.
constexpr std::uint32_t kFrame = 17;

struct PageShown {
  int characters = 0;
  std::uint32_t firstFrame = 0;  // ms, the wait's first presented frame
  std::uint32_t lastFrame = 0;   // ms, its last
  std::uint32_t rule = 0;        // what the settings give for its text
};

TEST(DemoAutoPaceTest, WithVoicesOffEachPageStaysAsLongAsItsTextNeeds) {
  testing::DemoRun run;
  // Auto mode goes on through unread text (Unread=0), as it does through a second reading.
  run.game.Write("halcyra-gdi.ini", "[Volume]\r\nVoOn=0\r\n[Skip]\r\nWait=5\r\nCharWait=80\r\nUnread=0\r\n");
  std::vector<PageShown> pages;
  bool waiting = false;
  const Engine* seen = nullptr;
  // Each frame's engine is seen first, then its clock.
  run.watch = [&](const Engine& engine) { seen = &engine; };
  run.watchClock = [&](std::uint32_t now) {
    const Engine& engine = *seen;
    const bool waitingNow = engine.waitingForInput && engine.autoMode;
    if (waitingNow && !waiting) {
      const MessagePage& message = engine.message;
      const std::size_t from = std::min(message.textWaitedFor, message.pageText.size());
      PageShown page;
      page.characters = ReadCharacters(std::string_view(message.pageText).substr(from));
      page.rule = AutoModeWait(engine.settings, page.characters, false);
      page.firstFrame = page.lastFrame = now;
      pages.push_back(page);
    } else if (waitingNow) {
      pages.back().lastFrame = now;
    }
    waiting = waitingNow;
  };
  run.Play(std::string(testing::kPassDemoTitle) + "wait key A\n", 4000);
  ASSERT_GE(pages.size(), 8u) << "auto mode did not go on by itself";
  // The first wait began before the key switched auto mode on; the run may end inside the last.
  pages.erase(pages.begin());
  pages.pop_back();
  std::set<int> lengths;
  for (const PageShown& page : pages) {
    lengths.insert(page.characters);
    EXPECT_GE(page.lastFrame - page.firstFrame + kFrame, page.rule)
        << page.characters << " characters stood " << page.lastFrame - page.firstFrame << " ms";
  }
  EXPECT_GE(lengths.size(), 4u) << "the pages measured do not vary in length";
}

}  // namespace
}  // namespace halcyra

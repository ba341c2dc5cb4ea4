// The window platform's wait for an event: an event ends it and stays for PumpEvents; without
// one it lasts its time.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/window/SdlPlatform.h"
#include "tests/support/IgnoredEvents.h"

namespace halcyra {
namespace {

// Records only the key codes of key-down events; every other event falls through to IgnoredEvents,
// so a test can check exactly which keys arrived.
class KeyLog : public testing::IgnoredEvents {
 public:
  void OnKey(int key, bool down, bool, bool) override {
    if (down) keys.push_back(key);
  }

  std::vector<int> keys;
};

class SdlPlatformWaitTest : public ::testing::Test {
 protected:
  // SDL_VIDEODRIVER is set before any platform is built, so SDL's offscreen driver creates the
  // window without a display; the destructor removes it so later tests see the environment
  // unchanged.
  SdlPlatformWaitTest() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
  ~SdlPlatformWaitTest() override { unsetenv("SDL_VIDEODRIVER"); }
};

TEST_F(SdlPlatformWaitTest, AQueuedEventEndsTheWaitAndIsDeliveredAfter) {
  SdlPlatform platform(WindowRenderer::kSoftware);
  ASSERT_TRUE(platform.IsUsable());
  KeyLog log;
  // The first pump drains whatever the platform queued while opening, and clearing the log
  // afterwards means only the pushed space key can appear.
  platform.PumpEvents(log);
  log.keys.clear();
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_SPACE;
  ASSERT_EQ(SDL_PushEvent(&key), 1);
  constexpr std::uint32_t kLong = 60000;
  const std::uint32_t start = platform.Ticks();
  // With a 60-second limit, a return well under it shows the queued event ended the wait, and the
  // later pump shows the wait left the event in the queue.
  platform.WaitForEvent(kLong);
  EXPECT_LT(platform.Ticks() - start, kLong);
  platform.PumpEvents(log);
  EXPECT_EQ(log.keys, std::vector<int>{kKeySpace});
}

TEST_F(SdlPlatformWaitTest, WithoutEventsTheWaitLastsItsTime) {
  SdlPlatform platform(WindowRenderer::kSoftware);
  ASSERT_TRUE(platform.IsUsable());
  KeyLog log;
  platform.PumpEvents(log);
  const std::uint32_t start = platform.Ticks();
  // Nothing is pushed and the startup events are already drained, so the wait must run at least
  // its full 60 ticks.
  platform.WaitForEvent(60);
  EXPECT_GE(platform.Ticks() - start, 60u);
  platform.PumpEvents(log);
  EXPECT_TRUE(log.keys.empty());
}

}  // namespace
}  // namespace halcyra

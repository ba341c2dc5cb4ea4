// A wait with nothing on the screen to change sleeps until its end, the next animation frame, a
// sound's end or input, and the frames it sleeps through count as drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/CDIBSprite.h"
#include "graphics/SpriteTable.h"
#include "script/InputState.h"
#include "tests/media/SoundTestSupport.h"
#include "tests/support/ScriptFixture.h"

namespace halcyra {
namespace {

constexpr std::uint32_t kFrame = 17;
constexpr int kSlot = 40;

// Event waits pass on the virtual clock: each request is kept, and input can be made to arrive
// inputAfter milliseconds into one.
class IdleForTest : public testing::ScriptFixture {
 protected:
  IdleForTest() {
    OpenScene();
    host_.onPoll = [this] {
      ++polls_;
      if (polls_ == clickAtPoll_) engine_.input.SetInput(kInputAdvance, true);
    };
  }
  void SleepOnEvents() {
    platform_.SetEventWait([this](std::uint32_t requested) {
      requests_.push_back(requested);
      return std::min(requested, inputAfter_);
    });
  }
  // Loads the statement and draws one frame, so that the statement starts one frame in.
  void Prepare(const std::string& statement) {
    ASSERT_TRUE(Load(statement + "\r\n"));
    script_.Present();
    requests_.clear();
    polls_ = 0;
  }
  // The virtual milliseconds the next statement takes.
  std::uint32_t TimeOfStep() {
    const std::uint32_t start = platform_.Ticks();
    EXPECT_TRUE(script_.Tick());
    return platform_.Ticks() - start;
  }
  // A sprite of three pictures that shows the next one every four frames.
  CDIBSprite& AnimatedSprite() {
    CDIBSprite& sprite = engine_.sprites->At(kSlot);
    EXPECT_TRUE(sprite.CreateBox(16, 16, 3, true, false));
    sprite.SetInterval(4);
    return sprite;
  }

  std::vector<std::uint32_t> requests_;
  std::uint32_t inputAfter_ = UINT32_MAX;
  int polls_ = 0;
  int clickAtPoll_ = 0;
};

TEST_F(IdleForTest, ATimedWaitOverAStillScreenSleepsToItsEndInOneGo) {
  SleepOnEvents();
  const std::pair<std::string, std::uint32_t> cases[] = {
      {"wait 3", 3000}, {"sleep 1.5", 1500}, {"wait 0.2", 200}};
  for (const auto& [statement, time] : cases) {
    Prepare(statement);
    const std::uint32_t taken = TimeOfStep();
    ASSERT_EQ(requests_.size(), 1u) << statement;
    EXPECT_EQ(requests_.front(), time) << statement;
    EXPECT_GE(taken, time) << statement;
    EXPECT_LT(taken, time + kFrame) << statement;
    EXPECT_EQ(polls_, 1) << statement;
  }
}

TEST_F(IdleForTest, InputEndsTheSleepAtOnce) {
  SleepOnEvents();
  engine_.settings.effect.clickCancel = true;
  inputAfter_ = 40;
  clickAtPoll_ = 2;  // the poll right after the wake
  Prepare("wait 3");
  const std::uint32_t taken = TimeOfStep();
  EXPECT_EQ(requests_.front(), 3000u);
  EXPECT_LT(taken, 40 + 2 * kFrame);
  EXPECT_EQ(Variable('C'), 1);
}

// A frame animation wakes the wait for each of its pictures, and shows the same picture at the
// end as a wait that draws every frame.
TEST_F(IdleForTest, AnAnimationSleepsUntilItsNextPictureAndKeepsItsTiming) {
  Prepare("wait 1");
  CDIBSprite& drawnEveryFrame = AnimatedSprite();
  const std::uint32_t drawnTime = TimeOfStep();
  const int drawnPicture = drawnEveryFrame.GetFrame();
  const int drawnPolls = polls_;

  SleepOnEvents();
  Prepare("wait 1");
  const CDIBSprite& slept = AnimatedSprite();
  const std::uint32_t sleptTime = TimeOfStep();
  EXPECT_EQ(slept.GetFrame(), drawnPicture);
  // Both end with the first frame drawn at or after the second's end.
  EXPECT_GE(sleptTime, 1000u);
  EXPECT_LT(sleptTime, drawnTime + kFrame);
  ASSERT_FALSE(requests_.empty());
  for (const std::uint32_t request : requests_) {
    EXPECT_GT(request, kFrame);
    EXPECT_LE(request, 5 * kFrame);
  }
  EXPECT_LT(polls_, drawnPolls / 2);
}

// A sound played once ends the sleep when it ends; a looping one does not.
TEST_F(IdleForTest, ASoundPlayedOnceWakesTheWaitAtItsEnd) {
  OpenSound();
  SleepOnEvents();
  folder_.Write("wav/half.wav", soundtest::PcmWave(1, 44100, 16, std::string(44100, '\x03')));
  for (const bool loop : {false, true}) {
    Prepare("wait 3");
    CDSB& effect = (*engine_.channels)[2];
    ASSERT_TRUE(effect.LoadSound("wav\\half.wav", 0));
    effect.Stop();
    effect.Play(loop);
    TimeOfStep();
    ASSERT_FALSE(requests_.empty());
    if (loop) {
      EXPECT_EQ(requests_.front(), 3000u);
    } else {
      EXPECT_EQ(requests_.front(), 500u);  // 22050 samples at 44.1 kHz
    }
    effect.Release();
  }
}

// A moving sprite changes every frame: the wait draws each one.
TEST_F(IdleForTest, AMovingSpriteKeepsEveryFrame) {
  SleepOnEvents();
  Prepare("wait 0.5");
  CDIBSprite& sprite = engine_.sprites->At(kSlot);
  ASSERT_TRUE(sprite.CreateBox(16, 16, 1, true, false));
  sprite.SetTarget(700, 0);
  sprite.SetVelocity(1 << 16, 0);
  TimeOfStep();
  EXPECT_TRUE(requests_.empty());
  EXPECT_GE(polls_, 500 / static_cast<int>(kFrame) - 1);
}

}  // namespace
}  // namespace halcyra

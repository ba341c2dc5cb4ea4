/*
 * Checks that Clear leaves Tone at zero, and that Tone then copies the mask and darkening flags as
 * 0 to 255 while reading the brightness flag as signed.
 */
#include "script/GameState.h"

#include <gtest/gtest.h>

#include <memory>

namespace halcyra {
namespace {

TEST(GameStateTest, ToneReadsTheLetterboxAndDarkeningBytesWithASignedBrightness) {
  auto state = std::make_unique<GameState>();
  state->Clear();
  EXPECT_EQ(state->Tone().topMaskUnits, 0);
  EXPECT_EQ(state->Tone().darkness, 0);

  state->flags[GameState::kTopMaskFlag] = 5;
  state->flags[GameState::kBottomMaskFlag] = 200;
  state->flags[GameState::kPageDimFlag] = 180;
  state->flags[GameState::kScreenBrightnessFlag] = 0xCE;  // -50
  // 0xCE is 206, and read as a signed byte it is 206 - 256 = -50.
  const SceneTone tone = state->Tone();
  EXPECT_EQ(tone.topMaskUnits, 5);
  EXPECT_EQ(tone.bottomMaskStartUnits, 200);
  EXPECT_EQ(tone.darkness, 180);
  EXPECT_EQ(tone.brightness, -50);
}

}  // namespace
}  // namespace halcyra

/*
 * Checks CScript::TakeClick, which consumes a latched click once, and the auto and skip mode
 * switches that take the key-wait icon down. A taken click sets variable C to 1, turns both modes
 * off and clears every latch. In the cases shown, it returns true only for a taken click with
 * clickCancel set.
 */
#include <gtest/gtest.h>

#include "script/InputState.h"
#include "tests/support/ScriptFixture.h"

namespace halcyra {
namespace {

using TakeClickTest = testing::ScriptFixture;

TEST_F(TakeClickTest, ALatchedClickIsTakenOnlyOnce) {
  struct Case {
    std::uint32_t latched;
    bool clickCancel;
    bool taken;     // the click was there: C = 1, modes off, latches cleared
    bool result;
  };
  // An advance click is taken whether or not clickCancel is set; cancel with wheel down is not
  // taken, and with clickCancel off a taken click still returns false.
  const Case cases[] = {
      {kInputAdvance | kInputWheelUp, true, true, true},
      {kInputAdvance, false, true, false},
      {kInputCancel | kInputWheelDown, true, false, false},
      {0, true, false, false},
  };
  for (const Case& c : cases) {
    engine_.input = InputState();
    engine_.input.SetInput(kInputSkip, false);  // held only: a held key is no click
    engine_.input.SetInput(c.latched, true);
    engine_.settings.effect.clickCancel = c.clickCancel;
    // C starts at 7, so a taken click shows as 1.
    engine_.state->variables['C' - 'A'] = 7;
    engine_.autoMode = true;
    engine_.skipMode = true;
    EXPECT_EQ(script_.TakeClick(), c.result) << c.latched;
    EXPECT_EQ(Variable('C'), c.taken ? 1 : 7) << c.latched;
    EXPECT_EQ(engine_.autoMode, !c.taken) << c.latched;
    EXPECT_EQ(engine_.skipMode, !c.taken) << c.latched;
    EXPECT_EQ(engine_.input.Latched(), c.taken ? 0u : c.latched) << c.latched;
    EXPECT_TRUE(engine_.input.IsHeld(kInputSkip));
    // Taken once: the second call finds no click.
    EXPECT_FALSE(script_.TakeClick());
  }
}

TEST_F(TakeClickTest, SwitchingAModeOnTakesTheKeyWaitIconDown) {
  OpenScene();
  // The test treats sprite 79 as the icon; an 8-wide box shows whether switching a mode cleared
  // it.
  CDIBSprite& icon = engine_.sprites->At(79);
  using Switch = void (CScript::*)(bool);
  for (const Switch change : {&CScript::SetAutoMode, &CScript::SetSkipMode}) {
    // The box is created again in each round, because switching a mode on left it at width 0.
    ASSERT_TRUE(icon.CreateBox(8, 8, 1, true, false));
    (script_.*change)(false);
    EXPECT_EQ(icon.GetWidth(), 8);
    (script_.*change)(true);
    EXPECT_EQ(icon.GetWidth(), 0);
  }
  EXPECT_TRUE(engine_.autoMode);
  EXPECT_TRUE(engine_.skipMode);
}

}  // namespace
}  // namespace halcyra

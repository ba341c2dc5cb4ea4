#include "scenario/ParticleEffect.h"

#include <gtest/gtest.h>

#include <string>

#include "scenario/ScenarioStatements.h"
#include "tests/support/ScriptFixture.h"

namespace halcyra {
namespace {

class ParticleEffectTest : public testing::ScriptFixture {
 protected:
  ParticleEffectTest() {
    OpenScene();
    RegisterScenarioStatements(script_);
  }
};

// The setting is the layer in the high four bits and the mode in the low four: layers 0..4 in
// F1022, layers 5..8 in F1023; mode 0 clears it.
TEST_F(ParticleEffectTest, TheSettingIsKeptInTheTwoParticleFlags) {
  const struct {
    const char* statement;
    int flag;
    int value;
  } cases[] = {{"set_effect 1 3", 1022, (1 << 4) | 3},
               {"set_effect 0 0", 1022, 0},
               {"set_effect -1 2", 1023, (5 << 4) | 2},
               {"set_effect -4 15", 1023, (8 << 4) | 15},  // the extra lower layer
               {"set_effect 9 1", 1022, (4 << 4) | 1}};     // any other position: sprite 4
  for (const auto& c : cases) {
    ASSERT_TRUE(Load(std::string(c.statement) + "\r\n"));
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Flag(c.flag), c.value) << c.statement;
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(ParticleEffectTest, TheLayerShowsAtFullLevelsAndABadModeIsReportedWithNothingChanged) {
  engine_.state->layerBrightness[2] = 40;
  engine_.state->layerOpacity[2] = 90;
  ASSERT_TRUE(Load("set_effect 2 4\r\nset_effect 2 16\r\nset_effect 2 -1\r\n"));
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(Flag(1022), (2 << 4) | 4);
  EXPECT_EQ(engine_.state->layerBrightness[2], 255);
  EXPECT_EQ(engine_.state->layerOpacity[2], 255);
  EXPECT_EQ(Boxes().size(), 2u);
}

}  // namespace
}  // namespace halcyra

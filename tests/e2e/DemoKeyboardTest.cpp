// The demo game played with the keyboard alone, no pointer event in the input: the title menu,
// then at the first line the save screen, the load screen, the backlog, the settings, auto and
// skip mode, each by its key of the default key map; and the four extras screens by Tab.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "script/Engine.h"
#include "system/SaveData.h"
#include "system/SaveLoadScreen.h"
#include "tests/support/DemoRun.h"

namespace halcyra {
namespace {

// No line of the input is a pointer event: keys (and a dialog's answer) alone drive the run.
void ExpectKeysOnly(const std::string& input) {
  for (const char* pointer : {"click", "move", "wheel", "menu"}) {
    EXPECT_EQ(input.find(pointer), std::string::npos) << pointer;
  }
}

TEST(DemoKeyboardTest, EveryScreenAndModeOfPlayIsReachedByItsKey) {
  testing::DemoRun run;
  std::set<std::string> reached;
  run.watch = [&](const Engine& engine) {
    if (SaveLoadScreenOpen()) reached.insert(engine.sprites->At(230).GetFileName());
    if (engine.backlogOpen) reached.insert("backlog");
    if (engine.autoMode) reached.insert("auto");
    if (engine.skipMode) reached.insert("skip");
  };
  // A screen run from a wait leaves the wait as it was, without a new wait for input: the key
  // after it comes some frames later; so does the key that closes the backlog.
  const std::string input =
      "wait key Down\nwait key Enter\n"   // the title's start entry
      "wait key S\nwait key Escape\n"     // the save screen
      "+30 key L\nwait key Escape\n"      // the load screen
      "+30 key PageUp\n+30 key Escape\n"  // the backlog
      "+30 key O\nwait dialog press BtCancel\n"  // the settings
      "+30 key A\n"                       // auto mode
      "+200 key Tab\n";                   // skip mode (auto gives way)
  ExpectKeysOnly(input);
  run.Play(input, 1200);
  EXPECT_TRUE(reached.count("cg\\_MLSaveBack.bmp")) << "no save screen";
  EXPECT_TRUE(reached.count("cg\\_MLLoadBack.bmp")) << "no load screen";
  EXPECT_TRUE(reached.count("backlog"));
  EXPECT_TRUE(reached.count("auto"));
  EXPECT_TRUE(reached.count("skip"));
  ASSERT_EQ(run.dialogs.size(), 1u) << "the settings did not open";
  EXPECT_EQ(run.dialogs[0].answer, "BtCancel");
  EXPECT_TRUE(run.menus.empty());
}

// With the extras unlocked (F2000 in the system data), Down three times and Enter open them on
// the gallery; Tab goes to the recollection, music and voice rooms, Escape back to the title.
TEST(DemoKeyboardTest, TabGoesThroughEveryExtrasScreen) {
  testing::DemoRun run;
  auto system = MakeClearedRecord();
  system->flags[2000] = 1;
  auto* bytes = reinterpret_cast<unsigned char*>(system.get());
  std::uint32_t sum = 0;
  for (std::size_t i = 4; i < sizeof(GameState); ++i) sum += bytes[i];
  std::memcpy(bytes, &sum, sizeof sum);
  run.game.Write("Save000.dat", std::string(reinterpret_cast<const char*>(bytes), sizeof(GameState)));
  std::set<std::string> backgrounds;
  bool titleAgain = false;
  run.watch = [&](const Engine& engine) {
    const std::string background = engine.sprites->At(130).GetFileName();
    if (background.find("_Om") != std::string::npos) backgrounds.insert(background);
    titleAgain = titleAgain || (backgrounds.size() == 4 && background == "cg\\_MnBack.bmp");
  };
  const std::string input = "wait key Down\nwait key Down\nwait key Down\nwait key Enter\n"
                            "wait key Tab\nwait key Tab\nwait key Tab\nwait key Escape\n";
  ExpectKeysOnly(input);
  run.Play(input, 1500);
  EXPECT_EQ(backgrounds, (std::set<std::string>{"cg\\_OmCgBack.bmp", "cg\\_OmKsBack.bmp", "cg\\_OmMuBack.bmp",
                                                "cg\\_OmVoBack.bmp"}));
  EXPECT_TRUE(titleAgain);
  EXPECT_TRUE(run.boxes.empty());
}

}  // namespace
}  // namespace halcyra

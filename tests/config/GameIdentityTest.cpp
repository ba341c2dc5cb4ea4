#include "config/GameIdentity.h"

#include <gtest/gtest.h>

#include "platform/text/ShiftJis.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

TEST(GameIdentityTest, ReadsTitleAndVersionOfSectionGameAsShiftJis) {
  GameIdentity identity;
  ASSERT_TRUE(identity.ReadIni("[Other]\nTitle=No\n[game]\ntitle = 星の庭 \r\nVERSION=2.0 beta\n"));
  EXPECT_EQ(identity.Title(), Utf8ToShiftJis("星の庭"));
  EXPECT_EQ(identity.Version(), "2.0 beta");
  EXPECT_EQ(identity.BoxCaption(), Utf8ToShiftJis("星の庭 2.0 beta"));
  EXPECT_TRUE(identity.IsNamed());
}

TEST(GameIdentityTest, WithoutATitleTheFolderNameStands) {
  testing::TempFolder folder;
  const std::string name = folder.Path().filename().string();
  const struct {
    const char* ini;  // null: no game.ini
  } cases[] = {{nullptr}, {"[Game]\nVersion=1.0\n"}, {"[Game]\nTitle=\n"}, {"Title=Outside\n"}};
  for (const auto& c : cases) {
    if (c.ini != nullptr) folder.Write("game.ini", c.ini);
    const GameIdentity identity = GameIdentity::OfFolder(folder.Path().string() + "/");
    EXPECT_EQ(identity.Title(), name) << (c.ini ? c.ini : "none");
    EXPECT_EQ(identity.BoxCaption(), name);
    EXPECT_FALSE(identity.IsNamed());
  }
  folder.Write("game.ini", "[Game]\nTitle=Tale\n");
  EXPECT_EQ(GameIdentity::OfFolder(folder.Path().string()).BoxCaption(), "Tale");
}

}  // namespace
}  // namespace halcyra

// The game's language and font as game.ini names them and the player overrides them, kept for
// every font the engine opens; what cannot be used is said and the defaults stand in.
#include "app/GameFontChoice.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/GameFonts.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

TEST(GameFontChoiceTest, KeepsTheLanguageOfGameIniOrThePlayersAndSaysWhatItCannotUse) {
  const struct {
    const char* ini;
    const char* players;
    const char* language;
    bool font;          // a game font is chosen
    const char* said;   // on standard error; empty: nothing
  } cases[] = {
      {"", "", "ja", false, ""},
      {"Language=en\n", "", "en", false, ""},
      {"Language=EN\n", "", "en", false, ""},
      {"Language=en\n", "ja", "ja", false, ""},
      {"", "en", "en", false, ""},
      {"Language=fr\n", "", "ja", false, "game.ini names the language \"fr\""},
      {"Font=fonts/face.ttf\n", "", "ja", true, ""},
      {"Font=fonts/gone.ttf\nLanguage=en\n", "", "en", false,
       "The font fonts/gone.ttf that game.ini names cannot be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.ini) + " / " + c.players);
    testing::TempFolder game;
    game.Write("game.ini", std::string("[Game]\nTitle=Tale\n") + c.ini);
    game.Write("fonts/face.ttf", "a font file");
    ::testing::internal::CaptureStderr();
    ChooseGameFont(game.Path().string(), nullptr, "Tale", c.players);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(GameFonts::Language(), c.language);
    EXPECT_EQ(!GameFonts::File().empty(), c.font);
    if (c.said[0] == '\0') {
      EXPECT_EQ(said, "");
    } else {
      EXPECT_EQ(said.rfind(std::string("Tale: ") + c.said, 0), 0u) << said;
    }
    GameFonts::Clear();
  }
}

}  // namespace
}  // namespace halcyra

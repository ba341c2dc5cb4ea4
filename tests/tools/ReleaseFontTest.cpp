// halcyra-tool dist and the font of a release: the game's own font comes with the game's files
// and must lie inside the game folder; a game that names none gets the default font of its
// language under the font's own name, with its licence beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/RunTool.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

namespace fs = std::filesystem;
using testing::RunTool;
using testing::TempFolder;

constexpr char kLatinFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

void WriteTinyGame(const TempFolder& folder, const std::string& ini) {
  folder.Write("Tiny/scr/open.scr", "N\r\nA=1\r\n");
  folder.Write("Tiny/game.ini", "[Game]\nTitle=Tiny\n" + ini);
}

TEST(ReleaseFontTest, TheReleaseCarriesTheGamesFontOrTheDefaultOfItsLanguage) {
  const struct {
    const char* ini;
    bool licence;         // a licence file beside the game's font
    int exitCode;
    const char* font;     // in the release; empty: none looked for
    const char* said;     // on standard error; empty: nothing
  } cases[] = {
      {"", false, 0, "fonts/default/ipag.ttf", ""},
      {"Language=en\n", false, 0, "fonts/default/DejaVuSansMono.ttf", ""},
      {"Font=fonts/latin.ttf\n", true, 0, "fonts/latin.ttf", ""},
      {"Font=fonts/latin.ttf\n", false, 0, "fonts/latin.ttf", "no licence file beside the font"},
      {"Font=fonts/gone.ttf\n", true, 1, "", "is not in the game folder"},
      {"Font=../latin.ttf\n", true, 1, "", "must be inside the game folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.ini) + (c.licence ? " with a licence" : ""));
    TempFolder folder;
    WriteTinyGame(folder, c.ini);
    fs::create_directories(folder.Path() / "Tiny" / "fonts");
    fs::copy_file(kLatinFont, folder.Path() / "Tiny" / "fonts" / "latin.ttf");
    fs::copy_file(kLatinFont, folder.Path() / "latin.ttf");
    if (c.licence) folder.Write("Tiny/fonts/LICENSE.txt", "the font's licence");
    EXPECT_EQ(RunTool(folder, {"dist", folder.File("Tiny"), folder.File("release")}), c.exitCode);
    const std::string errors = folder.Read("stderr.txt");
    if (c.said[0] == '\0') {
      EXPECT_EQ(errors, "");
    } else {
      EXPECT_NE(errors.find(c.said), std::string::npos) << errors;
    }
    if (c.font[0] == '\0') continue;
    EXPECT_TRUE(fs::is_regular_file(folder.Path() / "release" / c.font));
    const bool isDefault = std::string(c.font).starts_with("fonts/default/");
    EXPECT_EQ(fs::is_regular_file(folder.Path() / "release/fonts/default/copyright"), isDefault);
  }
}

}  // namespace
}  // namespace halcyra

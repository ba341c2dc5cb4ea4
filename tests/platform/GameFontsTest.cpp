// The game's own font file comes first in every font the engine opens, and characters it lacks
// come from the system's faces for the game's language; a player's own choice of face comes
// before both.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/text/FreeTypeFontRasterizer.h"
#include "platform/text/GameFonts.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

namespace fs = std::filesystem;

// "ＭＳ ゴシック" in Shift-JIS: the standard face of the settings.
constexpr char kStandardFace[] = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";
constexpr char kLatinFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
constexpr std::uint16_t kHiraganaA = 0x82A0;  // あ: not in the Latin font
constexpr std::uint16_t kLatinA = 0x41;

class GameFontsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::is_regular_file(kLatinFont));
    fs::create_directories(game_.Path() / "fonts");
    fs::copy_file(kLatinFont, game_.Path() / "fonts" / "latin.ttf");
  }
  void TearDown() override { GameFonts::Clear(); }

  std::vector<std::string> FacesOf(const char* face) {
    FreeTypeFontRasterizer rasterizer;
    const int font = rasterizer.OpenFont(FontRequest{face, 24, false, false});
    EXPECT_GE(font, 0) << face;
    return rasterizer.FaceFilesOf(font);
  }

  std::string GameFile(const char* relative) const {
    return fs::absolute(game_.Path() / relative).lexically_normal().string();
  }

  testing::TempFolder game_;
};

// The release's folder holds its font under the font's own name, with its licence.
TEST_F(GameFontsTest, ChoosesTheNamedFileOrTheReleasesFontOrNone) {
  const std::string release = std::string(GameFonts::kReleaseFontFolder) + "/";
  game_.Write(release + "copyright", "the font's licence");
  game_.Write(release + "ipag.ttf", "a release's font");
  game_.Write(release + "zzz.otf", "another font, later by name");
  const std::string releaseFont = release + "ipag.ttf";
  const struct {
    const char* named;
    bool chosen;
    const char* file;  // relative to the game folder; empty: none
  } cases[] = {
      {"fonts/latin.ttf", true, "fonts/latin.ttf"},
      {"", true, releaseFont.c_str()},
      {"fonts/missing.ttf", false, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GameFonts::Choose(game_.Path().string(), c.named, ""), c.chosen) << c.named;
    EXPECT_EQ(GameFonts::File(), c.file[0] == '\0' ? "" : GameFile(c.file)) << c.named;
    EXPECT_EQ(GameFonts::Language(), "ja") << c.named;
  }
  fs::remove_all(game_.Path() / GameFonts::kReleaseFontFolder);
  EXPECT_TRUE(GameFonts::Choose(game_.Path().string(), "", "en"));
  EXPECT_EQ(GameFonts::File(), "");
  EXPECT_EQ(GameFonts::Language(), "en");
}

// The Latin game font draws "A"; "あ" comes from the Japanese face behind it.
TEST_F(GameFontsTest, TheGameFontComesFirstAndTheLanguagesFaceFillsIn) {
  const std::vector<std::string> system = FacesOf(kStandardFace);
  ASSERT_FALSE(system.empty());
  ASSERT_TRUE(GameFonts::Choose(game_.Path().string(), "fonts/latin.ttf", "ja"));
  FreeTypeFontRasterizer rasterizer;
  const int font = rasterizer.OpenFont(FontRequest{kStandardFace, 24, false, false});
  const std::vector<std::string> faces = rasterizer.FaceFilesOf(font);
  ASSERT_GE(faces.size(), 2u);
  EXPECT_EQ(faces[0], GameFile("fonts/latin.ttf"));
  EXPECT_EQ(faces[1], system[0]);
  GlyphBitmap glyph;
  EXPECT_TRUE(rasterizer.RenderGlyph(font, kLatinA, glyph));
  EXPECT_TRUE(rasterizer.RenderGlyph(font, kHiraganaA, glyph));
  EXPECT_GT(glyph.width, 0);
}

// A face the player chose stays the first; the game's font follows it.
TEST_F(GameFontsTest, APlayersChosenFaceComesBeforeTheGameFont) {
  const std::vector<std::string> chosen = FacesOf("IPAPGothic");
  ASSERT_FALSE(chosen.empty());
  ASSERT_TRUE(GameFonts::Choose(game_.Path().string(), "fonts/latin.ttf", "ja"));
  const std::vector<std::string> faces = FacesOf("IPAPGothic");
  ASSERT_GE(faces.size(), 2u);
  EXPECT_EQ(faces[0], chosen[0]);
  EXPECT_EQ(faces[1], GameFile("fonts/latin.ttf"));
}

// The same file under two paths (a game font that is the system's face; Debian's links to
// ipag.ttf) is tried once.
TEST_F(GameFontsTest, EachFileIsTriedOnceWhateverItsPath) {
  const std::vector<std::string> system = FacesOf(kStandardFace);
  ASSERT_FALSE(system.empty());
  fs::create_symlink(system[0], game_.Path() / "fonts" / "linked.ttf");
  ASSERT_TRUE(GameFonts::Choose(game_.Path().string(), "fonts/linked.ttf", "ja"));
  const std::vector<std::string> faces = FacesOf(kStandardFace);
  for (std::size_t i = 0; i < faces.size(); ++i) {
    for (std::size_t j = i + 1; j < faces.size(); ++j) {
      EXPECT_FALSE(fs::equivalent(faces[i], faces[j])) << faces[i] << " " << faces[j];
    }
  }
  EXPECT_EQ(faces.size(), system.size());
}

// A game font that is not a font file is passed over: the text still has the system's faces.
TEST_F(GameFontsTest, AGameFontThatCannotBeReadLeavesTheSystemsFaces) {
  game_.Write("fonts/broken.ttf", "not a font");
  const std::vector<std::string> system = FacesOf(kStandardFace);
  ASSERT_TRUE(GameFonts::Choose(game_.Path().string(), "fonts/broken.ttf", "ja"));
  EXPECT_EQ(FacesOf(kStandardFace), system);
}

}  // namespace
}  // namespace halcyra

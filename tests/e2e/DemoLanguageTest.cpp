// The demo played headless with the engine's own texts in Japanese and in English
// (halcyra-tool run --language): the context menu's item, the settings dialog, an error box and
// the quit box speak the language asked for (on standard error and read aloud), the dialog and
// the boxes are drawn in it by both renderers, and the Japanese run draws every frame exactly as
// a run that names no language.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "platform/codecs/PngFile.h"
#include "tests/support/DemoRun.h"
#include "tests/support/DemoTitle.h"
#include "tests/support/RunTool.h"
#include "tests/support/ShotAreas.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

namespace fs = std::filesystem;
using testing::RunTool;
using testing::TempFolder;

using testing::Area;
using testing::DifferingPixels;

// Each screen opens over the first line's key wait on a frame of its own, and that frame's
// screenshot shows it: the settings dialog on its System page, opened from the context menu and
// cancelled; the box of a quick load of a damaged quick save; the quit box. Reading aloud, on
// from frame 100, says the notice and the menu item taken.
struct Shot {
  const char* name;
  int frame;
  Area area;
};
constexpr Shot kShots[] = {
    {"settings dialog", 130, {40, 40, 760, 560}},
    {"error box", 150, {190, 228, 610, 372}},
    {"quit box", 170, {216, 232, 584, 368}},
};
constexpr char kInput[] =
    "100 key V\n"
    "130 rclick 400 300\n"
    "menu CmOption\n"
    "+0 dialog page TsSystem\n"
    "+0 dialog press BtCancel\n"
    "150 key F9\n"
    "170 close\n";

struct LanguageRun {
  std::string errors;
  std::string spoken;
  std::vector<PngImage> shots;
};

// A fresh copy of the demo, its quick save damaged, played with language (none when empty) by
// the renderer.
LanguageRun Play(const TempFolder& folder, const std::string& language,
                 const std::string& renderer = "software") {
  const fs::path game = folder.Path() / ("game-" + language + "-" + renderer);
  fs::create_directories(game);
  testing::CopyDemoGame(game);
  folder.Write("game-" + language + "-" + renderer + "/Save800.dat", "not a save");
  folder.Write("input.txt", std::string(testing::kPassDemoTitle) + kInput);
  std::vector<std::string> arguments = {"run",          game.string(),
                                        "--frames",     "171",
                                        "--input",      folder.File("input.txt"),
                                        "--speech-log", folder.File("spoken.txt"),
                                        "--renderer", renderer};
  if (!language.empty()) arguments.insert(arguments.end(), {"--language", language});
  for (const Shot& shot : kShots) {
    arguments.insert(arguments.end(),
                     {"--screenshot", std::to_string(shot.frame) + ":" +
                                          folder.File(std::string(shot.name) + ".png")});
  }
  LanguageRun run;
  RunTool(folder, arguments);
  run.errors = folder.Read("stderr.txt");
  run.spoken = folder.Read("spoken.txt");
  for (const Shot& shot : kShots) {
    PngImage image;
    std::string error;
    EXPECT_TRUE(ReadPngFile(folder.File(std::string(shot.name) + ".png"), image, error))
        << shot.name << ": " << error << "\n"
        << run.errors;
    run.shots.push_back(image);
  }
  return run;
}

TEST(DemoLanguageTest, TheEnginesScreensSpeakTheLanguageAskedForAndJapaneseStaysAsItWas) {
  TempFolder folder;
  const LanguageRun unnamed = Play(folder, "");
  const LanguageRun japanese = Play(folder, "ja");
  const LanguageRun english = Play(folder, "en");

  for (const char* said : {"\"Settings\" closed by BtCancel", "The saved game is damaged",
                           "message box \"Confirm\"", "Do you really want to quit?"}) {
    EXPECT_NE(english.errors.find(said), std::string::npos) << said << "\n" << english.errors;
  }
  EXPECT_EQ(english.spoken,
            "Reading aloud on\nOptions...\nSettings\n"
            "SCRIPT (8661) The saved game is damaged Save800.dat OK\n"
            "Do you really want to quit? Yes No\n");
  for (const char* said :
       {"\"\xE8\xA8\xAD\xE5\xAE\x9A\" closed by BtCancel",  // 設定
                                                            // セーブデータが壊れています
        "\xE3\x82\xBB\xE3\x83\xBC\xE3\x83\x96\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF\xE3\x81\x8C"
        "\xE5\xA3\x8A\xE3\x82\x8C\xE3\x81\xA6\xE3\x81\x84\xE3\x81\xBE\xE3\x81\x99",
        "message box \"\xE7\xA2\xBA\xE8\xAA\x8D\""}) {  // 確認
    EXPECT_NE(japanese.errors.find(said), std::string::npos) << said << "\n" << japanese.errors;
  }
  // 読み上げ オン, オプション(O)..., 設定, the error box, 本当に終了してもよろしいですか？ はい
  // いいえ
  EXPECT_EQ(
      japanese.spoken,
      "\xE8\xAA\xAD\xE3\x81\xBF\xE4\xB8\x8A\xE3\x81\x92 \xE3\x82\xAA\xE3\x83\xB3\n"
      "\xE3\x82\xAA\xE3\x83\x97\xE3\x82\xB7\xE3\x83\xA7\xE3\x83\xB3(O)...\n"
      "\xE8\xA8\xAD\xE5\xAE\x9A\n"
      "SCRIPT (8661) "
      "\xE3\x82\xBB\xE3\x83\xBC\xE3\x83\x96\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF\xE3\x81\x8C"
      "\xE5\xA3\x8A\xE3\x82\x8C\xE3\x81\xA6\xE3\x81\x84\xE3\x81\xBE\xE3\x81\x99 Save800.dat OK\n"
      "\xE6\x9C\xAC\xE5\xBD\x93\xE3\x81\xAB\xE7\xB5\x82\xE4\xBA\x86\xE3\x81\x97\xE3\x81\xA6\xE3\x82"
      "\x82"
      "\xE3\x82\x88\xE3\x82\x8D\xE3\x81\x97\xE3\x81\x84\xE3\x81\xA7\xE3\x81\x99\xE3\x81\x8B\xEF\xBC"
      "\x9F "
      "\xE3\x81\xAF\xE3\x81\x84 \xE3\x81\x84\xE3\x81\x84\xE3\x81\x88\n");
  EXPECT_EQ(unnamed.spoken, japanese.spoken);
  const Area whole{0, 0, 800, 600};
  for (std::size_t i = 0; i < std::size(kShots); ++i) {
    const Shot& shot = kShots[i];
    EXPECT_EQ(DifferingPixels(japanese.shots[i], unnamed.shots[i], whole), 0) << shot.name;
    // Only the engine's words differ between the languages, and they differ where each screen
    // stands.
    EXPECT_GT(DifferingPixels(english.shots[i], japanese.shots[i], shot.area), 200) << shot.name;
  }
}

// The accelerated renderer draws the dialog and the boxes in the language asked for as well.
TEST(DemoLanguageTest, TheAcceleratedRendererDrawsTheScreensInTheLanguageToo) {
  TempFolder folder;
  const LanguageRun japanese = Play(folder, "ja", "accelerated");
  const LanguageRun english = Play(folder, "en", "accelerated");
  EXPECT_NE(english.errors.find("\"Settings\" closed by BtCancel"), std::string::npos) << english.errors;
  EXPECT_NE(english.errors.find("Do you really want to quit?"), std::string::npos) << english.errors;
  for (std::size_t i = 0; i < std::size(kShots); ++i) {
    EXPECT_GT(DifferingPixels(english.shots[i], japanese.shots[i], kShots[i].area), 200)
        << kShots[i].name;
  }
}

}  // namespace
}  // namespace halcyra

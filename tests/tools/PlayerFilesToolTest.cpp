// What playing leaves in a game folder and what a patch does to it: `reset` clears the player's
// files, `dist` leaves them out of a release, and `check --since` tells a maker which saved
// places a patch moves and which it loses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/RunTool.h"
#include "tests/support/TempFolder.h"
#include "tools/halcyra-tool/PlayerFileNames.h"

namespace halcyra {
namespace {

namespace fs = std::filesystem;
using testing::RunProgram;
using testing::RunTool;
using testing::TempFolder;

// Files a game folder holds after a maker played it, and their kinds.
const struct {
  const char* name;
  PlayerFileKind kind;
} kFolderFiles[] = {
    {"Save000.dat", PlayerFileKind::kSave},
    {"Save001.dat", PlayerFileKind::kSave},
    {"Save001s.bmp", PlayerFileKind::kSave},
    {"Save001b.bmp", PlayerFileKind::kSave},
    {"Save001l.dat", PlayerFileKind::kSave},
    {"Save800.dat", PlayerFileKind::kSave},
    {"Save700.dat.halcyra-tmp-Ab12Cd", PlayerFileKind::kSave},
    {"SaveXXX.dat", PlayerFileKind::kReadList},
    {"halcyra.ini", PlayerFileKind::kSettings},
    {"halcyra-gdi.ini", PlayerFileKind::kSettings},
    {"halcyra.log", PlayerFileKind::kLog},
    {"halcyra.2.log", PlayerFileKind::kLog},
    {"game.ini", PlayerFileKind::kNone},
    {"Default.ini", PlayerFileKind::kNone},
    {"scr.dat", PlayerFileKind::kNone},
    {"Save01.dat", PlayerFileKind::kNone},
    {"SaveABC.dat", PlayerFileKind::kNone},
    {"Save001x.bmp", PlayerFileKind::kNone},
    {"Savegame.txt", PlayerFileKind::kNone},
};

TEST(PlayerFilesToolTest, PlayerFilesAreToldByTheirNames) {
  for (const auto& file : kFolderFiles) {
    EXPECT_EQ(PlayerFileKindOf(file.name), file.kind) << file.name;
  }
}

// Every file gets the same one-byte content "x", so the tests can tell kinds apart only by their
// names.
void WritePlayedGame(const TempFolder& folder) {
  for (const auto& file : kFolderFiles) folder.Write(std::string("game/") + file.name, "x");
}

// Returns the names in kFolderFiles order, not directory order, so the result compares directly
// with an expected list built by walking the same table.
std::vector<std::string> Remaining(const TempFolder& folder) {
  std::vector<std::string> names;
  for (const auto& file : kFolderFiles) {
    if (folder.Exists(std::string("game/") + file.name)) names.push_back(file.name);
  }
  return names;
}

// The log kind is in every deleted list: reset removes the logs whatever options it gets, and with
// no options it removes all four kinds.
TEST(PlayerFilesToolTest, ResetDeletesTheKindsAskedForAndTheLogs) {
  const struct {
    std::vector<std::string> options;
    std::vector<PlayerFileKind> deleted;
  } cases[] = {
      {{}, {PlayerFileKind::kSave, PlayerFileKind::kReadList, PlayerFileKind::kSettings, PlayerFileKind::kLog}},
      {{"--read"}, {PlayerFileKind::kReadList, PlayerFileKind::kLog}},
      {{"--saves", "--settings"}, {PlayerFileKind::kSave, PlayerFileKind::kSettings, PlayerFileKind::kLog}},
  };
  for (const auto& test : cases) {
    TempFolder folder;
    WritePlayedGame(folder);
    std::vector<std::string> arguments = {"reset", folder.File("game")};
    // The options go after the game folder, so the three cases run the tool with 2, 3 and 4
    // arguments.
    arguments.insert(arguments.end(), test.options.begin(), test.options.end());
    ASSERT_EQ(RunTool(folder, arguments), 0) << folder.Read("stderr.txt");
    std::vector<std::string> expected;
    for (const auto& file : kFolderFiles) {
      // The expected list keeps each row whose kind is not in the deleted list, in table order, so
      // every kNone row must survive every case.
      if (std::find(test.deleted.begin(), test.deleted.end(), file.kind) == test.deleted.end()) {
        expected.push_back(file.name);
      }
    }
    // The argument count names the failing case: 2 for no options, 3 for --read, 4 for --saves
    // --settings.
    EXPECT_EQ(Remaining(folder), expected) << arguments.size();
  }
}

TEST(PlayerFilesToolTest, ResetRefusesWhatItCannotDo) {
  TempFolder folder;
  WritePlayedGame(folder);
  // Both a missing game folder and an unknown option must exit with 1.
  EXPECT_EQ(RunTool(folder, {"reset", folder.File("nowhere")}), 1);
  EXPECT_EQ(RunTool(folder, {"reset", folder.File("game"), "--everything"}), 1);
  // Both refused runs are checked together: every file written by WritePlayedGame is still there.
  EXPECT_EQ(Remaining(folder).size(), std::size(kFolderFiles)) << "nothing deleted";
  // A directory whose name matches a save, made after the refused runs, must be left alone by a
  // successful reset --saves.
  fs::create_directory(folder.Path() / "game" / "Save002.dat");
  EXPECT_EQ(RunTool(folder, {"reset", folder.File("game"), "--saves"}), 0);
  EXPECT_TRUE(fs::is_directory(folder.Path() / "game" / "Save002.dat")) << "a folder is no save";
}

TEST(PlayerFilesToolTest, AReleaseCarriesNoneOfThePlayersFiles) {
  TempFolder folder;
  WritePlayedGame(folder);
  folder.Write("game/scr/open.scr", "N\r\nA=1\r\n");
  folder.Write("game/game.ini", "[Game]\nTitle=Played\nVersion=1.0\n");
  ASSERT_EQ(RunTool(folder, {"dist", folder.File("game"), folder.File("release")}), 0)
      << folder.Read("stderr.txt");
  for (const auto& file : kFolderFiles) {
    const bool kept = fs::exists(folder.Path() / "release" / file.name);
    // A file reaches the release exactly when its kind is kNone, so game.ini, scr.dat and the
    // near-miss names are copied while saves, settings and logs are not.
    EXPECT_EQ(kept, file.kind == PlayerFileKind::kNone) << file.name;
  }
}

// A game of two scenes whose script a patch then changes.
const std::vector<std::string> kStory = {
    "auto_ret_off", "@morning", "vo ayl0001", "msg \"Good morning.\"", "ret",
    "msg \"The sea is calm.\"", "ret", "@harbour", "vo ayl0002", "msg \"Look at the boats.\"", "ret",
    "msg \"Gulls cry.\"", "ret", "title"};

void WriteScript(const TempFolder& folder, const std::string& game, const std::vector<std::string>& lines) {
  std::string script = "N\r\n";
  for (const std::string& line : lines) script += line + "\r\n";
  folder.Write(game + "/scr/open.scr", script);
}

TEST(PlayerFilesToolTest, CheckSinceTellsWhichSavedPlacesAPatchMovesAndWhichItLoses) {
  const struct {
    const char* name;
    std::vector<std::string> patched;
    int status;
    std::vector<std::string> reported;
  } cases[] = {
      {"unchanged", kStory, 0, {"0 places move, 0 are gone, 0 read marks are dropped"}},
      {"a line inserted",
       [] {
         auto lines = kStory;
         lines.insert(lines.begin() + 2, "; a comment");
         return lines;
       }(),
       0,
       {"scr/open.scr:11: line 10 of the old version moves here",
        "4 places move, 0 are gone, 0 read marks are dropped"}},
      {"a line edited and one removed",
       [] {
         auto lines = kStory;
         // Changes the calm-sea message in place, so the line count stays the same.
         lines[5] = "msg \"The sea is rough.\"";
         lines.erase(lines.begin() + 11, lines.begin() + 13);
         return lines;
       }(),
       1,
       {"scr/open.scr:9: line 13 of the old version is gone: saves there resume here, at the start of "
        "its scene",
        "0 places move, 1 are gone, 2 read marks are dropped"}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    TempFolder folder;
    WriteScript(folder, "old", kStory);
    WriteScript(folder, "new", test.patched);
    // The expected status is 1 only in the case where a saved place is gone; moved places alone
    // still exit with 0.
    EXPECT_EQ(RunTool(folder, {"check", folder.File("new"), "--since", folder.File("old")}), test.status)
        << folder.Read("stderr.txt");
    const std::string out = folder.Read("stdout.txt");
    // Each expected line is searched for as a substring of stdout, so any other lines the tool
    // prints do not fail the case.
    for (const std::string& line : test.reported) {
      EXPECT_NE(out.find(line), std::string::npos) << line << "\nin:\n" << out;
    }
  }
}

// day2.scr exists only in the old game, while open.scr is the same in both, so the failing status
// comes from the script that was removed.
TEST(PlayerFilesToolTest, CheckSinceNamesAScriptThatIsGone) {
  TempFolder folder;
  WriteScript(folder, "old", kStory);
  folder.Write("old/scr/day2.scr", "N\r\nvo x01\r\nmsg \"More.\"\r\nret\r\ntitle\r\n");
  WriteScript(folder, "new", kStory);
  EXPECT_EQ(RunTool(folder, {"check", folder.File("new"), "--since", folder.File("old")}), 1);
  EXPECT_NE(folder.Read("stdout.txt").find("scr/day2.scr: the script is gone"), std::string::npos)
      << folder.Read("stdout.txt");
}

}  // namespace
}  // namespace halcyra

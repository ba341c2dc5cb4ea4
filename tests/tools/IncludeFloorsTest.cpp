/*
 * Tests the include-floors checker. A table lists folders bottom floor first, and folders named on
 * one line share a floor. ParseTable has to succeed before CheckFile is used. CheckFile returns
 * one violation per include that reaches a higher floor, crosses to another folder on the same
 * floor, or names a tree folder the table leaves out. The program run over a tree exits with 0
 * when clean, 1 when it finds violations and 2 when the table is bad.
 */
#include "tools/include-floors/IncludeFloors.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/support/RunTool.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

using testing::RunProgram;
using testing::TempFolder;

// Floors are counted from 1 upward: platform 1, resource 2, graphics and media 3, script 4,
// scenario 5, system 6. Text after # is ignored.
constexpr char kTable[] =
    "# bottom first\n"
    "platform\n"
    "resource\n"
    "graphics media   # side by side\n"
    "script\n"
    "scenario\n"
    "system\n";

// A parse failure is recorded as a test failure, but the object is still returned, so later
// expectations also run.
IncludeFloors Floors() {
  IncludeFloors floors;
  std::string error;
  EXPECT_TRUE(floors.ParseTable(kTable, error)) << error;
  return floors;
}

// An include whose first folder is outside this set (imgui.h, SDL2, gtest) is allowed. One into
// tests, a tree folder no floor names, is outside the floors.
const std::set<std::string> kTreeFolders = {"platform", "resource", "graphics", "media",
                                            "script",   "scenario", "system",   "tests"};

TEST(IncludeFloorsTest, TablesWithARepeatedOrPathNameOrNoFloorAreRefused) {
  struct Case {
    const char* table;
    const char* error;
  };
  const Case cases[] = {
      {"platform\nresource platform\n", "line 2: \"platform\""},
      {"platform\nscript/inner\n", "line 2: \"script/inner\""},
      {"# nothing but comments\n\n", "no floor"},
  };
  for (const Case& c : cases) {
    IncludeFloors floors;
    std::string error;
    EXPECT_FALSE(floors.ParseTable(c.table, error)) << c.table;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    // A refused table leaves no floors behind, not the lines read before the error.
    EXPECT_EQ(floors.FloorCount(), 0);
  }
  // Seven folder names give 6 floors, because graphics and media share one line.
  EXPECT_EQ(Floors().FloorCount(), 6);
}

TEST(IncludeFloorsTest, OnlyIncludesUpOrAcrossOrOutOfTheFloorsAreViolations) {
  struct Case {
    const char* file;
    const char* line;
    const char* reason;  // null: allowed
  };
  const Case cases[] = {
      {"scenario/KeyWait.cpp", "#include \"script/CScript.h\"", nullptr},
      {"scenario/KeyWait.cpp", "#include \"scenario/IconBar.h\"", nullptr},
      {"scenario/KeyWait.cpp", "#include \"platform/Platform.h\"", nullptr},
      {"scenario/KeyWait.cpp", "#include <gtest/gtest.h>", nullptr},
      {"platform/ImGuiMenu.cpp", "#include \"imgui.h\"", nullptr},
      {"platform/Sdl.cpp", "#include \"SDL2/SDL.h\"", nullptr},
      {"platform/audio/SdlAudioDevice.cpp", "#include \"platform/text/ShiftJis.h\"", nullptr},
      {"platform/audio/SdlAudioDevice.cpp", "#include \"resource/CFile.h\"", "on the higher floor 2"},
      {"tests/scenario/KeyWaitTest.cpp", "#include \"system/SaveData.h\"", nullptr},
      {"scenario/KeyWait.cpp", "#include \"system/SaveData.h\"", "on the higher floor 6"},
      {"scenario/KeyWait.cpp", "  #  include \"system/SaveData.h\"", "on the higher floor 6"},
      {"graphics/CDIB.cpp", "#include \"script/GameState.h\"", "on the higher floor 4"},
      {"graphics/CDIB.cpp", "#include \"media/CDS.h\"", "share a floor"},
      {"media/CDSB.h", "#include \"graphics/CDIB.h\"", "share a floor"},
      {"system/SaveData.cpp", "#include \"tests/support/TempFolder.h\"", "outside the floors"},
  };
  const IncludeFloors floors = Floors();
  for (const Case& c : cases) {
    const std::string text = std::string("// a header line\n\n") + c.line + "\nint x;\n";
    const std::vector<FloorViolation> found = floors.CheckFile(c.file, text, kTreeFolders);
    if (c.reason == nullptr) {
      EXPECT_TRUE(found.empty()) << c.file << ": " << c.line;
      continue;
    }
    ASSERT_EQ(found.size(), 1u) << c.file << ": " << c.line;
    EXPECT_EQ(found[0].file, c.file);
    EXPECT_EQ(found[0].line, 3);
    EXPECT_NE(found[0].reason.find(c.reason), std::string::npos) << found[0].reason;
  }
}

TEST(IncludeFloorsTest, TheProgramNamesFileAndLineOfAWrongIncludeAndFails) {
  TempFolder tree;
  tree.Write("docs/floors.txt", kTable);
  tree.Write("script/CScript.h", "#pragma once\n#include \"platform/Platform.h\"\n");
  tree.Write("scenario/KeyWait.cpp", "#include \"scenario/KeyWait.h\"\n#include \"script/CScript.h\"\n");
  tree.Write("tests/Any.cpp", "#include \"system/Anything.h\"\n");
  // tests/Any.cpp may include system, because files outside the floors are not checked, so the
  // tree is clean.
  EXPECT_EQ(RunProgram(HALCYRA_FLOORS_PATH, tree, {tree.Path().string()}), 0);

  tree.Write("scenario/deep/Bad.cpp",
             "#include \"scenario/deep/Bad.h\"\n\n#include \"system/SaveData.h\"\n");
  EXPECT_EQ(RunProgram(HALCYRA_FLOORS_PATH, tree, {tree.Path().string()}), 1);
  const std::string output = tree.Read("stdout.txt");
  EXPECT_NE(output.find("scenario/deep/Bad.cpp:3: #include \"system/SaveData.h\""),
            std::string::npos)
      << output;

  // A repeated floor makes the table itself bad, which gives exit code 2 rather than the 1 for
  // violations.
  tree.Write("docs/floors.txt", "platform\nplatform\n");
  EXPECT_EQ(RunProgram(HALCYRA_FLOORS_PATH, tree, {tree.Path().string()}), 2);
}

}  // namespace
}  // namespace halcyra

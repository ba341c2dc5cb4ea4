#include "platform/text/ShiftJisText.h"

#include <gtest/gtest.h>

#include <string>

#include "config/IniFile.h"
#include "resource/CArcFile.h"
#include "resource/CList.h"
#include "script/CReadList.h"
#include "tests/support/ArchiveBytes.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

// Name pairs and whether every comparer of names takes them for the same name. The second byte
// of a two-byte character is never folded: "ア" (0x83 0x41) and "ヂ" (0x83 0x61) differ only by
// what would be the case bit of an ASCII letter.
const struct {
  const char* name;
  std::string a;
  std::string b;
  bool same;
} kPairs[] = {
    {"AsciiCase", "Open.BMP", "open.bmp", true},
    {"KatakanaA_vs_Di", "\x83\x41.bmp", "\x83\x61.bmp", false},
    {"KatakanaSameWithCase", "\x83\x41.BMP", "\x83\x41.bmp", true},
    {"FullWidthLetters", "\x82\x60.bmp", "\x82\x81.bmp", false},
    {"HalfWidthKana", "\xB1.bmp", "\xB1.BMP", true},
    {"HalfWidthKanaDiffer", "\xB1.bmp", "\xB2.bmp", false},
    {"BracketsAreNoLetters", "[.bmp", "{.bmp", false},
    {"TrailBackslash", "\x95\x5C.bmp", "\x95\x7C.bmp", false},
};

TEST(ShiftJisTextTest, EveryComparerOfNamesLeavesSecondBytesAlone) {
  for (const auto& pair : kPairs) {
    SCOPED_TRACE(pair.name);
    EXPECT_EQ(SameNameIgnoringAsciiCase(pair.a, pair.b), pair.same);
    EXPECT_EQ(FoldedAsciiCase(pair.a) == FoldedAsciiCase(pair.b), pair.same);

    // The archive: asked for b, it gives a's member only when they are the same name.
    testing::TempFolder folder;
    folder.Write("cg.dat", testing::IndexedArchive({{pair.a, "first"}}));
    CArcFile archive;
    ASSERT_TRUE(archive.Open(folder.File("cg.dat"), false, false));
    EXPECT_EQ(archive.Find("cg\\" + pair.b), pair.same);
    EXPECT_EQ(CArcFile::SameMemberName(pair.a, pair.b), pair.same);

    CList list;
    ASSERT_TRUE(list.Add(pair.a, "value"));
    EXPECT_EQ(list.Find(pair.b, false) != nullptr, pair.same);

    CReadList readList;
    ASSERT_TRUE(readList.ResetScript(pair.a));
    EXPECT_EQ(readList.RegisteredCount(pair.b) >= 0, pair.same);

    folder.Write("test.ini", "[" + pair.a + "]\r\n" + pair.a + "=1\r\n");
    IniFile ini;
    ASSERT_TRUE(ini.Load(folder.File("test.ini")));
    EXPECT_EQ(ini.ReadString(pair.b, pair.b, "none"), pair.same ? "1" : "none");
  }
}

TEST(ShiftJisTextTest, ACutNeverEndsInsideACharacter) {
  const std::string text = "a\x83\x41" "b\x83";  // a, ア, b and a lead byte with nothing after it
  const struct {
    std::size_t maxBytes;
    std::string kept;
  } cuts[] = {{0, ""}, {1, "a"}, {2, "a"}, {3, "a\x83\x41"}, {4, "a\x83\x41" "b"}, {9, "a\x83\x41" "b"}};
  for (const auto& cut : cuts) EXPECT_EQ(CutShiftJis(text, cut.maxBytes), cut.kept) << cut.maxBytes;
}

}  // namespace
}  // namespace halcyra

/*
 * Tests the read list: a table of at most kCapacity script entries. Each entry has a name matched
 * with ASCII case folding, up to kMaxMessages message numbers registered against byte positions,
 * and a read flag per number. IsRead with true returns the old flag and then marks it, FindNumber
 * and GetOffset map between positions and numbers, and lookups start at a cursor and wrap.
 * SaveFile writes one record per entry (name, zero, a flag byte per registered number, 0xFF), then
 * key sections that let marks follow lines whose numbers move. It replaces the old file whole, and
 * LoadFile reads back cut or odd bytes as far as they go.
 */
#include "script/CReadList.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/KilledWrite.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

using namespace std::string_literals;
using testing::TempFolder;

// Game paths use backslashes. This name has 12 characters, so sizeof(kScript) is 13 with its zero.
constexpr char kScript[] = "scr\\demo.scr";

std::string GamePath(const TempFolder& folder, std::string_view rest) {
  // The checks read the saved file back from folder, so SaveFile and LoadFile must resolve this
  // backslash-joined path to a file inside it.
  return folder.Path().string() + "\\" + std::string(rest);
}

// The file bytes of one record: name, its zero, the flags and the end mark.
std::string Record(const std::string& name, const std::string& flags) {
  // "\0"s makes the zero part of the string; a plain "\0" literal would end the string before the
  // flags.
  return name + "\0"s + flags + "\xFF";
}

// The bytes SaveFile writes for a list; empty when it writes no file.
std::string SavedBytes(CReadList& list) {
  TempFolder folder;
  // A fresh folder each call, so a failed save cannot return bytes left by an earlier one.
  if (!list.SaveFile(GamePath(folder, "SaveXXX.dat"))) return "";
  return folder.Read("SaveXXX.dat");
}

TEST(CReadListTest, VoiceLinesAroundAChoiceBlockGetSixNumbers) {
  // "N; hi\r\nvo a\r\nvo_sel 3\r\nvo b\r\n": the first vo starts at byte 7, vo_sel at 13, the
  // text after "vo_sel " at 20 and the second vo at 23. The loader registers them like this.
  CReadList list;
  ASSERT_TRUE(list.ResetScript(kScript));
  // Numbers 2, 3 and 4 share position 20, the three numbers of the vo_sel block.
  const int positions[] = {7, 13, 20, 20, 20, 23};
  for (int number = 0; number < 6; ++number) {
    ASSERT_TRUE(list.Register(kScript, number, positions[number])) << number;
  }
  EXPECT_EQ(list.RegisteredCount(kScript), 6);

  const struct {
    int position;
    int number;
  } finds[] = {{7, 0}, {13, 1}, {20, 2}, {23, 5}, {8, 0}, {1, 0}};
  for (const auto& find : finds) {
    EXPECT_EQ(list.FindNumber(kScript, find.position), find.number) << find.position;
  }
  const struct {
    int number;
    int offset;
  } offsets[] = {{0, 7}, {1, 13}, {4, 20}, {5, 23}, {6, 1}, {4095, 1}};
  for (const auto& offset : offsets) {
    EXPECT_EQ(list.GetOffset(kScript, offset.number), offset.offset) << offset.number;
  }

  // The question and the second choice were taken, the second vo was read.
  EXPECT_FALSE(list.IsRead(kScript, 1, true));
  EXPECT_FALSE(list.IsRead(kScript, 3, true));
  EXPECT_FALSE(list.IsRead(kScript, 5, true));
  // IsRead with true returns the old flag and then marks it, so asking again without marking sees
  // true.
  EXPECT_TRUE(list.IsRead(kScript, 5, false));
  // One flag byte per registered number; numbers 1, 3 and 5 were marked above.
  EXPECT_EQ(SavedBytes(list), Record(kScript, "\0\1\0\1\0\1"s));
}

TEST(CReadListTest, ReloadingAScriptRestartsItsNumbersButKeepsItsFlags) {
  CReadList list;
  ASSERT_TRUE(list.ResetScript(kScript));
  for (int number = 0; number < 3; ++number) {
    ASSERT_TRUE(list.Register(kScript, number, 10 * number + 5));
  }
  EXPECT_FALSE(list.IsRead(kScript, 2, true));

  // The upper-case name finds the same entry, which keeps its flags and offsets but counts no
  // registered numbers until they are registered again.
  ASSERT_TRUE(list.ResetScript("SCR\\DEMO.SCR"));
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.RegisteredCount(kScript), 0);
  EXPECT_TRUE(list.IsMarked(kScript, 2));
  EXPECT_EQ(list.GetOffset(kScript, 2), 25);  // until the new registration overwrites it
  ASSERT_TRUE(list.Register(kScript, 0, 40));
  EXPECT_EQ(list.GetOffset(kScript, 0), 40);
  // Only number 0 is registered again, so the record keeps one flag byte even though number 2 is
  // still marked.
  EXPECT_EQ(SavedBytes(list), Record(kScript, "\0"s));
}

TEST(CReadListTest, UnlistedScriptsAreAddedUnmarked) {
  CReadList list;
  // The first call only adds the unlisted script; its line is marked only by the next call with
  // true.
  EXPECT_FALSE(list.IsRead("scr\\a.scr", 3, true));
  EXPECT_EQ(list.Count(), 1);
  EXPECT_FALSE(list.IsMarked("scr\\a.scr", 3));
  EXPECT_FALSE(list.IsRead("scr\\a.scr", 3, true));
  EXPECT_TRUE(list.IsRead("scr\\a.scr", 3, false));

  // FindNumber adds the script it asks for; GetOffset and Register do not.
  EXPECT_EQ(list.FindNumber("scr\\b.scr", 50), 0);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetOffset("scr\\c.scr", 0), 1);  // asking for an offset adds nothing
  EXPECT_FALSE(list.Register("scr\\c.scr", 0, 9));
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.RegisteredCount("scr\\c.scr"), -1);
  EXPECT_FALSE(list.AddScript(""));
  EXPECT_EQ(list.Count(), 2);

  // Marked but never registered: the file keeps only registered numbers' flags.
  EXPECT_EQ(SavedBytes(list), Record("scr\\a.scr", "") + Record("scr\\b.scr", ""));
}

TEST(CReadListTest, NamesCompareIgnoringOnlyAsciiLetterCase) {
  const struct {
    const char* stored;
    const char* asked;
    bool same;
  } cases[] = {
      {"scr\\open.scr", "SCR\\OPEN.SCR", true},
      {"scr\\Open.Scr", "sCR\\oPEN.sCR", true},
      {"scr\\open.scr", "scr\\open.sc", false},
      {"scr\\open.scr", "scr\\open.scr ", false},
      {"[.scr", "{.scr", false},                // 0x5B and 0x7B differ by the case bit only
      {"@.scr", "`.scr", false},                // so do 0x40 and 0x60
      {"\xC9.scr", "\xE9.scr", false},          // Latin-1 letters do not fold
      {"\x82\x60.scr", "\x82\x81.scr", false},  // nor do full-width Shift-JIS letters
  };
  // When the asked name does not match, IsRead adds it as a second entry and the stored one stays
  // unmarked.
  for (const auto& test : cases) {
    CReadList list;
    ASSERT_TRUE(list.AddScript(test.stored));
    EXPECT_FALSE(list.IsRead(test.asked, 0, true));
    EXPECT_EQ(list.IsMarked(test.stored, 0), test.same) << test.asked;
    EXPECT_EQ(list.Count(), test.same ? 1 : 2) << test.asked;
  }
}

TEST(CReadListTest, LookupStartsAtTheCursorAndWrapsAtTheFirstFreeEntry) {
  CReadList list;
  for (const char* name : {"a", "b", "c"}) ASSERT_TRUE(list.AddScript(name));
  EXPECT_EQ(list.Cursor(), 0);
  const struct {
    const char* script;
    int cursor;
  } steps[] = {
      {"c", 2}, {"C", 2},        // the same script again stays put
      {"a", 0},                  // past "c" comes the free entry, which leads back to 0
      {"b", 1}, {"missing", 1},  // a full round without a match ends where it began
  };
  for (const auto& step : steps) {
    // GetOffset is used only for its lookup, which moves the cursor to the entry found and leaves
    // the cursor alone when nothing matches.
    list.GetOffset(step.script, 0);
    EXPECT_EQ(list.Cursor(), step.cursor) << step.script;
  }
  EXPECT_EQ(list.Count(), 3);
}

TEST(CReadListTest, ClearForgetsEveryEntry) {
  CReadList list;
  for (const char* name : {"a", "b", "c"}) ASSERT_TRUE(list.AddScript(name));
  list.GetOffset("c", 0);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Cursor(), 0);
  EXPECT_EQ(list.RegisteredCount("a"), -1);

  // Entries past the new end must read as free, or a search would stop on an old name.
  ASSERT_TRUE(list.AddScript("x"));
  // The search starts at x, reaches the free entry 1 and wraps without finding y, adding nothing.
  list.GetOffset("y", 0);
  EXPECT_FALSE(list.IsRead("x", 0, true));
  EXPECT_EQ(list.Count(), 1);
  EXPECT_TRUE(list.IsMarked("x", 0));
}

TEST(CReadListTest, HoldsAtMost1000ScriptsWithTheCursorInsideTheTable) {
  CReadList list;
  // kCapacity is 1000, as the count check below shows.
  for (int i = 0; i < CReadList::kCapacity; ++i) {
    ASSERT_TRUE(list.AddScript("s" + std::to_string(i))) << i;
  }
  EXPECT_FALSE(list.AddScript("extra"));
  EXPECT_EQ(list.Count(), 1000);

  // A 1001st script is never listed, so its lines stay unread whatever is marked.
  EXPECT_FALSE(list.IsRead("extra", 0, true));
  // Asked twice: the first call cannot add the script, so the second has nothing to mark either.
  EXPECT_FALSE(list.IsRead("extra", 0, true));
  EXPECT_EQ(list.FindNumber("extra", 7), 0);
  EXPECT_FALSE(list.ResetScript("extra"));
  EXPECT_FALSE(list.Register("extra", 0, 7));
  EXPECT_EQ(list.RegisteredCount("extra"), -1);
  EXPECT_EQ(list.Count(), 1000);

  // With no free entry the search wraps at the end of the table.
  const struct {
    const char* script;
    int cursor;
  } steps[] = {{"s999", 999}, {"nothing", 999}, {"s0", 0}, {"nothing", 0}, {"S998", 998}};
  for (const auto& step : steps) {
    list.GetOffset(step.script, 0);
    EXPECT_EQ(list.Cursor(), step.cursor) << step.script;
  }
}

TEST(CReadListTest, RefusesMessageNumbersOutside0To4095) {
  CReadList list;
  ASSERT_TRUE(list.ResetScript(kScript));
  // Neither end of int wraps into range, and a refused number is never marked.
  for (const int number : {-1, 4096, INT_MIN, INT_MAX}) {
    EXPECT_FALSE(list.IsRead(kScript, number, true)) << number;
    EXPECT_FALSE(list.IsRead(kScript, number, true)) << number;
    EXPECT_FALSE(list.IsMarked(kScript, number)) << number;
    EXPECT_EQ(list.GetOffset(kScript, number), 1) << number;
    EXPECT_FALSE(list.Register(kScript, number, 30)) << number;
  }
  EXPECT_EQ(list.RegisteredCount(kScript), 0);
  EXPECT_EQ(list.FindNumber(kScript, 30), 0);
}

TEST(CReadListTest, RegistersAtMost4096NumbersPerScript) {
  CReadList list;
  ASSERT_TRUE(list.ResetScript(kScript));
  // Number n sits at position n + 2, so number 4095 is at 4097 and number 0 at 2.
  for (int number = 0; number < CReadList::kMaxMessages; ++number) {
    ASSERT_TRUE(list.Register(kScript, number, number + 2)) << number;
  }
  // Once 4096 numbers are registered, even number 0 cannot be registered again, so its offset
  // stays 2.
  EXPECT_FALSE(list.Register(kScript, 0, 9999));
  EXPECT_EQ(list.RegisteredCount(kScript), 4096);
  EXPECT_EQ(list.GetOffset(kScript, 0), 2);
  EXPECT_EQ(list.FindNumber(kScript, 4097), 4095);
  EXPECT_EQ(list.FindNumber(kScript, 9999), CReadList::kNoNumber);

  EXPECT_FALSE(list.IsRead(kScript, 4095, true));
  // That is 4095 zero flags and a final 1 for number 4095, marked just above.
  const std::string expected = Record(kScript, std::string(4095, '\0') + "\1");
  ASSERT_EQ(SavedBytes(list), expected);

  TempFolder folder;
  folder.Write("SaveXXX.dat", expected);
  CReadList loaded;
  ASSERT_TRUE(loaded.LoadFile(GamePath(folder, "SaveXXX.dat")));
  // Loading counts each flag byte as a registered number.
  EXPECT_EQ(loaded.RegisteredCount(kScript), 4096);
  EXPECT_TRUE(loaded.IsMarked(kScript, 4095));
  EXPECT_EQ(SavedBytes(loaded), expected);
}

TEST(CReadListTest, SavesAndLoadsByteForByte) {
  CReadList list;
  ASSERT_TRUE(list.ResetScript("scr\\open.scr"));
  // All three numbers share position 9; only the flags matter for the file.
  for (int number = 0; number < 3; ++number) ASSERT_TRUE(list.Register("scr\\open.scr", number, 9));
  ASSERT_TRUE(list.ResetScript("scr\\Day1.scr"));
  ASSERT_TRUE(list.Register("scr\\Day1.scr", 0, 30));
  EXPECT_FALSE(list.IsRead("scr\\open.scr", 0, true));
  EXPECT_FALSE(list.IsRead("scr\\open.scr", 2, true));
  // The upper-case name marks the entry that is saved as Day1, so the file keeps the name as first
  // given.
  EXPECT_FALSE(list.IsRead("SCR\\DAY1.SCR", 0, true));

  const std::string expected =
      "scr\\open.scr\0\x01\x00\x01\xFF"
      "scr\\Day1.scr\0\x01\xFF"s;
  TempFolder folder;
  ASSERT_TRUE(list.SaveFile(GamePath(folder, "SaveXXX.dat")));
  ASSERT_EQ(folder.Read("SaveXXX.dat"), expected);

  CReadList loaded;
  ASSERT_TRUE(loaded.LoadFile(GamePath(folder, "SaveXXX.dat")));
  EXPECT_EQ(loaded.Count(), 2);
  EXPECT_TRUE(loaded.IsRead("scr\\open.scr", 0, false));
  EXPECT_FALSE(loaded.IsRead("scr\\open.scr", 1, false));
  EXPECT_TRUE(loaded.IsRead("scr\\open.scr", 2, false));
  EXPECT_TRUE(loaded.IsRead("scr\\day1.scr", 0, false));
  EXPECT_EQ(loaded.GetOffset("scr\\open.scr", 0), 1);  // offsets come back only by loading
  EXPECT_EQ(SavedBytes(loaded), expected);
}

TEST(CReadListTest, LoadsWhatTheFileHolds) {
  const std::string overlong(300, 'n');
  const std::string longest(255, 'n');
  const struct {
    const char* what;
    std::string bytes;
    int count;
    std::string saved;  // what saving the loaded list writes
  } cases[] = {
      {"two records", Record("a", "\1\0"s) + Record("B", ""), 2,
       Record("a", "\1\0"s) + Record("B", "")},
      {"record without end mark", "a\0\1\0\1"s, 1, Record("a", "\1\0\1"s)},
      {"name cut by the end", "abc", 1, Record("abc", "")},
      {"zero byte ends the file", Record("a", "\1") + "\0"s + Record("b", "\1"), 1,
       Record("a", "\1")},
      {"zero byte first", "\0"s + Record("a", ""), 0, ""},
      {"empty file", "", 0, ""},
      {"255-byte name", Record(longest, "\1"), 1, Record(longest, "\1")},
      {"overlong name", Record(overlong, "\1"), 1, Record(longest, "\1")},
      {"flags past 4096", Record("a", std::string(4100, '\1')) + Record("b", "\1"), 2,
       Record("a", std::string(4096, '\1')) + Record("b", "\1")},
  };
  // Each load first drops the entry "old". A record missing its 0xFF takes flags up to the end of
  // the file, and a name cut by the end becomes an entry with no flags. A zero byte where a name
  // should start ends the load. Names over 255 bytes keep their first 255, and flags past 4096 are
  // skipped up to the 0xFF, so the next record still loads.
  for (const auto& test : cases) {
    TempFolder folder;
    folder.Write("SaveXXX.dat", test.bytes);
    CReadList list;
    ASSERT_TRUE(list.AddScript("old"));
    EXPECT_TRUE(list.LoadFile(GamePath(folder, "SaveXXX.dat"))) << test.what;
    EXPECT_EQ(list.Count(), test.count) << test.what;
    EXPECT_EQ(list.RegisteredCount("old"), -1) << test.what;
    EXPECT_EQ(SavedBytes(list), test.saved) << test.what;
  }
}

TEST(CReadListTest, LoadsAtMost1000Records) {
  std::string bytes;
  // This builds kCapacity + 1 records, s0 to s1000.
  for (int i = 0; i <= CReadList::kCapacity; ++i) bytes += Record("s" + std::to_string(i), "\1");
  TempFolder folder;
  folder.Write("SaveXXX.dat", bytes);
  CReadList list;
  ASSERT_TRUE(list.LoadFile(GamePath(folder, "SaveXXX.dat")));
  EXPECT_EQ(list.Count(), 1000);
  EXPECT_TRUE(list.IsMarked("s999", 0));
  EXPECT_EQ(list.RegisteredCount("s1000"), -1);
}

TEST(CReadListTest, MissingFileLeavesTheListEmpty) {
  TempFolder folder;
  CReadList list;
  ASSERT_TRUE(list.AddScript("old"));
  EXPECT_FALSE(list.LoadFile(GamePath(folder, "SaveXXX.dat")));
  // A failed load still clears the list it was given.
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Cursor(), 0);
}

TEST(CReadListTest, SavesNothingWithoutEntriesOrWritableFile) {
  TempFolder folder;
  folder.Write("SaveXXX.dat", "kept");
  CReadList list;
  // With nothing to save, no file is written and the old one is left as it was.
  EXPECT_FALSE(list.SaveFile(GamePath(folder, "SaveXXX.dat")));
  EXPECT_EQ(folder.Read("SaveXXX.dat"), "kept");

  ASSERT_TRUE(list.AddScript("a"));
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_FALSE(list.SaveFile(GamePath(folder, "SaveXXX.dat")));
  EXPECT_EQ(folder.Read("SaveXXX.dat"), "kept");

  ASSERT_TRUE(list.AddScript("a"));
  // A path inside missing folders fails without creating any of them.
  EXPECT_FALSE(list.SaveFile(GamePath(folder, "no\\such\\folder\\SaveXXX.dat")));
  EXPECT_FALSE(folder.Exists("no"));
}

// The new list replaces the old file as a whole: a reader that opened the old file goes on
// reading the old bytes, and no temporary file is left beside it.
TEST(CReadListTest, SavingReplacesTheOldFileWhole) {
  TempFolder folder;
  const std::string old(4000, 'o');
  folder.Write("SaveXXX.dat", old);
  // Opened before saving, so it holds the old file.
  std::ifstream reader(folder.File("SaveXXX.dat"), std::ios::binary);
  ASSERT_TRUE(reader.is_open());
  CReadList list;
  ASSERT_TRUE(list.AddScript("scr\\open.scr"));
  ASSERT_TRUE(list.SaveFile(GamePath(folder, "SaveXXX.dat")));
  const std::string seen{std::istreambuf_iterator<char>(reader), {}};
  EXPECT_EQ(seen, old);
  // That is 14 bytes: the 12-byte name, its zero and the end mark, with no flags since nothing was
  // registered.
  EXPECT_EQ(folder.Read("SaveXXX.dat"), std::string("scr\\open.scr\0\xFF", 14));
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    ++files;
  }
  EXPECT_EQ(files, 1);
}

// A read-list write killed before its rename leaves the previous list whole.
TEST(CReadListTest, AWriteKilledBeforeItsRenameLeavesThePreviousListLoadable) {
  TempFolder folder;
  CReadList list;
  ASSERT_TRUE(list.ResetScript("scr\\open.scr"));
  ASSERT_TRUE(list.Register("scr\\open.scr", 0, 9));
  EXPECT_FALSE(list.IsRead("scr\\open.scr", 0, true));
  ASSERT_TRUE(list.SaveFile(GamePath(folder, "SaveXXX.dat")));
  const std::string before = folder.Read("SaveXXX.dat");
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(list.AddScript("scr\\day" + std::to_string(i) + ".scr"));
  // Runs the save with a file size limit one byte over the old file. The list of 51 scripts
  // exceeds it, so SIGXFSZ kills the write partway.
  const int signal = testing::RunKilledByFileSizeLimit(before.size() + 1, [&] {
    list.SaveFile(GamePath(folder, "SaveXXX.dat"));
  });
  ASSERT_EQ(signal, SIGXFSZ);
  EXPECT_EQ(folder.Read("SaveXXX.dat"), before);
  CReadList loaded;
  ASSERT_TRUE(loaded.LoadFile(GamePath(folder, "SaveXXX.dat")));
  EXPECT_EQ(loaded.Count(), 1);
  EXPECT_TRUE(loaded.IsRead("scr\\open.scr", 0, false));
}

TEST(CReadListTest, NamesAreCutTo255BytesInTheFile) {
  const std::string overlong(300, 'n');
  const std::string longest(255, 'n');
  CReadList list;
  // The full 300-byte name is accepted in memory; only the file cuts it.
  ASSERT_TRUE(list.ResetScript(overlong));
  ASSERT_TRUE(list.Register(overlong, 0, 4));
  EXPECT_FALSE(list.IsRead(overlong, 0, true));
  EXPECT_EQ(SavedBytes(list), Record(longest, "\1"));

  TempFolder folder;
  folder.Write("SaveXXX.dat", Record(overlong, "\1"));
  ASSERT_TRUE(list.LoadFile(GamePath(folder, "SaveXXX.dat")));
  // After loading, the entry is named by the 255 kept bytes, so the full name no longer finds it.
  EXPECT_EQ(list.RegisteredCount(overlong), -1);
  EXPECT_EQ(list.RegisteredCount(longest), 1);
  EXPECT_TRUE(list.IsMarked(longest, 0));
}

TEST(CReadListTest, OnlyFlagOneCountsAsRead) {
  TempFolder folder;
  // Flag bytes 2, 1 and 0 for numbers 0, 1 and 2.
  folder.Write("SaveXXX.dat", Record("a", "\2\1\0"s));
  CReadList list;
  ASSERT_TRUE(list.LoadFile(GamePath(folder, "SaveXXX.dat")));
  EXPECT_FALSE(list.IsRead("a", 0, false));
  EXPECT_TRUE(list.IsRead("a", 1, false));
  EXPECT_FALSE(list.IsRead("a", 2, false));
  // Marking overwrites the 2 with a read flag.
  EXPECT_FALSE(list.IsRead("a", 0, true));
  EXPECT_TRUE(list.IsRead("a", 0, false));
}

// Registers a script's numbers as the loader does: number n at position 10 n + 5 with keys[n].
void RegisterWithKeys(CReadList& list, const std::vector<std::uint64_t>& keys) {
  ASSERT_TRUE(list.ResetScript(kScript));
  for (std::size_t n = 0; n < keys.size(); ++n) {
    ASSERT_TRUE(list.Register(kScript, static_cast<int>(n), static_cast<int>(10 * n + 5), keys[n]));
  }
  list.FinishRegistration(kScript);
}

std::vector<bool> Marks(const CReadList& list, std::size_t count) {
  std::vector<bool> marks;
  for (std::size_t n = 0; n < count; ++n) marks.push_back(list.IsMarked(kScript, static_cast<int>(n)));
  return marks;
}

// Lines A B C D, of which B and D were read; the patch inserts X before B and edits D into E.
TEST(CReadListTest, MarksKeptByKeyFollowTheirLinesThroughAPatch) {
  TempFolder folder;
  const std::string file = GamePath(folder, "SaveXXX.dat");
  {
    CReadList list;
    RegisterWithKeys(list, {0xA, 0xB, 0xC, 0xD});
    EXPECT_FALSE(list.IsRead(kScript, 1, true));
    EXPECT_FALSE(list.IsRead(kScript, 3, true));
    ASSERT_TRUE(list.SaveFile(file));
  }
  const std::string bytes = folder.Read("SaveXXX.dat");
  // sizeof(kScript) + 5 covers the 12-byte name, its zero, four flags and the 0xFF, 18 bytes in
  // all, so the key data comes after this record.
  EXPECT_EQ(bytes.substr(0, sizeof(kScript) + 5), Record(kScript, "\0\1\0\1"s))
      << "readers of the flags alone still find them first";
  CReadList list;
  ASSERT_TRUE(list.LoadFile(file));
  // X takes key 0x1 and E takes key 0xE. B, now number 2, keeps its mark, while E, the edited D,
  // is unmarked.
  RegisterWithKeys(list, {0xA, 0x1, 0xB, 0xC, 0xE});
  EXPECT_EQ(Marks(list, 5), (std::vector<bool>{false, false, true, false, false}));
  // A line read again keeps its key with the others, the edited line's old key among them.
  EXPECT_FALSE(list.IsRead(kScript, 4, true));
  ASSERT_TRUE(list.SaveFile(file));
  CReadList again;
  ASSERT_TRUE(again.LoadFile(file));
  RegisterWithKeys(again, {0xA, 0xB, 0xC, 0xD, 0xE});
  // Back on the old keys, B and D read as marked again, and E keeps the mark it got before.
  EXPECT_EQ(Marks(again, 5), (std::vector<bool>{false, true, false, true, true}));
}

TEST(CReadListTest, AListWrittenBeforeKeysGivesItsMarksToTheKeysOfItsNumbers) {
  TempFolder folder;
  folder.Write("SaveXXX.dat", Record(kScript, "\1\0\1"s));
  CReadList list;
  ASSERT_TRUE(list.LoadFile(GamePath(folder, "SaveXXX.dat")));
  // With no keys in the file, marks go by number: the marks on numbers 0 and 2 pass to keys 0xA
  // and 0xC.
  RegisterWithKeys(list, {0xA, 0xB, 0xC});
  EXPECT_EQ(Marks(list, 3), (std::vector<bool>{true, false, true}));
  // From then on the marks go by key: a line inserted first moves nothing.
  RegisterWithKeys(list, {0x1, 0xA, 0xB, 0xC});
  EXPECT_EQ(Marks(list, 4), (std::vector<bool>{false, true, false, true}));
}

TEST(CReadListTest, ACutOrForeignKeySectionKeepsWhatWasWhole) {
  // Two unmarked flags for kScript, then a zero byte that ends the records. Any marks must come
  // from the key section after it, which holds a 4-byte count and 8-byte keys, low byte first.
  const std::string flags = Record(kScript, "\0\0"s) + Record("scr\\b.scr", "") + "\0"s;
  auto key = [](std::uint8_t low) { return std::string(1, static_cast<char>(low)) + std::string(7, '\0'); };
  const struct {
    const char* name;
    std::string bytes;
    std::vector<bool> marks;
  } cases[] = {
      {"whole", flags + "HRK1" + kScript + "\0"s + "\2\0\0\0"s + key(0xA) + key(0xB), {true, true}},
      {"cut inside a key", flags + "HRK1" + kScript + "\0"s + "\2\0\0\0"s + key(0xA) + "\x0B", {true, false}},
      {"count past the end", flags + "HRK1" + kScript + "\0"s + "\xFF\xFF\xFF\xFF"s + key(0xB), {false, true}},
      {"another mark", flags + "HRK9" + kScript + "\0"s + "\2\0\0\0"s + key(0xA) + key(0xB), {false, false}},
      {"script not listed", flags + "HRK1" + "scr\\c.scr\0"s + "\1\0\0\0"s + key(0xA), {false, false}},
  };
  // Whole keys before a cut, or before the end when the count runs past it, still mark their
  // lines. A section with another tag, or one for an unlisted script, marks nothing and adds no
  // entry.
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    TempFolder folder;
    folder.Write("SaveXXX.dat", test.bytes);
    CReadList list;
    ASSERT_TRUE(list.LoadFile(GamePath(folder, "SaveXXX.dat")));
    EXPECT_EQ(list.Count(), 2);
    RegisterWithKeys(list, {0xA, 0xB});
    EXPECT_EQ(Marks(list, 2), test.marks);
  }
}

}  // namespace
}  // namespace halcyra

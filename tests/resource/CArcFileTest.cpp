/*
 * Tests CArcFile, which opens an archive of named members, scrambled or plain and in an indexed or
 * a chained layout, plus an optional patch archive whose members win over the base. Find selects a
 * member by file name, ignoring case and any folder before the last backslash; GetSize and Read
 * then serve the selected member, and Select picks a base entry by index. Archives are built with
 * the ArchiveBytes helpers in a TempFolder, and the tests cover lookup, patching, failed opens,
 * entries outside the file, name length, chained padding and random input.
 */
#include "resource/CArcFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "resource/ScrambleKey.h"
#include "tests/support/ArchiveBytes.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

using testing::TempFolder;

using testing::ChainedArchive;
using testing::Field;
using testing::IndexedEntry;
using testing::IndexedArchive;
using testing::Le32;
using testing::Member;
using testing::XorWithKey;

// Sizes the string to the selected member, then shrinks it to what Read returned, so a short read
// shows as a shorter string.
std::string ReadSelected(CArcFile& archive) {
  std::string bytes(archive.GetSize(), '\0');
  bytes.resize(archive.Read(bytes.data(), bytes.size()));
  return bytes;
}

class CArcFileTest : public ::testing::Test {
 protected:
  // Writes the bytes into the temporary folder and returns the full path for Open.
  std::string Make(std::string_view name, const std::string& bytes) {
    folder_.Write(name, bytes);
    return folder_.File(name);
  }

  TempFolder folder_;
  // One archive object serves every step of a test, so reopening it must drop the state of the
  // earlier archive.
  CArcFile archive_;
};

TEST_F(CArcFileTest, FindsMembersByFileNameIgnoringFolderAndCase) {
  ASSERT_TRUE(archive_.Open(Make("scr.dat", IndexedArchive({{"title.scr", "TITLE"},
                                                             {"open.scr", "OPEN!"}})),
                            false, false));
  // Case and any folder before the last backslash are ignored, so all four requests reach
  // open.scr.
  for (const char* request : {"scr\\Open.SCR", "open.scr", "c:\\x\\OPEN.scr", "OPEN.SCR"}) {
    ASSERT_TRUE(archive_.Find(request)) << request;
    EXPECT_EQ(archive_.GetSize(), 5u) << request;
    EXPECT_EQ(ReadSelected(archive_), "OPEN!") << request;
  }
  // A forward slash is no separator, so "scr/open.scr" is looked up whole and missed; partial
  // names, the empty name and a folder alone fail too.
  for (const char* request : {"scr/open.scr", "open.sc", "pen.scr", "", "scr\\"}) {
    EXPECT_FALSE(archive_.Find(request)) << request;
  }
}

TEST_F(CArcFileTest, ReadsAScrambledDirectory) {
  const std::string bytes = IndexedArchive({{"a.bmp", "first"}, {"b.bmp", "second"}}, true);
  // The count stays plain, and the names are not readable as stored.
  ASSERT_EQ(bytes.substr(0, 4), Le32(2));
  ASSERT_EQ(bytes.find("a.bmp"), std::string::npos);
  const std::string path = Make("cg.dat", bytes);

  // The second argument tells Open the directory is scrambled; read that way, the names come back
  // plain.
  ASSERT_TRUE(archive_.Open(path, true, false));
  EXPECT_STREQ(archive_.GetName(0), "a.bmp");
  ASSERT_TRUE(archive_.Find("cg\\B.BMP"));
  EXPECT_EQ(ReadSelected(archive_), "second");

  // Opened without scrambling, whether or not the garbled directory is accepted, the names are
  // lost.
  archive_.Open(path, false, false);
  EXPECT_FALSE(archive_.Find("b.bmp"));
}

TEST_F(CArcFileTest, PatchMemberWinsAndOnlyTheBaseIsEnumerated) {
  ASSERT_TRUE(archive_.Open(Make("cg.dat", IndexedArchive({{"a.bmp", "base-a"},
                                                           {"b.bmp", "base-b"}}, true)),
                            true, false));
  ASSERT_TRUE(archive_.OpenPatch(Make("cg2.dat", IndexedArchive({{"c.bmp", "patch-c"},
                                                                 {"A.bmp", "patched-a"}}, true)),
                                 true));

  // The patch's "A.bmp" matches "a.bmp" ignoring case and replaces the base member; b.bmp still
  // comes from the base, and c.bmp, held only by the patch, is found as well.
  ASSERT_TRUE(archive_.Find("cg\\a.bmp"));
  EXPECT_EQ(archive_.GetSize(), 9u);
  EXPECT_EQ(ReadSelected(archive_), "patched-a");
  ASSERT_TRUE(archive_.Find("b.bmp"));
  EXPECT_EQ(ReadSelected(archive_), "base-b");
  ASSERT_TRUE(archive_.Find("c.bmp"));
  EXPECT_EQ(ReadSelected(archive_), "patch-c");

  // GetCount and GetName cover only the base archive's two entries; any index outside 0 to 1 gives
  // null.
  EXPECT_EQ(archive_.GetCount(), 2);
  EXPECT_STREQ(archive_.GetName(0), "a.bmp");
  EXPECT_STREQ(archive_.GetName(1), "b.bmp");
  EXPECT_EQ(archive_.GetName(2), nullptr);
  EXPECT_EQ(archive_.GetName(-1), nullptr);
}

TEST_F(CArcFileTest, PatchWithoutBaseFindsNothingAndBrokenPatchChangesNothing) {
  const std::string patch = Make("arc2.scr", IndexedArchive({{"open.scr", "patch"}}));
  // The base is missing, yet OpenPatch succeeds; without a base, Find fails even for a name the
  // patch holds.
  EXPECT_FALSE(archive_.Open(folder_.File("scr.dat"), false, false));
  EXPECT_TRUE(archive_.OpenPatch(patch, false));
  EXPECT_FALSE(archive_.Find("open.scr"));
  EXPECT_EQ(archive_.GetSize(), 0u);

  ASSERT_TRUE(archive_.Open(Make("scr.dat", IndexedArchive({{"open.scr", "base"}})), false, false));
  // A patch that cannot be opened returns false and leaves the base usable.
  EXPECT_FALSE(archive_.OpenPatch(folder_.File("missing.dat"), false));
  ASSERT_TRUE(archive_.Find("open.scr"));
  EXPECT_EQ(ReadSelected(archive_), "base");
}

TEST_F(CArcFileTest, AfterAFailedFindNothingIsSelected) {
  ASSERT_TRUE(archive_.Open(Make("a.dat", IndexedArchive({{"x.wav", "data"}})), false, false));
  ASSERT_TRUE(archive_.Find("x.wav"));
  // A miss clears the earlier selection, so size and reads give zero.
  EXPECT_FALSE(archive_.Find("y.wav"));
  char buffer[8];
  EXPECT_EQ(archive_.GetSize(), 0u);
  EXPECT_EQ(archive_.Read(buffer, sizeof buffer), 0u);
}

TEST_F(CArcFileTest, ReadStopsAtTheMemberEnd) {
  ASSERT_TRUE(archive_.Open(Make("a.dat", IndexedArchive({{"x", "1234"}, {"y", "5678"}})), false,
                            false));
  ASSERT_TRUE(archive_.Find("x"));
  char buffer[16] = {};
  // Reads continue where the last one stopped and never cross into the next member: 3 bytes, then
  // the one left of four, then nothing.
  EXPECT_EQ(archive_.Read(buffer, 3), 3u);
  EXPECT_EQ(archive_.Read(buffer + 3, 10), 1u);
  EXPECT_EQ(archive_.Read(buffer, 10), 0u);
  EXPECT_EQ(std::string(buffer, 4), "1234");
}

TEST_F(CArcFileTest, SelectUsesThisArchiveOnly) {
  ASSERT_TRUE(archive_.Open(Make("a.dat", IndexedArchive({{"x", "base-x"}, {"y", "base-y"}})),
                            false, false));
  ASSERT_TRUE(archive_.OpenPatch(Make("b.dat", IndexedArchive({{"x", "patch"}})), false));
  // Select indexes the base directory only, so index 0 gives base-x although the patch holds its
  // own x; an index out of range fails and clears the selection.
  ASSERT_TRUE(archive_.Select(0));
  EXPECT_EQ(ReadSelected(archive_), "base-x");
  ASSERT_TRUE(archive_.Select(1));
  EXPECT_EQ(ReadSelected(archive_), "base-y");
  EXPECT_FALSE(archive_.Select(2));
  EXPECT_FALSE(archive_.Select(-1));
  EXPECT_EQ(archive_.GetSize(), 0u);
}

TEST_F(CArcFileTest, IndexedArchiveOfNoEntriesOpensAndFindsNothing) {
  // A count of zero plus the rest of the 16-byte header is a valid empty archive.
  ASSERT_TRUE(archive_.Open(Make("empty.dat", Le32(0) + std::string(12, '\0')), true, false));
  EXPECT_EQ(archive_.GetCount(), 0);
  EXPECT_FALSE(archive_.Find("anything"));
}

TEST_F(CArcFileTest, RefusesArchivesItCannotRead) {
  const std::string oneEntry = IndexedArchive({{"a", "x"}});
  // The header is 16 bytes and each directory entry 32, so "truncated directory" keeps one byte
  // too few for a single entry. Counts needing more entries than the file holds, up to 0xFFFFFFFF,
  // are refused, and a failed Open leaves no entries.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"short header", std::string(15, '\0')},
      {"count beyond file", Le32(2) + oneEntry.substr(4)},
      {"huge count", Le32(0xFFFFFFFF) + oneEntry.substr(4)},
      {"truncated directory", oneEntry.substr(0, 16 + 31)},
  };
  for (const auto& [label, bytes] : cases) {
    EXPECT_FALSE(archive_.Open(Make("bad.dat", bytes), false, false)) << label;
    EXPECT_EQ(archive_.GetCount(), 0) << label;
    EXPECT_FALSE(archive_.Find("a")) << label;
  }
  EXPECT_FALSE(archive_.Open(folder_.File("missing.dat"), false, false));
}

TEST_F(CArcFileTest, EntriesOutsideTheFileCannotBeSelected) {
  // Data region: "good" at 112 (16 + 3 * 32), then nothing more.
  const std::string bytes = Le32(3) + std::string(12, '\0') + IndexedEntry(112, 4, "good") +
                            IndexedEntry(112, 5, "long") + IndexedEntry(0xFFFFFFF0u, 0x20, "wrap") +
                            "GOOD";
  // Entries are listed even when their data lies outside the file: "long" ends one byte past the
  // end, and "wrap" ends at 0xFFFFFFF0 + 0x20, which overflows 32 bits; Find and Select refuse
  // both.
  ASSERT_TRUE(archive_.Open(Make("a.dat", bytes), false, false));
  EXPECT_EQ(archive_.GetCount(), 3);
  EXPECT_STREQ(archive_.GetName(1), "long");
  ASSERT_TRUE(archive_.Find("good"));
  EXPECT_EQ(ReadSelected(archive_), "GOOD");
  for (const char* name : {"long", "wrap"}) {
    EXPECT_FALSE(archive_.Find(name)) << name;
    EXPECT_EQ(archive_.GetSize(), 0u) << name;
  }
  EXPECT_FALSE(archive_.Select(1));

  // A patch entry that runs past its file lets the base member through.
  CArcFile base;
  ASSERT_TRUE(base.Open(Make("base.dat", IndexedArchive({{"long", "from base"}})), false, false));
  // The same file opened as a patch: its "long" entry cannot be used, so Find falls back to the
  // base member.
  ASSERT_TRUE(base.OpenPatch(folder_.File("a.dat"), false));
  ASSERT_TRUE(base.Find("long"));
  EXPECT_EQ(ReadSelected(base), "from base");
}

TEST_F(CArcFileTest, NamesWithoutTerminatorAreCutAt23Bytes) {
  // Offset 48 is right after the 16-byte header and the one 32-byte entry, where the single '!'
  // sits; the 24-letter name fills its field with no terminator.
  const std::string bytes = Le32(1) + std::string(12, '\0') +
                            IndexedEntry(48, 1, "abcdefghijklmnopqrstuvwx") + "!";
  ASSERT_TRUE(archive_.Open(Make("a.dat", bytes), false, false));
  EXPECT_STREQ(archive_.GetName(0), "abcdefghijklmnopqrstuvw");
  // Lookup uses the cut name, still ignoring case, so the full 24-letter name no longer matches.
  EXPECT_TRUE(archive_.Find("ABCDEFGHIJKLMNOPQRSTUVW"));
  EXPECT_FALSE(archive_.Find("abcdefghijklmnopqrstuvwx"));
}

TEST_F(CArcFileTest, ShiftJisTrailBackslashIsNotAFolderSeparator) {
  // "表.bmp": the second byte of 表 is 0x5C.
  const std::string name = "\x95\x5C.bmp";
  ASSERT_TRUE(archive_.Open(Make("cg.dat", IndexedArchive({{name, "pic"}})), false, false));
  // The folder is stripped at the real backslash only; the 0x5C inside the two-byte character
  // stays part of the name.
  ASSERT_TRUE(archive_.Find("cg\\" + name));
  EXPECT_EQ(ReadSelected(archive_), "pic");
}

TEST_F(CArcFileTest, ChainedLayoutPadsEachMemberTo16Bytes) {
  for (const bool scrambled : {false, true}) {
    const std::string bytes =
        ChainedArchive({{"one.txt", "Z"}, {"two.txt", "hello"}, {"three.txt", ""}}, scrambled);
    // The third argument selects the chained layout: a 4096-byte block, then each member behind a
    // 32-byte header with its data padded to 16. So the first data starts at 4096 + 32 = 4128, the
    // second at 4128 + 16 + 32 = 4176, and the third, after "hello" is padded to 16, at 4176 + 16
    // + 32 = 4224.
    ASSERT_TRUE(archive_.Open(Make("c.dat", bytes), scrambled, true)) << scrambled;
    ASSERT_EQ(archive_.GetCount(), 3);
    EXPECT_EQ(archive_.GetOffset(0), 4128u);
    EXPECT_EQ(archive_.GetOffset(1), 4128u + 48);
    EXPECT_EQ(archive_.GetOffset(2), 4176u + 48);
    ASSERT_TRUE(archive_.Find("ONE.txt"));
    EXPECT_EQ(ReadSelected(archive_), "Z");
    ASSERT_TRUE(archive_.Find("x\\two.TXT"));
    EXPECT_EQ(ReadSelected(archive_), "hello");
    // An empty member is still listed and found, with size zero.
    ASSERT_TRUE(archive_.Find("three.txt"));
    EXPECT_EQ(archive_.GetSize(), 0u);
  }
}

TEST_F(CArcFileTest, ChainedPatchUsesTheBaseLayout) {
  ASSERT_TRUE(archive_.Open(Make("c.dat", ChainedArchive({{"a", "base"}})), false, true));
  // OpenPatch takes no layout argument; the patch is read in the chained layout the base was
  // opened with.
  ASSERT_TRUE(archive_.OpenPatch(Make("c2.dat", ChainedArchive({{"a", "patch"}})), false));
  ASSERT_TRUE(archive_.Find("a"));
  EXPECT_EQ(ReadSelected(archive_), "patch");
}

TEST_F(CArcFileTest, ChainedArchiveWithoutACompleteHeaderFails) {
  // A chained archive needs the 4096-byte block and a whole 32-byte entry header; empty,
  // block-only and one byte short all fail and leave no entries.
  for (const std::size_t size : {0, 4096, 4096 + 31}) {
    EXPECT_FALSE(archive_.Open(Make("c.dat", std::string(size, '\0')), false, true)) << size;
    EXPECT_EQ(archive_.GetCount(), 0);
  }
}

TEST_F(CArcFileTest, ChainedDirectoryEndsBeforeAMemberThatRunsPastTheFile) {
  // The second entry's header is a size of 100 and a 28-byte name field, but only 10 bytes follow,
  // so the directory stops before it and lists only "a".
  const std::string bytes = ChainedArchive({{"a", "0123456789abcdef"}}) + Le32(100) +
                            Field("cut", 28) + std::string(10, 'x');
  ASSERT_TRUE(archive_.Open(Make("c.dat", bytes), false, true));
  EXPECT_EQ(archive_.GetCount(), 1);
  EXPECT_FALSE(archive_.Find("cut"));
}

TEST_F(CArcFileTest, ChainedDirectoryHoldsAtMost2000Entries) {
  std::vector<Member> members;
  // 2001 empty members are written; the directory keeps m0 to m1999 and drops the rest.
  for (int i = 0; i < 2001; ++i) members.push_back({"m" + std::to_string(i), ""});
  ASSERT_TRUE(archive_.Open(Make("c.dat", ChainedArchive(members)), false, true));
  EXPECT_EQ(archive_.GetCount(), 2000);
  EXPECT_TRUE(archive_.Find("m1999"));
  EXPECT_FALSE(archive_.Find("m2000"));
}

TEST_F(CArcFileTest, ArbitraryBytesNeverLeadToReadsBeyondAMember) {
  std::mt19937 random(1234);
  for (int round = 0; round < 200; ++round) {
    // Lengths run from 16 to 5015 bytes, and the fixed seed makes every run test the same
    // archives.
    std::string bytes(16 + random() % 5000, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    // Small counts, so that the directory is usually accepted and its garbage entries tried.
    bytes.replace(0, 4, Le32(random() % 8));
    const std::string path = Make("r.dat", bytes);
    for (const bool chained : {false, true}) {
      // Even rounds open as scrambled, odd rounds as plain, each in both layouts; archives that
      // fail to open are skipped.
      if (!archive_.Open(path, round % 2 == 0, chained)) continue;
      for (int i = 0; i < archive_.GetCount(); ++i) {
        if (!archive_.Select(i)) continue;
        // The end is summed in 64 bits, so offset plus size cannot wrap before the comparison;
        // every selectable member must lie inside the file and read back at its full entry size.
        const std::uint64_t end = std::uint64_t{archive_.GetOffset(i)} + archive_.GetSize();
        EXPECT_LE(end, bytes.size());
        EXPECT_EQ(ReadSelected(archive_).size(), archive_.GetEntrySize(i));
      }
    }
  }
}

}  // namespace
}  // namespace halcyra

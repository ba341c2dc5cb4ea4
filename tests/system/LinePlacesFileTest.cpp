/*
 * Checks that LinePlacesFile writes a fixed array of log-line places together with a save's
 * checksum, and reads it back only when the file is whole and is given the same checksum. Any
 * other file, including a missing one, makes Read return false and leaves the array cleared.
 */
#include "system/LinePlacesFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

constexpr std::uint32_t kChecksum = 0x12345678;

// Fills every 7th entry with the mark, a distinct position and a distinct hash, and leaves the
// rest zero. A round trip that loses or shifts an entry therefore compares unequal.
LogLines SomeLines() {
  LogLines lines{};
  for (std::size_t i = 0; i < lines.size(); i += 7) {
    std::memcpy(lines[i].mark, LineIdentity::kMark, sizeof lines[i].mark);
    lines[i].position = static_cast<std::int32_t>(i * 3 + 1);
    lines[i].lineHash = static_cast<std::uint32_t>(i + 100);
  }
  return lines;
}

// Compares the two arrays byte for byte, as whole objects.
bool SameLines(const LogLines& a, const LogLines& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A places file is used only whole and only with the save it was written for; anything else
// reads as no file, and the save resumes by its positions.
TEST(LinePlacesFileTest, OnlyAWholeFileOfTheSameSaveIsRead) {
  // Each case damages the written bytes, or passes a different checksum, and says whether Read
  // must still accept the file.
  const struct {
    const char* name;
    std::function<void(std::string&)> damage;
    std::uint32_t checksum;
    bool read;
  } cases[] = {
      {"whole", [](std::string&) {}, kChecksum, true},
      {"of another save", [](std::string&) {}, kChecksum + 1, false},
      {"cut short", [](std::string& bytes) { bytes.pop_back(); }, kChecksum, false},
      {"longer", [](std::string& bytes) { bytes.push_back('\0'); }, kChecksum, false},
      {"a byte changed", [](std::string& bytes) { bytes[100] ^= 0x40; }, kChecksum, false},
      {"another mark", [](std::string& bytes) { bytes[3] = '9'; }, kChecksum, false},
      {"empty", [](std::string& bytes) { bytes.clear(); }, kChecksum, false},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    testing::TempFolder folder;
    const std::string file = folder.File("Save001l.dat");
    ASSERT_TRUE(LinePlacesFile::Write(file, SomeLines(), kChecksum));
    std::string bytes = folder.Read("Save001l.dat");
    test.damage(bytes);
    folder.Write("Save001l.dat", bytes);
    // The target starts filled, with entry 1 changed. A successful read must overwrite it
    // completely, and a refused read must clear it to zeros instead of leaving it as it was.
    LogLines read = SomeLines();
    read[1].position = 99;
    EXPECT_EQ(LinePlacesFile::Read(file, test.checksum, read), test.read);
    EXPECT_TRUE(SameLines(read, test.read ? SomeLines() : LogLines{}));
  }
}

TEST(LinePlacesFileTest, AMissingFileReadsAsNoPlaces) {
  testing::TempFolder folder;
  LogLines read = SomeLines();
  // A file that was never written reads as false and still clears the target.
  EXPECT_FALSE(LinePlacesFile::Read(folder.File("Save002l.dat"), kChecksum, read));
  EXPECT_TRUE(SameLines(read, LogLines{}));
}

}  // namespace
}  // namespace halcyra

/*
 * Checks screenshot names and saving. A name carries the local date and time as
 * halcyra-YYYYMMDD-HHMMSS.png, and from the second file onward a -N counter is added before the
 * extension. Save makes the missing folders, picks the first free name instead of overwriting,
 * stores every pixel with full alpha and reports a folder it cannot make.
 */
#include "platform/window/ScreenshotFile.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "platform/codecs/PngFile.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

// tm_year counts from 1900 and tm_mon from 0. tm_isdst = -1 lets mktime decide daylight saving, so
// the fields read back as the same local time.
std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  return std::mktime(&local);
}

TEST(ScreenshotFileTest, NamesCarryTheLocalDateAndTime) {
  const std::time_t when = LocalTime(2026, 3, 4, 5, 6, 7);
  // Index 1 adds nothing; index 2 adds "-2".
  EXPECT_EQ(ScreenshotFile::NameFor(when, 1), "halcyra-20260304-050607.png");
  EXPECT_EQ(ScreenshotFile::NameFor(when, 2), "halcyra-20260304-050607-2.png");
}

TEST(ScreenshotFileTest, SavesIntoAFolderItMakesAndNeverOverwrites) {
  testing::TempFolder folder;
  // A 2 × 2 frame with pitch 2 and mixed alphas; after reading back, every alpha byte is 0xFF and
  // the colour bytes are unchanged.
  const std::vector<std::uint32_t> frame = {0x00112233u, 0x80445566u, 0xFF778899u, 0x12ABCDEFu};
  const std::time_t when = LocalTime(2026, 12, 13, 9, 30, 0);
  const std::string shots = folder.File("deep/Pictures");
  std::string first;
  std::string second;
  std::string error;
  ASSERT_TRUE(ScreenshotFile::Save(shots, frame.data(), 2, 2, 2, when, first, error)) << error;
  // The same folder and time a second time gives the "-2" name, so the first file is kept.
  ASSERT_TRUE(ScreenshotFile::Save(shots, frame.data(), 2, 2, 2, when, second, error)) << error;
  EXPECT_EQ(first, shots + "/halcyra-20261213-093000.png");
  EXPECT_EQ(second, shots + "/halcyra-20261213-093000-2.png");

  PngImage image;
  ASSERT_TRUE(ReadPngFile(first, image, error)) << error;
  const std::vector<std::uint32_t> opaque = {0xFF112233u, 0xFF445566u, 0xFF778899u, 0xFFABCDEFu};
  EXPECT_EQ(image.pixels, opaque);
}

TEST(ScreenshotFileTest, AFolderThatCannotBeMadeIsReported) {
  testing::TempFolder folder;
  folder.Write("file", "x");
  const std::uint32_t pixel = 0;
  std::string path;
  std::string error;
  // The folder cannot be made because a plain file sits in the way, and the error says so. An
  // empty folder path also fails with a message.
  EXPECT_FALSE(ScreenshotFile::Save(folder.File("file/sub"), &pixel, 1, 1, 1, 0, path, error));
  EXPECT_NE(error.find("cannot be made"), std::string::npos) << error;
  EXPECT_FALSE(ScreenshotFile::Save("", &pixel, 1, 1, 1, 0, path, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace halcyra

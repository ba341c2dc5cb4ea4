/*
 * Drives the tool's arc command through RunTool, which leaves exit codes and the stdout.txt and
 * stderr.txt files in the temporary folder. Archives are packed from one shared input folder under
 * each layout flag, then listed and extracted, and compared with their inputs file by file. They
 * are also read back through CArcFile and LoadPicture as the engine would read them. Further cases
 * check scrambling of a single script, argument errors with their exit codes, and which pictures
 * pack refuses by leading bytes or by name.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "resource/CArcFile.h"
#include "resource/PictureMember.h"
#include "resource/ScrambleKey.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

using testing::RunTool;
using testing::TempFolder;
namespace fs = std::filesystem;

// Contents compressible enough that a real encoder shrinks them well.
std::string PictureLikeBytes(std::string_view signature, std::size_t size) {
  // Byte i is (i/4)%50, so four equal bytes in a row, with 7 added where i is a multiple of 997:
  // i=997 gives 49+7=56. Every byte stays under 57 and fits a char.
  std::string bytes(signature);
  for (std::size_t i = bytes.size(); i < size; ++i) {
    bytes += static_cast<char>((i / 4) % 50 + ((i % 997) == 0 ? 7 : 0));
  }
  return bytes;
}

// The input folder of every case: pictures, a Japanese name (表 ends in a 0x5C byte in
// Shift-JIS), an empty file and a plain one.
void WriteInputs(const TempFolder& folder) {
  // The three pictures carry 55000 bytes between them.
  folder.Write("in/Title.BMP", PictureLikeBytes("BM", 30000));
  folder.Write("in/layer.psd", PictureLikeBytes("8BPS", 20000));
  folder.Write("in/表紙.bmp", PictureLikeBytes("", 5000));
  folder.Write("in/tiny.bmp", "BM");
  folder.Write("in/empty.wav", "");
  folder.Write("in/open.scr", "\r\nmes Hello\r\n");
}

// Only the top level of each folder is read; equal counts together with every name of a being
// found in b mean b holds nothing extra.
void ExpectSameFiles(const TempFolder& folder, const std::string& a, const std::string& b) {
  std::vector<std::string> namesA;
  for (const auto& entry : fs::directory_iterator(folder.Path() / a)) {
    namesA.push_back(entry.path().filename().string());
  }
  std::size_t countB = 0;
  // Only the count of b is needed; its names are reached through a's.
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.Path() / b)) ++countB;
  EXPECT_EQ(namesA.size(), countB);
  for (const std::string& name : namesA) {
    ASSERT_TRUE(folder.Exists(b + "/" + name)) << name;
    EXPECT_EQ(folder.Read(a + "/" + name), folder.Read(b + "/" + name)) << name;
  }
}

TEST(ArcToolTest, PackListAndExtractRoundTripEveryLayout) {
  TempFolder folder;
  WriteInputs(folder);
  const std::vector<std::vector<std::string>> flagSets = {{}, {"--scramble"}, {"--chained"},
                                                          {"--chained", "--scramble"}};
  for (const std::vector<std::string>& flags : flagSets) {
    std::string label = "indexed";
    for (const std::string& flag : flags) label += " " + flag;
    // The same layout flags are passed to pack, list and extract alike.
    std::vector<std::string> pack = {"arc", "pack", folder.File("a.dat"), folder.File("in")};
    pack.insert(pack.end(), flags.begin(), flags.end());
    ASSERT_EQ(RunTool(folder, pack), 0) << label << folder.Read("stderr.txt");

    std::vector<std::string> list = {"arc", "list", folder.File("a.dat")};
    list.insert(list.end(), flags.begin(), flags.end());
    ASSERT_EQ(RunTool(folder, list), 0) << label << folder.Read("stderr.txt");
    const std::string listing = folder.Read("stdout.txt");
    // A tab follows each name in the listing, so the search matches only a whole entry name.
    EXPECT_NE(listing.find("表紙.bmp\t"), std::string::npos) << listing;
    EXPECT_NE(listing.find("empty.wav\t"), std::string::npos) << listing;

    // Each layout extracts into an empty folder, so a file left from the previous round cannot
    // hide one that went missing.
    fs::remove_all(folder.Path() / "out");
    std::vector<std::string> extract = {"arc", "extract", folder.File("a.dat"), folder.File("out")};
    extract.insert(extract.end(), flags.begin(), flags.end());
    ASSERT_EQ(RunTool(folder, extract), 0) << label << folder.Read("stderr.txt");
    ExpectSameFiles(folder, "in", "out");
  }
}

TEST(ArcToolTest, ScrambledPicturesReadBackThroughTheEngine) {
  TempFolder folder;
  WriteInputs(folder);
  const std::vector<std::string> pack = {"arc", "pack", folder.File("cg.dat"), folder.File("in"),
                                         "--scramble"};
  ASSERT_EQ(RunTool(folder, pack), 0) << folder.Read("stderr.txt");
  // 55000 bytes of pictures come out under 20000 bytes of archive.
  EXPECT_LT(fs::file_size(folder.Path() / "cg.dat"), 20000u);  // the pictures were compressed

  CArcFile pictures;
  ASSERT_TRUE(pictures.Open(folder.File("cg.dat"), true, false));
  // All six inputs are members, the empty file and the two-byte one included.
  EXPECT_EQ(pictures.GetCount(), 6);
  for (const char* name : {"Title.BMP", "layer.psd", "tiny.bmp"}) {
    std::vector<std::uint8_t> picture;
    ASSERT_TRUE(LoadPicture(std::string("cg\\") + name, pictures, picture)) << name;
    const std::string expected = folder.Read(std::string("in/") + name);
    EXPECT_EQ(std::string(picture.begin(), picture.end()), expected) << name;
  }
  // "表紙.bmp" in Shift-JIS, asked for under a folder.
  std::vector<std::uint8_t> picture;
  // Asked for with an upper-case extension and under the cg folder, yet still found.
  ASSERT_TRUE(LoadPicture("cg\\\x95\x5C\x8E\x86.BMP", pictures, picture));
  EXPECT_EQ(std::string(picture.begin(), picture.end()), folder.Read("in/表紙.bmp"));
  ASSERT_TRUE(pictures.Find("open.scr"));
  // "\r\nmes Hello\r\n" is 2+9+2 = 13 bytes, the same size as its input.
  EXPECT_EQ(pictures.GetSize(), 13u);  // other members are stored as they are
}

TEST(ArcToolTest, ScrambleScriptWritesTheMarkedForm) {
  TempFolder folder;
  folder.Write("plain.scr", "N\r\nmes Hi\r\n");
  ASSERT_EQ(RunTool(folder, {"arc", "scramble-script", folder.File("plain.scr"),
                             folder.File("x.scr")}),
            0)
      << folder.Read("stderr.txt");
  const std::string scrambled = folder.Read("x.scr");
  const std::string plain = "N\r\nmes Hi\r\n";
  ASSERT_EQ(scrambled.size(), plain.size());
  // The first byte becomes the mark 'X'; each later byte i is XORed with key byte (i-1) mod 7, so
  // the size stays the same.
  EXPECT_EQ(scrambled[0], 'X');
  for (std::size_t i = 1; i < plain.size(); ++i) {
    EXPECT_EQ(static_cast<std::uint8_t>(scrambled[i]),
              static_cast<std::uint8_t>(plain[i]) ^ kScrambleKey[(i - 1) % 7])
        << i;
  }
  // A script that already bears the mark is refused with exit code 1.
  EXPECT_EQ(RunTool(folder, {"arc", "scramble-script", folder.File("x.scr"), folder.File("y.scr")}),
            1);
}

TEST(ArcToolTest, BadArgumentsFailWithAMessage) {
  TempFolder folder;
  folder.Write("in/a.txt", "a");
  folder.Write("in/A.TXT", "b");
  folder.Write("long/abcdefghijklmnopqrstuvwxyz.txt", "c");
  folder.Write("ok/a.txt", "a");
  // No command, or one the tool does not know, is a usage error as for every program.
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{}, {"nonsense"}}) {
    // Exit code 2 with a usage line, where the failures below give 1.
    EXPECT_EQ(RunTool(folder, arguments), 2) << (arguments.empty() ? "" : arguments[0]);
    EXPECT_NE(folder.Read("stderr.txt").find("usage: "), std::string::npos);
  }
  // Every case fails with exit code 1 and some message on stderr.
  const std::vector<std::vector<std::string>> cases = {
      {"arc"},
      {"arc", "frobnicate"},
      {"arc", "pack", folder.File("o.dat")},
      {"arc", "pack", folder.File("o.dat"), folder.File("missing")},
      {"arc", "pack", folder.File("o.dat"), folder.File("in")},    // duplicate ignoring case
      {"arc", "pack", folder.File("o.dat"), folder.File("long")},  // name over 23 bytes
      {"arc", "pack", folder.File("o.dat"), folder.File("ok"), "--bogus"},
      {"arc", "pack", folder.File("o.dat"), folder.File("ok"), "--raw"},
      {"arc", "list", folder.File("missing.dat")},
      {"arc", "list", folder.File("ok/a.txt")},
      {"arc", "extract", folder.File("missing.dat")},
      {"arc", "scramble-script", folder.File("missing.scr"), folder.File("x.scr")},
  };
  for (const std::vector<std::string>& arguments : cases) {
    std::string label;
    for (const std::string& argument : arguments) label += argument + " ";
    EXPECT_EQ(RunTool(folder, arguments), 1) << label;
    EXPECT_FALSE(folder.Read("stderr.txt").empty()) << label;
  }
  // No failing pack, not even one given the valid ok folder, leaves an output archive behind.
  EXPECT_FALSE(folder.Exists("o.dat"));
  EXPECT_EQ(RunTool(folder, {"--help"}), 0);
  EXPECT_NE(folder.Read("stdout.txt").find("arc"), std::string::npos);
  EXPECT_EQ(RunTool(folder, {"arc", "--help"}), 0);
  EXPECT_NE(folder.Read("stdout.txt").find("scramble-script"), std::string::npos);
}

// One refused input: its file name, its bytes and the format the message must name.
struct ForeignCase {
  const char* file;
  std::string bytes;
  const char* format;
};

// Pictures the engine cannot read are refused by their leading bytes whatever their name, or by
// their name when the bytes say nothing; the archive is then not written at all.
TEST(ArcToolTest, PackRefusesPicturesTheEngineCannotRead) {
  using namespace std::string_literals;
  // disguised.bmp and face.dat are refused by their bytes despite their names; scan.TIF and
  // empty.jpeg are refused by name alone, since their bytes match no signature.
  const std::vector<ForeignCase> cases = {
      {"photo.png", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s, "PNG"},
      {"disguised.bmp", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s, "PNG"},
      {"shot.jpg", "\xFF\xD8\xFF\xE0\0\x10JFIF"s, "JPEG"},
      {"anim.gif", "GIF89a\x01\0\x01\0"s, "GIF"},
      {"face.dat", "RIFF\x10\0\0\0WEBPVP8 "s, "WebP"},
      {"scan.TIF", "not really"s, "TIFF"},
      {"empty.jpeg", ""s, "JPEG"},
  };
  for (const ForeignCase& foreign : cases) {
    TempFolder folder;
    WriteInputs(folder);
    // This earlier archive must come through the failed pack byte for byte.
    folder.Write("cg.dat", "earlier archive");
    folder.Write(std::string("in/") + foreign.file, foreign.bytes);
    EXPECT_EQ(RunTool(folder, {"arc", "pack", folder.File("cg.dat"), folder.File("in")}), 1)
        << foreign.file;
    const std::string message = folder.Read("stderr.txt");
    EXPECT_NE(message.find(foreign.file), std::string::npos) << message;
    // The message names the file, its format, BMP and the picture tool.
    EXPECT_NE(message.find(std::string(foreign.format) + " picture"), std::string::npos) << message;
    EXPECT_NE(message.find("BMP"), std::string::npos) << message;
    EXPECT_NE(message.find("halcyra-tool picture"), std::string::npos) << message;
    EXPECT_EQ(folder.Read("cg.dat"), "earlier archive") << foreign.file;
  }
}

// Sounds, scripts and data that merely share a container or a letter with a picture still pack.
TEST(ArcToolTest, PackKeepsFilesThatOnlyLookLikeForeignPictures) {
  TempFolder folder;
  // RIFF with WAVE, not WEBP, after the length.
  folder.Write("in/tone.wav", "RIFF\x04\0\0\0WAVEfmt ");
  // Begins with plain "PNG", without the 0x89 byte of the real signature.
  folder.Write("in/png.txt", "PNG notes");
  folder.Write("in/a.pngx", "x");
  ASSERT_EQ(RunTool(folder, {"arc", "pack", folder.File("o.dat"), folder.File("in")}), 0)
      << folder.Read("stderr.txt");
  CArcFile archive;
  ASSERT_TRUE(archive.Open(folder.File("o.dat"), false, false));
  // All three files were packed.
  EXPECT_EQ(archive.GetCount(), 3);
}

}  // namespace
}  // namespace halcyra

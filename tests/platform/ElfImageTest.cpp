/*
 * Checks IsWholeElfOfThisComputer against real build outputs. The game program and the midi module
 * must pass as their own kind, and every cut-off prefix of either must fail. A library must not
 * pass as a program, and a shell script passes as neither. Built reads each file with
 * ReadWholeFile, and BytesOf views those bytes for the check.
 */
#include "platform/ElfImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/files/FileSystem.h"

namespace halcyra {
namespace {

// The span borrows the string's buffer, so the string must outlive it; a substr temporary passed
// in lives until the end of the full expression, which covers the check.
std::span<const std::uint8_t> BytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A failed read is only a non-fatal failure and returns what was read, possibly nothing; the
// ASSERTs that follow then stop the test.
std::string Built(const std::filesystem::path& path) {
  std::string bytes;
  EXPECT_TRUE(ReadWholeFile(path.string(), bytes)) << path;
  return bytes;
}

// The programs and modules of this build pass whole, and fail cut at any length, as a module
// cut by a full disk or a broken download would be.
TEST(ElfImageTest, BuiltFilesPassWholeAndFailCutShort) {
  const std::string game = Built(HALCYRA_GAME_PATH);
  const std::string module =
      Built(std::filesystem::path(HALCYRA_TOOL_PATH).parent_path() / "lib" / "libhalcyra-midi.so");
  ASSERT_TRUE(IsWholeElfOfThisComputer(BytesOf(game), ElfKind::kProgram));
  ASSERT_TRUE(IsWholeElfOfThisComputer(BytesOf(module), ElfKind::kLibrary));
  for (const std::string* file : {&game, &module}) {
    const ElfKind kind = file == &game ? ElfKind::kProgram : ElfKind::kLibrary;
    // Prefixes run from empty through header-sized and page-sized cuts to half the file and all
    // but its last byte; for a 20000-byte file the last two are 10000 and 19999 bytes.
    for (const std::size_t kept : {std::size_t{0}, std::size_t{16}, std::size_t{64},
                                   std::size_t{1024}, std::size_t{4096}, std::size_t{16384},
                                   file->size() / 2, file->size() - 1}) {
      EXPECT_FALSE(IsWholeElfOfThisComputer(BytesOf(file->substr(0, kept)), kind)) << kept;
    }
  }
}

TEST(ElfImageTest, ALibraryIsNoProgramAndTextIsNeither) {
  const std::string module =
      Built(std::filesystem::path(HALCYRA_TOOL_PATH).parent_path() / "lib" / "libhalcyra-midi.so");
  EXPECT_FALSE(IsWholeElfOfThisComputer(BytesOf(module), ElfKind::kProgram));
  const std::string text = "#!/bin/sh\n" + std::string(4096, '#');
  EXPECT_FALSE(IsWholeElfOfThisComputer(BytesOf(text), ElfKind::kProgram));
  EXPECT_FALSE(IsWholeElfOfThisComputer(BytesOf(text), ElfKind::kLibrary));
}

}  // namespace
}  // namespace halcyra

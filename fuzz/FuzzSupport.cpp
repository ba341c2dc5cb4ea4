/*
 * Gives each fuzz process one temporary working folder, removed at exit, into which targets write
 * their input as files by relative path. It also provides a rasterizer that hands out one fixed
 * glyph and a check that aborts on a broken promise. Failing to make the folder or to write a file
 * aborts the process.
 */
#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace halcyra::fuzz {

namespace {

// Empty until EnterFuzzFolder succeeds; a non-empty path makes later calls return at once.
std::filesystem::path& FuzzFolder() {
  static std::filesystem::path folder;
  return folder;
}

void RemoveFuzzFolder() {
  std::error_code error;
  std::filesystem::remove_all(FuzzFolder(), error);
}

}  // namespace

void EnterFuzzFolder() {
  if (!FuzzFolder().empty()) return;
  std::error_code error;
  // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable string.
  std::string pattern = std::filesystem::temp_directory_path(error) / "halcyra-fuzz-XXXXXX";
  if (error || mkdtemp(pattern.data()) == nullptr) {
    std::perror("halcyra fuzz: cannot make a temporary folder");
    std::abort();
  }
  FuzzFolder() = pattern;
  std::atexit(RemoveFuzzFolder);
  // Entering the folder makes every relative game path land inside it.
  std::filesystem::current_path(pattern, error);
  if (error) std::abort();
}

void WriteFuzzFile(std::string_view relativePath, const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path path{relativePath};
  std::error_code error;
  // The folder error is checked only after the write, so it aborts just as a failed write does.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // Closing first flushes the stream, so a failed flush also shows in !out.
  out.close();
  if (error || !out) {
    std::fprintf(stderr, "halcyra fuzz: cannot write %s\n", path.c_str());
    std::abort();
  }
}

BoxRasterizer::BoxRasterizer() {
  glyph_.width = 22;
  glyph_.height = 24;
  glyph_.pitch = 24;
  glyph_.originX = -1;
  glyph_.originY = kAscent + 2;
  glyph_.advance = 24;
  // 24 rows of 24 bytes, every one at level 40: 576 bytes.
  glyph_.levels.assign(static_cast<std::size_t>(glyph_.pitch) * glyph_.height, 40);
}

bool BoxRasterizer::RenderGlyph(int font, std::uint16_t code, GlyphBitmap& out) {
  // Font ids run from 0 to opened_-1, as OpenFont counts them. 0x8140 gets a box and 0x8120 does
  // not; codes up to 0xFF always do.
  if (font < 0 || font >= opened_ || (code > 0xFF && (code & 0xFF) < 0x40)) return false;
  out = glyph_;
  return true;
}

void Require(bool holds, const char* promise) {
  if (holds) return;
  std::fprintf(stderr, "halcyra fuzz: broken promise: %s\n", promise);
  std::abort();
}

}  // namespace halcyra::fuzz

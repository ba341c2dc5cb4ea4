/*
 * Writes a frame to a PNG under a free name built from the local time of the shot, adding numbers
 * when that second already has shots. NameFor makes the names. Save creates the folder, skips
 * names already taken and writes the first free one with WritePngFile.
 */
#include "platform/window/ScreenshotFile.h"

#include <array>
#include <filesystem>
#include <system_error>

#include "platform/codecs/PngFile.h"

namespace halcyra {
namespace {

// Shots taken faster than one a second stop being numbered here rather than looping for ever.
constexpr int kMaxSequence = 100;

}  // namespace

std::string ScreenshotFile::NameFor(std::time_t when, int sequence) {
  std::tm local{};
  // localtime_r fills the local struct, so no shared time buffer is touched, and the 15-character
  // stamp fits well inside 32.
  localtime_r(&when, &local);
  std::array<char, 32> stamp{};
  std::strftime(stamp.data(), stamp.size(), "%Y%m%d-%H%M%S", &local);
  std::string name = std::string("halcyra-") + stamp.data();
  // Sequence 1 has no suffix, and sequence 2 adds "-2" before ".png".
  if (sequence > 1) name += "-" + std::to_string(sequence);
  return name + ".png";
}

bool ScreenshotFile::Save(const std::string& folder, const std::uint32_t* pixels, int width,
                          int height, int pitch, std::time_t when, std::string& path,
                          std::string& error) {
  if (folder.empty()) {
    error = "there is no pictures folder (no home folder)";
    return false;
  }
  std::error_code code;
  // The result of the creation is not looked at; is_directory decides, so an existing folder
  // passes.
  std::filesystem::create_directories(folder, code);
  if (!std::filesystem::is_directory(folder, code)) {
    error = "the folder " + folder + " cannot be made";
    return false;
  }
  for (int sequence = 1; sequence <= kMaxSequence; ++sequence) {
    path = folder + "/" + NameFor(when, sequence);
    if (std::filesystem::exists(path, code)) continue;
    if (WritePngFile(path, pixels, width, height, pitch, true, error)) return true;
    // A failed write ends the search instead of trying the next name, and the reason gets the path
    // in front.
    error = path + ": " + error;
    return false;
  }
  // Every one of the kMaxSequence names for that second already exists.
  error = "too many screen shots this second";
  return false;
}

}  // namespace halcyra

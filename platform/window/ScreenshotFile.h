// Saves a screen shot as a PNG named after the local date and time it was taken, in a folder
// made when missing, never over an earlier shot.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace halcyra {

class ScreenshotFile {
 public:
  // "halcyra-YYYYMMDD-HHMMSS.png" for the local time of when; a second shot of the same second
  // gets "-2", "-3"... before ".png".
  static std::string NameFor(std::time_t when, int sequence);

  // Writes the frame (0xAARRGGBB, pitch in pixels, alpha ignored) into folder, making the folder
  // and its parents when missing. True with the file's path in path; false with the reason in
  // error (no folder, cannot be made or written).
  static bool Save(const std::string& folder, const std::uint32_t* pixels, int width, int height,
                   int pitch, std::time_t when, std::string& path, std::string& error);
};

}  // namespace halcyra

// Cursor files (".cur", ".ani"): read into an image or refused with a reason; an image read has
// pixels for its whole size and its hot spot.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "platform/window/CursorFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using halcyra::fuzz::Require;
  halcyra::CursorImage image;
  std::string error;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (!halcyra::ReadCursorFile(bytes, image, error)) {
    Require(!error.empty(), "a refused cursor says why");
    return 0;
  }
  Require(image.width > 0 && image.height > 0, "a cursor has a size");
  Require(image.pixels.size() == static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height),
          "a cursor has a pixel for every place");
  return 0;
}

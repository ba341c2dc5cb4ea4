/*
 * Makes the bytes of each kind of dropped file with the graphics and sound test builders, turning
 * their byte vectors into strings.
 */
#include "tests/support/DroppedFiles.h"

#include <vector>

#include "tests/graphics/GraphicsFixtures.h"
#include "tests/media/SoundTestSupport.h"

namespace halcyra::testing {
namespace {

std::string AsText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

// Sixteen bytes fill two rows of two 24-bit pixels, each row 6 bytes padded to 8.
std::string SmallBitmap() { return AsText(MakeBmp(2, 2, 24, 0, {}, Bytes(16, 0x40))); }

std::string FlatDocument(int width, int height, std::uint32_t colour) {
  PsdDocument document;
  document.width = width;
  document.height = height;
  Bytes planes;
  // The merged image is three planes in the order red, green, blue, each width x height bytes of
  // one channel: 0x808080 gives three planes of 0x80.
  for (const int shift : {16, 8, 0}) {
    planes.insert(planes.end(), static_cast<std::size_t>(width * height),
                  static_cast<std::uint8_t>(colour >> shift));
  }
  document.merged = RawBlock(planes);
  return AsText(MakePsd(document));
}

std::string ToneWave(int frames) {
  const std::vector<std::int16_t> samples =
      soundtest::Tone(440, 2000, static_cast<std::size_t>(frames), 22050, 1);
  return soundtest::PcmWave(1, 22050, 16, soundtest::SampleBytes(samples));
}

}  // namespace halcyra::testing

/*
 * Inflates a zlib stream into a buffer of exactly the wanted size. If that fills the buffer
 * without ending the stream, it inflates once more into a single spare byte, which tells an exact
 * fit from a stream that holds more.
 */
#include "platform/codecs/Inflate.h"

#include <zlib.h>

#include <limits>

namespace halcyra {

bool InflateExactly(std::span<const std::uint8_t> stream, std::size_t size,
                    std::vector<std::uint8_t>& out) {
  constexpr std::size_t kMaxChunk = std::numeric_limits<uInt>::max();
  // zlib counts in uInt, so larger inputs or sizes are refused here rather than cut short by the
  // casts below.
  if (stream.size() > kMaxChunk || size > kMaxChunk) return false;
  out.assign(size, 0);
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = const_cast<Bytef*>(stream.data());
  z.avail_in = static_cast<uInt>(stream.size());
  // One byte of room beyond the size, so that a stream holding more shows itself.
  std::uint8_t spare = 0;
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(size);
  int result = inflate(&z, Z_FINISH);
  if (result != Z_STREAM_END && z.avail_out == 0) {
    z.next_out = &spare;
    z.avail_out = 1;
    result = inflate(&z, Z_FINISH);
  }
  // An overlong stream lands its extra byte in spare, so total_out is size + 1. A short one ends
  // with total_out below size.
  const bool whole = result == Z_STREAM_END && z.total_out == size;
  inflateEnd(&z);
  return whole;
}

}  // namespace halcyra

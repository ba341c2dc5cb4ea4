// zlib streams (the ZIP compression of Photoshop channel data) inflated through zlib.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace halcyra {

// Inflates a whole zlib stream into exactly `size` bytes; false when the stream is damaged,
// ends short or holds more than `size` bytes.
bool InflateExactly(std::span<const std::uint8_t> stream, std::size_t size,
                    std::vector<std::uint8_t>& out);

}  // namespace halcyra

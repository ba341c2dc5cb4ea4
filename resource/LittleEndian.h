// Little-endian integers appended to a byte buffer (a std::string or a std::vector of bytes), as
// the BMP and WAVE files the engine and its tools write lay them out.
#pragma once

#include <cstdint>

namespace halcyra {

template <typename Bytes>
void AppendLe16(Bytes& bytes, std::uint32_t value) {
  bytes.push_back(static_cast<typename Bytes::value_type>(value & 0xFF));
  bytes.push_back(static_cast<typename Bytes::value_type>((value >> 8) & 0xFF));
}

template <typename Bytes>
void AppendLe32(Bytes& bytes, std::uint32_t value) {
  AppendLe16(bytes, value & 0xFFFF);
  AppendLe16(bytes, value >> 16);
}

}  // namespace halcyra

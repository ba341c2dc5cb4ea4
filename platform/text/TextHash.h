// FNV-1a over bytes: short, stable across builds, machines and systems, so a hash written into
// a file today names the same bytes tomorrow. Not for anything an attacker chooses to collide.
#pragma once

#include <cstdint>
#include <string_view>

namespace halcyra {

inline constexpr std::uint64_t kTextHashStart = 0xcbf29ce484222325u;

// Continues hash over bytes; start a new hash from kTextHashStart.
constexpr std::uint64_t TextHash(std::string_view bytes, std::uint64_t hash = kTextHashStart) {
  for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
  return hash;
}

// The 64-bit hash folded to 32 bits, never 0 (0 stands for "nothing" where it is stored).
constexpr std::uint32_t ShortTextHash(std::string_view bytes) {
  const std::uint64_t hash = TextHash(bytes);
  const auto folded = static_cast<std::uint32_t>(hash ^ (hash >> 32));
  return folded == 0 ? 1 : folded;
}

}  // namespace halcyra

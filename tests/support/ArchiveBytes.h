// The bytes of small archives in both of the archive reader's layouts, written out here rather
// than through the tools' writer, for tests that read archives or play games packed in them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace halcyra::testing {

struct Member {
  std::string name;
  std::string data;
};

std::string Le32(std::uint32_t value);
// Exclusive-or with the scrambling key.
std::string XorWithKey(std::string bytes);
// text cut or padded with zero bytes to width.
std::string Field(std::string_view text, std::size_t width);
// One entry of the indexed layout's directory: offset, size, a 24-byte name.
std::string IndexedEntry(std::uint32_t offset, std::uint32_t size, std::string_view name);
// Indexed layout: count, 12 bytes the reader skips, directory, data in member order.
std::string IndexedArchive(const std::vector<Member>& members, bool scrambled = false);
// Chained layout: 4096 unread bytes, then header {size, name[28]} + data + zero padding to 16.
std::string ChainedArchive(const std::vector<Member>& members, bool scrambled = false);

}  // namespace halcyra::testing

/*
 * Builds archive bytes by hand. Le32 and Field make fixed-width pieces, IndexedEntry joins them
 * into a 32-byte directory entry, and the two archive builders lay members out in the indexed or
 * chained layout. When scrambled, only the directory or each header is exclusive-ored with the
 * key, never the member data.
 */
#include "tests/support/ArchiveBytes.h"

#include "resource/ScrambleKey.h"

namespace halcyra::testing {
std::string Field(std::string_view text, std::size_t width) {
  // A name longer than width is cut and gets no terminating zero; a shorter one is padded with
  // zeros.
  std::string field(text.substr(0, width));
  field.resize(width, '\0');
  return field;
}

std::string IndexedEntry(std::uint32_t offset, std::uint32_t size, std::string_view name) {
  return Le32(offset) + Le32(size) + Field(name, 24);
}

std::string Le32(std::uint32_t value) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

std::string XorWithKey(std::string bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The key index counts from the start of the string passed in, so each chained header,
    // scrambled on its own, starts again at the key's first byte.
    bytes[i] = static_cast<char>(bytes[i] ^ kScrambleKey[i % 7]);
  }
  return bytes;
}

std::string IndexedArchive(const std::vector<Member>& members, bool scrambled) {
  std::string directory;
  // Data begins after the 16-byte head and one 32-byte entry per member: with two members the
  // first offset is 16 + 64 = 80.
  std::uint32_t offset = 16 + 32 * static_cast<std::uint32_t>(members.size());
  std::string data;
  for (const Member& member : members) {
    directory += IndexedEntry(offset, static_cast<std::uint32_t>(member.data.size()), member.name);
    offset += static_cast<std::uint32_t>(member.data.size());
    data += member.data;
  }
  if (scrambled) directory = XorWithKey(directory);
  return Le32(static_cast<std::uint32_t>(members.size())) + std::string(12, '\x7F') + directory +
         data;
}

std::string ChainedArchive(const std::vector<Member>& members, bool scrambled) {
  std::string archive(4096, '\x55');
  for (const Member& member : members) {
    const std::string header =
        Le32(static_cast<std::uint32_t>(member.data.size())) + Field(member.name, 28);
    archive += scrambled ? XorWithKey(header) : header;
    archive += member.data;
    // Pads data up to the next multiple of 16, and the outer % 16 makes an exact multiple add
    // nothing: 20 bytes get 12, 32 bytes get 0.
    archive += std::string((16 - member.data.size() % 16) % 16, '\0');
  }
  return archive;
}

}  // namespace halcyra::testing

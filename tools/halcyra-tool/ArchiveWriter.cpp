/*
 * Builds an archive in memory and then writes it in one of two layouts, chosen by the chained_
 * flag. Add checks each member's name (length, no backslash, unique ignoring case), the chained
 * member limit and a running size total against the 32-bit limit, and keeps accepted members in
 * insertion order. Write then emits either an indexed layout (a 16-byte header holding the count,
 * a 32-byte entry per member with offset, size and name, then all member bytes back to back) or a
 * chained layout (4096 zero bytes, then each member as a 32-byte header, its bytes and zero
 * padding to a multiple of 16). The scrambled_ flag passes the entry table or each chained header
 * through Scramble.
 */
#include "tools/halcyra-tool/ArchiveWriter.h"

#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/text/ShiftJis.h"
#include "resource/CArcFile.h"
#include "resource/ScrambleKey.h"

namespace halcyra {
namespace {

// Only the first 4 bytes of the indexed header carry data (the member count); the rest stay zero.
constexpr std::size_t kIndexedHeaderSize = 16;
constexpr std::size_t kEntrySize = 32;
constexpr std::size_t kChainedPrefixSize = 4096;
// Offsets and sizes are stored in 32 bits, so the whole archive must end at or before this size.
constexpr std::uint64_t kMaxArchiveSize = std::numeric_limits<std::uint32_t>::max();

// Stores the low 32 bits little-endian; higher bits are dropped, and Add's size check keeps every
// stored value below them.
void PutLittleEndian32(std::uint8_t* bytes, std::uint64_t value) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Zero bytes needed to reach the next multiple of 16: a size of 20 gives (16 - 4) % 16 = 12, and a
// size of 32 gives 16 % 16 = 0.
std::uint64_t PaddingAfter(std::uint64_t size) { return (16 - size % 16) % 16; }

bool WriteBytes(std::FILE* file, const void* bytes, std::size_t length) {
  // A zero length succeeds without calling fwrite, so an empty member or a member needing no
  // padding costs no write.
  return length == 0 || std::fwrite(bytes, 1, length, file) == length;
}

}  // namespace

bool ArchiveWriter::Add(const std::string& shiftJisName, std::vector<std::uint8_t> bytes,
                        std::string& error) {
  // The name as UTF-8 in quotes, used only in the error messages below.
  const std::string shown = "\"" + ShiftJisToUtf8(shiftJisName) + "\"";
  if (shiftJisName.empty() || shiftJisName.size() > CArcFile::kMaxNameLength) {
    error = "member name " + shown + " must be 1 to 23 bytes in Shift-JIS";
    return false;
  }
  // A name that CArcFile::MemberName returns at a different length is refused, and the message
  // reports it as holding a backslash.
  if (CArcFile::MemberName(shiftJisName).size() != shiftJisName.size()) {
    error = "member name " + shown + " contains a backslash";
    return false;
  }
  // Each new name is compared with every earlier one, so adding n members takes about n squared
  // comparisons.
  for (const Member& member : members_) {
    if (CArcFile::SameMemberName(member.name, shiftJisName)) {
      error = "member name " + shown + " duplicates \"" + ShiftJisToUtf8(member.name) +
              "\" (names are compared without regard to case)";
      return false;
    }
  }
  if (chained_ && members_.size() == CArcFile::kMaxChainedEntries) {
    error = "a chained archive holds at most 2000 members";
    return false;
  }
  // What this member adds to the file: in the chained layout a 20-byte member grows it by 32 + 20
  // + 12 = 64, and in the indexed layout by 32 + 20 = 52.
  const std::uint64_t growth = chained_ ? kEntrySize + bytes.size() + PaddingAfter(bytes.size())
                                        : kEntrySize + bytes.size();
  // The first member starts from the fixed prefix of its layout; later ones start from the total
  // kept so far.
  const std::uint64_t base = members_.empty() ? (chained_ ? kChainedPrefixSize : kIndexedHeaderSize)
                                              : archiveSize_;
  // Summed in 64 bits, so the comparison itself cannot wrap.
  if (base + growth > kMaxArchiveSize) {
    error = "the archive would exceed 4 GiB at member " + shown;
    return false;
  }
  // The total and the member list change only when the member is accepted; a refused member leaves
  // the writer as it was.
  archiveSize_ = base + growth;
  members_.push_back({shiftJisName, std::move(bytes)});
  return true;
}

std::vector<std::uint8_t> ArchiveWriter::IndexedFront() const {
  // Zero-filled, so unused name bytes and the rest of the header stay zero.
  std::vector<std::uint8_t> front(kIndexedHeaderSize + kEntrySize * members_.size(), 0);
  PutLittleEndian32(front.data(), members_.size());
  // Member data starts right after the entry table: with two members the front is 16 + 64 = 80
  // bytes, so the first starts at 80 and the second at 80 plus the first's size.
  std::uint64_t offset = front.size();
  std::uint8_t* entry = front.data() + kIndexedHeaderSize;
  for (const Member& member : members_) {
    PutLittleEndian32(entry, offset);
    PutLittleEndian32(entry + 4, member.bytes.size());
    std::memcpy(entry + 8, member.name.data(), member.name.size());
    offset += member.bytes.size();
    entry += kEntrySize;
  }
  // Only the entry table goes through Scramble; the 16-byte header with the count is written as it
  // is.
  if (scrambled_) Scramble(front.data() + kIndexedHeaderSize, front.size() - kIndexedHeaderSize, 0);
  return front;
}

std::vector<std::uint8_t> ArchiveWriter::ChainedHeader(const Member& member) const {
  // Size in the first 4 bytes, name from byte 4, the rest zero.
  std::vector<std::uint8_t> header(kEntrySize, 0);
  PutLittleEndian32(header.data(), member.bytes.size());
  std::memcpy(header.data() + 4, member.name.data(), member.name.size());
  // Each header is scrambled on its own with the same last argument of 0, wherever it lies in the
  // file.
  if (scrambled_) Scramble(header.data(), header.size(), 0);
  return header;
}

bool ArchiveWriter::Write(const std::filesystem::path& path, std::string& error) const {
  // Refused before the file is opened, so no file is created.
  if (chained_ && members_.empty()) {
    error = "a chained archive needs at least one member";
    return false;
  }
  // "wb" truncates any existing file at the path.
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error = "cannot create " + path.string();
    return false;
  }
  // One zero buffer serves both the 4096-byte prefix and the padding, which never exceeds 15
  // bytes.
  static const std::uint8_t kZeros[kChainedPrefixSize] = {};
  bool written = true;
  if (chained_) {
    written = WriteBytes(file, kZeros, kChainedPrefixSize);
    for (const Member& member : members_) {
      const std::vector<std::uint8_t> header = ChainedHeader(member);
      // Once a write fails, && skips every later write, but the loop still runs to its end.
      written = written && WriteBytes(file, header.data(), header.size()) &&
                WriteBytes(file, member.bytes.data(), member.bytes.size()) &&
                WriteBytes(file, kZeros, PaddingAfter(member.bytes.size()));
    }
  } else {
    const std::vector<std::uint8_t> front = IndexedFront();
    written = WriteBytes(file, front.data(), front.size());
    for (const Member& member : members_) {
      written = written && WriteBytes(file, member.bytes.data(), member.bytes.size());
    }
  }
  // The file is closed even after a failed write, and a failing fclose counts as a failed write
  // too, since buffered data may be flushed only then.
  const bool closed = std::fclose(file) == 0;
  // On failure the partly written file stays on disk.
  if (!written || !closed) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace halcyra

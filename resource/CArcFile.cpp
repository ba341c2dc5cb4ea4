/*
 * Opens an archive by reading its directory into entries_ from one of two layouts, then serves one
 * selected member at a time. Find and Select set the selection (current_) and the bytes left
 * (remaining_), and Read and GetSize follow it. A selection of kSelectedInPatch hands Read and
 * GetSize to the patch reader, whose own selection was set by its Find. Open and Close reset all
 * of this state, so a selection never outlives the file it came from.
 */
#include "resource/CArcFile.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/text/ShiftJisText.h"
#include "resource/ScrambleKey.h"

namespace halcyra {
namespace {

constexpr std::size_t kIndexedHeaderSize = 16;
constexpr std::size_t kEntrySize = 32;
constexpr std::uint64_t kChainedStart = 4096;
constexpr std::size_t kChainedNameField = 28;

std::uint32_t ReadLittleEndian32(const std::uint8_t* bytes) {
  return std::uint32_t{bytes[0]} | (std::uint32_t{bytes[1]} << 8) |
         (std::uint32_t{bytes[2]} << 16) | (std::uint32_t{bytes[3]} << 24);
}

// Copies a name field, stopping at its zero or after the 23 bytes an entry can hold.
void CopyName(char (&name)[24], const std::uint8_t* field, std::size_t fieldLength) {
  // name holds 24 bytes, so capping at 23 leaves room for the terminator even when the field has
  // no zero.
  const std::size_t limit = std::min(fieldLength, CArcFile::kMaxNameLength);
  std::size_t length = 0;
  while (length < limit && field[length] != 0) ++length;
  std::memcpy(name, field, length);
  name[length] = '\0';
}

// Adding 15 and clearing the low four bits rounds up to a multiple of 16: 5 becomes 16, 32 stays
// 32, 33 becomes 48.
std::uint64_t RoundUpTo16(std::uint64_t value) { return (value + 15) & ~std::uint64_t{15}; }

}  // namespace

CArcFile::CArcFile() = default;

CArcFile::~CArcFile() { Close(); }

bool CArcFile::Open(std::string_view name, bool scrambled, bool chained) {
  // Clearing first means a failed Open never leaves the previous archive or its patch attached.
  Close();
  chained_ = chained;
  file_ = std::make_unique<CFile>();
  if (!file_->Open(name, FileAccess::kRead)) {
    Close();
    return false;
  }
  fileSize_ = file_->GetSize();
  // Both readers start from the file's size, which the bounds checks compare against.
  const bool read = chained ? ReadChainedDirectory(scrambled) : ReadIndexedDirectory(scrambled);
  if (!read) Close();
  return read;
}

bool CArcFile::ReadIndexedDirectory(bool scrambled) {
  std::uint8_t header[kIndexedHeaderSize];
  if (file_->Read(header, sizeof header) != sizeof header) return false;
  const std::uint64_t entryCount = ReadLittleEndian32(header);
  // entryCount comes from 32 bits, so multiplying it by 32 cannot overflow 64 bits. Three entries,
  // for example, need 16 + 96 = 112 bytes of file.
  const std::uint64_t directorySize = entryCount * kEntrySize;
  if (kIndexedHeaderSize + directorySize > fileSize_ ||
      entryCount > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
    return false;
  }
  std::vector<std::uint8_t> directory(directorySize);
  if (file_->Read(directory.data(), directory.size()) != directory.size()) return false;
  // The whole directory is unscrambled in one pass starting at offset 0, before any entry is
  // decoded.
  if (scrambled) Scramble(directory.data(), directory.size(), 0);

  entries_.resize(entryCount);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const std::uint8_t* raw = directory.data() + i * kEntrySize;
    entries_[i].offset = ReadLittleEndian32(raw);
    entries_[i].size = ReadLittleEndian32(raw + 4);
    CopyName(entries_[i].name, raw + 8, kEntrySize - 8);
  }
  count_ = static_cast<int>(entryCount);
  return true;
}

bool CArcFile::ReadChainedDirectory(bool scrambled) {
  entries_.reserve(kMaxChainedEntries);
  std::uint64_t headerPosition = kChainedStart;
  std::uint8_t header[kEntrySize];
  // Each break ends the directory at the last complete member but keeps the entries already read.
  // The first header sits at 4096. A 5-byte member there has its data at 4128, and the next header
  // at 4128 + 16 = 4144.
  while (entries_.size() < kMaxChainedEntries) {
    if (headerPosition + kEntrySize > fileSize_) break;
    if (!file_->Seek(static_cast<std::int64_t>(headerPosition), SeekOrigin::kBegin)) break;
    if (file_->Read(header, sizeof header) != sizeof header) break;
    if (scrambled) Scramble(header, sizeof header, 0);
    Entry entry;
    entry.size = ReadLittleEndian32(header);
    const std::uint64_t dataPosition = headerPosition + kEntrySize;
    // Breaking on an offset above 32 bits keeps the cast below from truncating it.
    if (dataPosition + entry.size > fileSize_ ||
        dataPosition > std::numeric_limits<std::uint32_t>::max()) {
      break;
    }
    entry.offset = static_cast<std::uint32_t>(dataPosition);
    CopyName(entry.name, header + 4, kChainedNameField);
    entries_.push_back(entry);
    headerPosition = dataPosition + RoundUpTo16(entry.size);
  }
  count_ = static_cast<int>(entries_.size());
  return count_ > 0;
}

bool CArcFile::OpenPatch(std::string_view name, bool scrambled) {
  // OpenPatch takes this archive's layout from chained_, which Open sets, so it must follow Open.
  // The old patch is destroyed even if the new one fails to open.
  patch_ = std::make_unique<CArcFile>();
  return patch_->Open(name, scrambled, chained_);
}

void CArcFile::Close() {
  patch_.reset();
  file_.reset();
  entries_.clear();
  entries_.shrink_to_fit();
  count_ = 0;
  current_ = kNothingSelected;
  fileSize_ = 0;
  remaining_ = 0;
}

bool CArcFile::IsInsideFile(const Entry& entry) const {
  return std::uint64_t{entry.offset} + entry.size <= fileSize_;
}

bool CArcFile::Find(std::string_view name) {
  current_ = kNothingSelected;
  remaining_ = 0;
  if (file_ == nullptr) return false;
  // When the patch matches, base entries of the same name are never searched. When it fails, its
  // selection is already cleared and the base search goes on.
  if (patch_ != nullptr && patch_->Find(name)) {
    current_ = kSelectedInPatch;
    return true;
  }
  const std::string_view wanted = MemberName(name);
  for (int i = 0; i < count_; ++i) {
    if (SameMemberName(wanted, entries_[i].name)) return Select(i);
  }
  return false;
}

bool CArcFile::Select(int index) {
  current_ = kNothingSelected;
  remaining_ = 0;
  if (file_ == nullptr || index < 0 || index >= count_) return false;
  const Entry& entry = entries_[index];
  // The sum is taken in 64 bits, so offset plus size cannot wrap past the file's end.
  if (!IsInsideFile(entry) || !file_->Seek(entry.offset, SeekOrigin::kBegin)) return false;
  current_ = index;
  remaining_ = entry.size;
  return true;
}

std::size_t CArcFile::Read(void* buffer, std::size_t length) {
  if (file_ == nullptr || current_ == kNothingSelected) return 0;
  // The patch keeps its own count of remaining bytes.
  if (current_ == kSelectedInPatch) return patch_->Read(buffer, length);
  const std::size_t wanted = std::min<std::size_t>(length, remaining_);
  const std::size_t read = file_->Read(buffer, wanted);
  // read never exceeds wanted, and wanted never exceeds remaining_, so this cast cannot wrap.
  remaining_ -= static_cast<std::uint32_t>(read);
  return read;
}

std::uint32_t CArcFile::GetSize() const {
  if (file_ == nullptr || current_ == kNothingSelected) return 0;
  if (current_ == kSelectedInPatch) return patch_->GetSize();
  return entries_[current_].size;
}

const char* CArcFile::GetName(int index) const {
  if (index < 0 || index >= count_) return nullptr;
  return entries_[index].name;
}

std::uint32_t CArcFile::GetOffset(int index) const {
  if (index < 0 || index >= count_) return 0;
  return entries_[index].offset;
}

std::uint32_t CArcFile::GetEntrySize(int index) const {
  if (index < 0 || index >= count_) return 0;
  return entries_[index].size;
}

std::string_view CArcFile::MemberName(std::string_view path) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    if (IsShiftJisLeadByte(c)) {
      // Skipping a lead byte's trail byte stops its 0x5C from counting as a separator.
      // "scr\\Open.SCR" yields "Open.SCR".
      ++i;
    } else if (c == '\\') {
      start = i + 1;
    }
  }
  return path.substr(start);
}

bool CArcFile::SameMemberName(std::string_view a, std::string_view b) {
  return SameNameIgnoringAsciiCase(a, b);
}

}  // namespace halcyra

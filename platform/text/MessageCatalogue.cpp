/*
 * Parses a gettext .mo image held in memory. MoReader reads 32-bit words in the byte order the
 * magic number reveals and turns table entries into string views. Read walks the key and value
 * tables in step, handing each pair to Take, or the empty key to TakeHeader. Every length and
 * offset is bounds-checked before use, and one bad entry empties the whole catalogue. Keys and
 * translations are both stored in Shift-JIS, so Find can look up a script's own bytes without
 * converting them.
 */
#include "platform/text/MessageCatalogue.h"

#include <cstdint>
#include <optional>

#include "platform/text/ShiftJis.h"

namespace halcyra {
namespace {

constexpr std::uint32_t kMagic = 0x950412de;
// A catalogue far larger than the engine's few hundred texts is not one of its catalogues.
constexpr std::uint32_t kMaxEntries = 100000;
// The header is the magic, the revision, the entry count and the offsets of the key and value
// tables, four bytes each.
constexpr std::size_t kHeaderBytes = 20;
// Each table entry is a length word followed by an offset word.
constexpr std::size_t kTableEntryBytes = 8;

class MoReader {
 public:
  explicit MoReader(std::string_view bytes) : bytes_(bytes) {}

  // A catalogue written on a big-endian machine reads its magic number swapped.
  bool ReadByteOrder() {
    if (Word(0) == kMagic) return true;
    swapped_ = true;
    return Word(0) == kMagic;
  }

  std::optional<std::uint32_t> Word(std::size_t offset) const {
    // The check is written as a subtraction so that an offset near the top of size_t cannot wrap
    // past it.
    if (offset > bytes_.size() || bytes_.size() - offset < 4) return std::nullopt;
    const auto byte = [this, offset](std::size_t i) {
      return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[offset + i]));
    };
    if (swapped_) return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
    return byte(3) << 24 | byte(2) << 16 | byte(1) << 8 | byte(0);
  }

  // The string a table entry (its length, then its offset) points at; none when it runs past
  // the end or its closing NUL is missing.
  std::optional<std::string_view> String(std::size_t entryOffset) const {
    const std::optional<std::uint32_t> length = Word(entryOffset);
    const std::optional<std::uint32_t> offset = Word(entryOffset + 4);
    // Requiring more than length bytes after the offset leaves room for the NUL checked next. An
    // entry of length 3 at offset 100 needs a catalogue of at least 104 bytes.
    if (!length || !offset || *offset > bytes_.size() || bytes_.size() - *offset <= *length) {
      return std::nullopt;
    }
    if (bytes_[*offset + *length] != '\0') return std::nullopt;
    return bytes_.substr(*offset, *length);
  }

 private:
  std::string_view bytes_;
  bool swapped_ = false;
};

}  // namespace

bool MessageCatalogue::Read(std::string_view moBytes, std::string& error) {
  translations_.clear();
  unwritable_ = 0;
  languageName_.clear();
  MoReader reader(moBytes);
  if (moBytes.size() < kHeaderBytes || !reader.ReadByteOrder()) {
    error = "not a compiled message catalogue (.mo)";
    return false;
  }
  // The size check above guarantees that all three words lie within the bytes.
  const std::uint32_t count = *reader.Word(8);
  const std::uint32_t keys = *reader.Word(12);
  const std::uint32_t values = *reader.Word(16);
  if (count > kMaxEntries) {
    error = "the catalogue claims " + std::to_string(count) + " entries";
    return false;
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::optional<std::string_view> key =
        reader.String(keys + std::size_t{i} * kTableEntryBytes);
    const std::optional<std::string_view> value =
        reader.String(values + std::size_t{i} * kTableEntryBytes);
    if (!key || !value) {
      translations_.clear();
      error = "entry " + std::to_string(i) + " lies outside the catalogue";
      return false;
    }
    if (key->empty()) {
      TakeHeader(*value);
    } else {
      Take(*key, *value);
    }
  }
  return true;
}

void MessageCatalogue::Take(std::string_view key, std::string_view translation) {
  // A NUL joins a key to its plural form; an EOT follows a context. The engine uses neither.
  const bool plain =
      key.find('\0') == std::string_view::npos && key.find('\x04') == std::string_view::npos;
  if (translation.empty() || !plain) return;
  std::size_t replaced = 0;
  std::string shiftJis = Utf8ToShiftJis(translation, replaced);
  if (replaced != 0) {
    ++unwritable_;
    return;
  }
  // insert_or_assign lets a later entry with the same converted key replace an earlier one.
  translations_.insert_or_assign(Utf8ToShiftJis(key), std::move(shiftJis));
}

void MessageCatalogue::TakeHeader(std::string_view header) {
  static constexpr std::string_view kField = "X-Language-Name:";
  const std::size_t field = header.find(kField);
  if (field == std::string_view::npos) return;
  std::string_view name = header.substr(field + kField.size());
  name = name.substr(0, name.find('\n'));
  const std::size_t first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return;
  std::size_t replaced = 0;
  std::string shiftJis =
      Utf8ToShiftJis(name.substr(first, name.find_last_not_of(' ') + 1 - first), replaced);
  if (replaced == 0) languageName_ = std::move(shiftJis);
}

const char* MessageCatalogue::Find(std::string_view shiftJisKey) const {
  const auto found = translations_.find(shiftJisKey);
  return found == translations_.end() ? nullptr : found->second.c_str();
}

}  // namespace halcyra

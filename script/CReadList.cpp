#include "script/CReadList.h"

#include <algorithm>
#include <cstring>
#include <vector>
#include <new>
#include <utility>

#include "platform/files/FileSystem.h"
#include "platform/text/ShiftJisText.h"
#include "resource/CFile.h"

namespace halcyra {
namespace {

constexpr int kFreeOffset = -1;

// One byte of the file; a failed read answers `failed`, which the callers pick so that a cut
// file ends its name or record as if the missing terminator had been there.
std::uint8_t ReadByte(CFile& file, std::uint8_t failed) {
  std::uint8_t byte = 0;
  return file.Read(&byte, 1) == 1 ? byte : failed;
}

// The rest of a name whose first byte is already read, through its zero. Bytes past
// kMaxNameBytes are dropped rather than taken for flags, so an overlong name cannot shift the
// flags of its record.
std::string ReadNameRest(CFile& file, char first) {
  std::string name(1, first);
  for (std::uint8_t byte = ReadByte(file, 0); byte != 0; byte = ReadByte(file, 0)) {
    if (name.size() < CReadList::kMaxNameBytes) name.push_back(static_cast<char>(byte));
  }
  return name;
}

// Flag bytes through the end mark into flags (null: read and drop them); answers how many were
// stored. Flags past kMaxMessages are dropped but still read, so the next record is found.
int ReadFlags(CFile& file, std::uint8_t* flags) {
  int stored = 0;
  for (std::uint8_t byte = ReadByte(file, CReadList::kEndMark); byte != CReadList::kEndMark;
       byte = ReadByte(file, CReadList::kEndMark)) {
    if (flags != nullptr && stored < CReadList::kMaxMessages) flags[stored++] = byte;
  }
  return stored;
}

std::uint32_t ReadUint32(CFile& file, bool& ok) {
  std::uint8_t bytes[4] = {};
  ok = ok && file.Read(bytes, sizeof bytes) == sizeof bytes;
  return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
         std::uint32_t{bytes[3]} << 24;
}

void AppendLittleEndian(std::string& bytes, std::uint64_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

CReadList::CReadList() : entries_(std::make_unique<Entry[]>(kCapacity)) {}

CReadList::~CReadList() = default;

bool CReadList::IsRead(std::string_view script, int number, bool mark) {
  if (!IsValidNumber(number)) return false;
  Entry* entry = Lookup(script);
  if (entry == nullptr) {
    // A script loaded without registering its lines (the no-save mode) is first seen here: it
    // gets listed, and its lines start out unread.
    AddScript(script);
    return false;
  }
  std::uint8_t& flag = entry->storage->flags[number];
  if (flag == 1) return true;
  if (mark) {
    flag = 1;
    MarkKey(*entry, number);
  }
  return false;
}

void CReadList::MarkKey(Entry& entry, int number) {
  const std::uint64_t key = entry.storage->keys[static_cast<std::size_t>(number)];
  if (!entry.keyed || key == 0 || number >= entry.registered) return;
  if (entry.readKeys.size() >= kMaxKeys) {
    // Keys of lines the script no longer has go first.
    std::unordered_set<std::uint64_t> current;
    for (int n = 0; n < entry.registered; ++n) {
      const std::uint64_t k = entry.storage->keys[static_cast<std::size_t>(n)];
      if (entry.readKeys.contains(k)) current.insert(k);
    }
    entry.readKeys = std::move(current);
    if (entry.readKeys.size() >= kMaxKeys) return;
  }
  entry.readKeys.insert(key);
}

int CReadList::GetOffset(std::string_view script, int number) {
  if (!IsValidNumber(number)) return kScriptStart;
  const Entry* entry = Lookup(script);
  if (entry == nullptr) return kScriptStart;
  const int offset = entry->storage->offsets[number];
  return offset == kFreeOffset ? kScriptStart : offset;
}

int CReadList::FindNumber(std::string_view script, int position) {
  const Entry* entry = LookupOrAdd(script);
  if (entry == nullptr) return 0;
  const auto& offsets = entry->storage->offsets;
  for (int number = 0; number < kMaxMessages; ++number) {
    if (offsets[number] == kFreeOffset) return 0;
    if (offsets[number] == position) return number;
  }
  return kNoNumber;
}

int CReadList::NumberAt(std::string_view script, int position) {
  const Entry* entry = Lookup(script);
  if (entry == nullptr) return kNoNumber;
  const auto& offsets = entry->storage->offsets;
  const auto end = offsets.begin() + entry->registered;
  const auto found = std::find(offsets.begin(), end, position);
  return found == end ? kNoNumber : static_cast<int>(found - offsets.begin());
}

bool CReadList::ResetScript(std::string_view script) {
  Entry* entry = LookupOrAdd(script);
  if (entry == nullptr) return false;
  entry->registered = 0;
  return true;
}

bool CReadList::Register(std::string_view script, int number, int position, std::uint64_t key) {
  if (!IsValidNumber(number)) return false;
  Entry* entry = Lookup(script);
  if (entry == nullptr || entry->registered >= kMaxMessages) return false;
  entry->storage->offsets[number] = position;
  entry->storage->keys[number] = key;
  ++entry->registered;
  return true;
}

void CReadList::FinishRegistration(std::string_view script) {
  Entry* entry = Lookup(script);
  if (entry == nullptr) return;
  Storage& storage = *entry->storage;
  const auto registered = static_cast<std::size_t>(entry->registered);
  const bool anyKey = std::any_of(storage.keys.begin(), storage.keys.begin() + registered,
                                  [](std::uint64_t key) { return key != 0; });
  if (!anyKey) return;
  if (!entry->keyed) {
    for (std::size_t n = 0; n < registered; ++n) {
      if (storage.flags[n] == 1 && storage.keys[n] != 0) entry->readKeys.insert(storage.keys[n]);
    }
    entry->keyed = true;
    return;
  }
  for (std::size_t n = 0; n < registered; ++n) {
    storage.flags[n] = storage.keys[n] != 0 && entry->readKeys.contains(storage.keys[n]) ? 1 : 0;
  }
}

bool CReadList::AddScript(std::string_view script) {
  // An empty name would read as the end of the table to the lookup and as the end of the file.
  if (count_ >= kCapacity || script.empty()) return false;
  std::unique_ptr<Storage> storage(new (std::nothrow) Storage);
  if (storage == nullptr) return false;
  storage->offsets.fill(kFreeOffset);
  storage->flags.fill(0);
  storage->keys.fill(0);
  Entry& entry = entries_[count_];
  entry.name.assign(script);
  entry.storage = std::move(storage);
  entry.registered = 0;
  entry.keyed = false;
  entry.readKeys.clear();
  ++count_;
  return true;
}

void CReadList::Clear() {
  for (int i = 0; i < count_; ++i) entries_[i] = Entry{};
  count_ = 0;
  cursor_ = 0;
}

bool CReadList::SaveFile(std::string_view path, std::string* reason) {
  if (count_ == 0) return false;
  // Through a temporary file flushed to disk and renamed over the old one, so that a crash or a
  // full disk during the write leaves the previous list whole.
  return WriteFileAtomically(HostPath(path), Serialize() + SerializeKeys(), reason);
}

bool CReadList::LoadFile(std::string_view path) {
  Clear();
  CFile file;
  if (!file.Open(path, FileAccess::kRead)) return false;
  // The flags' records end at a zero byte where a name should start (then the keys may follow),
  // at the end of the file, or after kCapacity records.
  for (int record = 0; record <= kCapacity; ++record) {
    const std::uint8_t first = ReadByte(file, 0);
    if (first == 0) {
      LoadKeys(file);
      break;
    }
    if (!AddScript(ReadNameRest(file, static_cast<char>(first)))) {
      ReadFlags(file, nullptr);
      continue;
    }
    Entry& entry = entries_[count_ - 1];
    entry.registered = ReadFlags(file, entry.storage->flags.data());
  }
  return true;
}

// The key records after the flags' end: each names a listed script and replaces its marks by
// number with its keys. A record of a script not listed, or past kMaxKeys, is read over; a cut
// record keeps the keys read whole.
void CReadList::LoadKeys(CFile& file) {
  char mark[sizeof kKeysMark] = {};
  if (file.Read(mark, sizeof mark) != sizeof mark || std::memcmp(mark, kKeysMark, sizeof mark) != 0) {
    return;
  }
  for (;;) {
    const std::uint8_t first = ReadByte(file, 0);
    if (first == 0) return;
    const std::string name = ReadNameRest(file, static_cast<char>(first));
    bool ok = true;
    const std::uint32_t count = ReadUint32(file, ok);
    if (!ok) return;
    Entry* entry = nullptr;
    for (int i = 0; i < count_ && entry == nullptr; ++i) {
      if (SameNameIgnoringAsciiCase(entries_[i].name, name)) entry = &entries_[i];
    }
    if (entry != nullptr) {
      entry->keyed = true;
      entry->readKeys.clear();
    }
    for (std::uint32_t i = 0; i < count; ++i) {
      std::uint8_t bytes[8];
      if (file.Read(bytes, sizeof bytes) != sizeof bytes) return;
      std::uint64_t key = 0;
      for (int b = 7; b >= 0; --b) key = key << 8 | bytes[b];
      if (entry != nullptr && key != 0 && entry->readKeys.size() < kMaxKeys) entry->readKeys.insert(key);
    }
  }
}

int CReadList::RegisteredCount(std::string_view script) const {
  const Entry* entry = Peek(script);
  return entry == nullptr ? -1 : entry->registered;
}

bool CReadList::IsMarked(std::string_view script, int number) const {
  const Entry* entry = Peek(script);
  return entry != nullptr && IsValidNumber(number) && entry->storage->flags[number] == 1;
}

bool CReadList::IsLineRead(std::string_view script, int number, std::uint64_t key) const {
  const Entry* entry = Peek(script);
  if (entry == nullptr) return false;
  if (entry->keyed) return key != 0 && entry->readKeys.contains(key);
  return IsValidNumber(number) && entry->storage->flags[number] == 1;
}

CReadList::Entry* CReadList::Lookup(std::string_view script) {
  // The running script is asked for at every voice line, so the search starts where the last
  // one ended. The first nameless entry marks the end of the used part and sends the search
  // back to entry 0; wrapping at the table's end keeps a full table's cursor inside it too.
  for (int tested = 0; tested < count_; ++tested) {
    if (entries_[cursor_].name.empty()) cursor_ = 0;
    if (SameNameIgnoringAsciiCase(entries_[cursor_].name, script)) return &entries_[cursor_];
    cursor_ = (cursor_ + 1) % kCapacity;
  }
  return nullptr;
}

CReadList::Entry* CReadList::LookupOrAdd(std::string_view script) {
  Entry* entry = Lookup(script);
  if (entry != nullptr) return entry;
  return AddScript(script) ? &entries_[count_ - 1] : nullptr;
}

const CReadList::Entry* CReadList::Peek(std::string_view script) const {
  for (int i = 0; i < count_; ++i) {
    if (SameNameIgnoringAsciiCase(entries_[i].name, script)) return &entries_[i];
  }
  return nullptr;
}

std::string CReadList::Serialize() const {
  std::string bytes;
  for (int i = 0; i < count_; ++i) {
    const Entry& entry = entries_[i];
    bytes.append(entry.name, 0, kMaxNameBytes);
    bytes.push_back('\0');
    const auto* flags = reinterpret_cast<const char*>(entry.storage->flags.data());
    bytes.append(flags, static_cast<std::size_t>(entry.registered));
    bytes.push_back(static_cast<char>(kEndMark));
  }
  return bytes;
}

std::string CReadList::SerializeKeys() const {
  std::string bytes;
  for (int i = 0; i < count_; ++i) {
    const Entry& entry = entries_[i];
    if (!entry.keyed) continue;
    if (bytes.empty()) {
      bytes.push_back('\0');
      bytes.append(kKeysMark, sizeof kKeysMark);
    }
    bytes.append(entry.name, 0, kMaxNameBytes);
    bytes.push_back('\0');
    // Sorted, so that the same marks always make the same file.
    std::vector<std::uint64_t> keys(entry.readKeys.begin(), entry.readKeys.end());
    std::sort(keys.begin(), keys.end());
    AppendLittleEndian(bytes, keys.size(), 4);
    for (const std::uint64_t key : keys) AppendLittleEndian(bytes, key, 8);
  }
  return bytes;
}

}  // namespace halcyra

/*
 * A fixed-size list of key/value text pairs. Add stores a new pair or overwrites the value of a
 * key already present. Find looks a key up exactly or ignoring ASCII case, and records the matched
 * index in cursor_, which Add then uses.
 */
#include "resource/CList.h"

#include "platform/text/ShiftJisText.h"

namespace halcyra {

CList::CList() : entries_(std::make_unique<Entry[]>(kCapacity)) {}

CList::~CList() = default;

bool CList::Add(std::string_view key, std::string_view value) {
  // A full list refuses even a key already present, since this check runs before the lookup.
  if (count_ >= kCapacity) return false;
  // The lookup here is case-sensitive, so "Name" and "name" become two entries; on a match Find
  // has set cursor_ to that entry.
  if (Find(key, true) != nullptr) {
    entries_[cursor_].value.assign(value);
    return true;
  }
  entries_[count_].key.assign(key);
  entries_[count_].value.assign(value);
  ++count_;
  return true;
}

const char* CList::Find(std::string_view key, bool caseSensitive) {
  for (int i = 0; i < count_; ++i) {
    const std::string& candidate = entries_[i].key;
    if (caseSensitive ? candidate == key : SameNameIgnoringAsciiCase(candidate, key)) {
      cursor_ = i;
      return entries_[i].value.c_str();
    }
  }
  return nullptr;
}

}  // namespace halcyra

// One language's message catalogue read from gettext's binary form (.mo, as msgfmt writes it):
// for each key (the msgid, the Japanese original in UTF-8) its translation, both held as the
// engine holds its texts, in Shift-JIS bytes. Read by the engine itself so that no system locale
// needs to be generated or set.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace halcyra {

class MessageCatalogue {
 public:
  // Takes the entries of moBytes (either byte order). Entries with an empty translation (not
  // yet translated), the header (the empty key), plural and context entries are left out; a
  // translation Shift-JIS cannot hold is left out and counted in Unwritable(). False, with the
  // reason in error and no entries, when the bytes are not a whole catalogue.
  bool Read(std::string_view moBytes, std::string& error);

  // The translation of a Shift-JIS key, NUL-terminated and valid as long as the catalogue; null
  // when the catalogue has none.
  const char* Find(std::string_view shiftJisKey) const;
  std::size_t Size() const { return translations_.size(); }
  // The language's name in its own words, from the header field X-Language-Name (Shift-JIS);
  // empty when the catalogue gives none.
  const std::string& LanguageName() const { return languageName_; }
  std::size_t Unwritable() const { return unwritable_; }

 private:
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  void Take(std::string_view key, std::string_view translation);
  void TakeHeader(std::string_view header);

  std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>> translations_;
  std::size_t unwritable_ = 0;
  std::string languageName_;
};

}  // namespace halcyra

// The language of the engine's own texts (menus, boxes, dialogs, notices, the screens' own
// words): Japanese, the original, or a language whose catalogue the programs carry
// (BuiltInCatalogues). Every such text is named by a CatalogueKey and shown through Tr(), which
// gives the current language's words, or the Japanese original where a catalogue lacks the key.
// Game text (the scripts' words) never passes here.
//
// Process-wide, like GameFonts: a process shows one language at a time, chosen at start-up and
// again when the player picks another. Texts returned stay valid for the whole process, across
// changes of language. Threading: chosen on the engine's thread; Text may be asked from any.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/text/CatalogueKey.h"

namespace halcyra {

class MessageCatalogue;

class EngineLanguage {
 public:
  static constexpr char kOriginal[] = "ja";

  // "ja" first, then the carried catalogues' languages by name.
  static std::vector<std::string> Known();
  static bool IsKnown(std::string_view language);
  // The engine's texts in language from now on; false, keeping the current one, when the
  // language is not known.
  static bool Choose(std::string_view language);
  static const std::string& Current();
  // A known language's name in its own words (Shift-JIS): "日本語", "English"; the code itself
  // when its catalogue names none.
  static std::string NameOf(std::string_view language);

  // key's words in the current language, Shift-JIS and NUL-terminated.
  static const char* Text(CatalogueKey key);
  // The catalogue of a carried language; null for Japanese and unknown languages.
  static const MessageCatalogue* CatalogueOf(std::string_view language);
};

inline const char* Tr(CatalogueKey key) { return EngineLanguage::Text(key); }

}  // namespace halcyra

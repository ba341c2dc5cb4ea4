/*
 * Holds the process's chosen engine language and turns catalogue keys into its words. Carried
 * reads the built-in catalogues once into a map keyed by language, plus a known list that starts
 * with the original. Choose stores the language and a pointer into that map. Text reads that
 * pointer atomically and falls back to the Japanese key. The map lives as long as the program, so
 * returned texts stay valid across changes of language.
 */
#include "platform/text/EngineLanguage.h"

#include <atomic>
#include <map>

#include "platform/text/BuiltInCatalogues.h"
#include "platform/text/MessageCatalogue.h"

namespace halcyra {
namespace {

struct Catalogues {
  // std::less<> lets find take a string_view without building a std::string.
  std::map<std::string, MessageCatalogue, std::less<>> byLanguage;
  std::vector<std::string> known{EngineLanguage::kOriginal};
};

// Read once: the catalogues are the program's own bytes, checked by msgfmt when built.
const Catalogues& Carried() {
  static const Catalogues catalogues = [] {
    Catalogues read;
    for (const BuiltInCatalogue& builtIn : BuiltInCatalogues()) {
      MessageCatalogue catalogue;
      std::string error;
      // A catalogue that fails to read is skipped: it is neither listed in known nor choosable.
      if (!catalogue.Read(builtIn.moBytes, error)) continue;
      read.known.emplace_back(builtIn.language);
      read.byLanguage.emplace(std::string(builtIn.language), std::move(catalogue));
    }
    return read;
  }();
  return catalogues;
}

struct Choice {
  std::string language = EngineLanguage::kOriginal;
  // Null means no catalogue, so Text returns the keys themselves; being atomic, it can be read
  // from other threads while Choose writes it.
  std::atomic<const MessageCatalogue*> catalogue{nullptr};
};

Choice& Chosen() {
  static Choice choice;
  return choice;
}

}  // namespace

std::vector<std::string> EngineLanguage::Known() { return Carried().known; }

bool EngineLanguage::IsKnown(std::string_view language) {
  return language == kOriginal || CatalogueOf(language) != nullptr;
}

bool EngineLanguage::Choose(std::string_view language) {
  if (!IsKnown(language)) return false;
  Choice& choice = Chosen();
  choice.language = std::string(language);
  choice.catalogue = CatalogueOf(language);
  return true;
}

const std::string& EngineLanguage::Current() { return Chosen().language; }

std::string EngineLanguage::NameOf(std::string_view language) {
  if (language == kOriginal) return "\x93\xfa\x96\x7b\x8c\xea";  // 日本語
  const MessageCatalogue* catalogue = CatalogueOf(language);
  // A catalogue with an empty name falls back to the code, for example "en".
  const bool named = catalogue != nullptr && !catalogue->LanguageName().empty();
  return named ? catalogue->LanguageName() : std::string(language);
}

const char* EngineLanguage::Text(CatalogueKey key) {
  const MessageCatalogue* catalogue = Chosen().catalogue;
  const char* translated = catalogue == nullptr ? nullptr : catalogue->Find(key.japanese);
  return translated == nullptr ? key.japanese : translated;
}

const MessageCatalogue* EngineLanguage::CatalogueOf(std::string_view language) {
  const Catalogues& carried = Carried();
  const auto found = carried.byLanguage.find(language);
  return found == carried.byLanguage.end() ? nullptr : &found->second;
}

}  // namespace halcyra

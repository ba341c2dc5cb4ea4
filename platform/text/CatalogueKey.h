// A text the engine shows of its own (a menu item, a box, a dialog's label, a notice), named by
// its Japanese original in Shift-JIS bytes: the key of the message catalogues. A key is not a
// string, so that no text reaches the player without passing the catalogue of the language
// shown (EngineLanguage::Text).
#pragma once

namespace halcyra {

struct CatalogueKey {
  const char* japanese;  // Shift-JIS, NUL-terminated; static
};

}  // namespace halcyra

// The compiled message catalogues the programs carry, one for each po/LANGUAGE.po of the source
// tree (the build compiles and embeds them). Japanese, the engine's original, has none: its texts
// are the catalogues' keys.
#pragma once

#include <string_view>
#include <vector>

namespace halcyra {

struct BuiltInCatalogue {
  std::string_view language;  // "en"
  std::string_view moBytes;   // the catalogue in gettext's binary form (.mo)
};

// In the order of the file names; lives as long as the program.
const std::vector<BuiltInCatalogue>& BuiltInCatalogues();

}  // namespace halcyra

// The font families installed on the machine, as fontconfig knows them: the names a font chooser
// offers.
#pragma once

#include <string>
#include <vector>

namespace halcyra {

// The family names (UTF-8) of the installed outline fonts (TrueType and OpenType), sorted and
// each once; empty when fontconfig cannot be asked.
std::vector<std::string> InstalledFontFamilies();

}  // namespace halcyra

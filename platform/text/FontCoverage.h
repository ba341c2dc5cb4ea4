// Which characters a font file can draw, asked before a game ships.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace halcyra {

// The code points of wanted that the first face of the font file has no glyph for, in the order
// given; nothing when the file cannot be read as a font.
std::optional<std::vector<char32_t>> GlyphsMissingFrom(const std::string& fontFile,
                                                      const std::vector<char32_t>& wanted);

}  // namespace halcyra

/*
 * Opens the font file with its own FreeType library instance and looks up each wanted code point,
 * where a glyph index of 0 means no glyph. The face and library are released on every path, and an
 * unreadable file gives nullopt rather than an empty list.
 */
#include "platform/text/FontCoverage.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace halcyra {

std::optional<std::vector<char32_t>> GlyphsMissingFrom(const std::string& fontFile,
                                                      const std::vector<char32_t>& wanted) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return std::nullopt;
  FT_Face face = nullptr;
  if (FT_New_Face(library, fontFile.c_str(), 0, &face) != 0) {
    FT_Done_FreeType(library);
    return std::nullopt;
  }
  std::vector<char32_t> missing;
  for (const char32_t codePoint : wanted) {
    if (FT_Get_Char_Index(face, codePoint) == 0) missing.push_back(codePoint);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return missing;
}

}  // namespace halcyra

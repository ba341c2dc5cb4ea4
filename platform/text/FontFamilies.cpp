/*
 * Lists the installed scalable font families through fontconfig. Only faces whose format is
 * TrueType or CFF are kept, and the names are then sorted and made unique.
 */
#include "platform/text/FontFamilies.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

namespace halcyra {

std::vector<std::string> InstalledFontFamilies() {
  std::vector<std::string> families;
  FcConfig* config = FcInitLoadConfigAndFonts();
  // Without a fontconfig configuration the list is empty.
  if (config == nullptr) return families;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // Only the family and format fields are fetched, which is all the loop reads.
  FcObjectSet* fields = FcObjectSetBuild(FC_FAMILY, FC_FONTFORMAT, nullptr);
  FcFontSet* fonts = FcFontList(config, pattern, fields);
  for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
    FcChar8* family = nullptr;
    FcChar8* format = nullptr;
    // A face that reports no family name is skipped.
    if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch) continue;
    // Outline fonts the rasterizer reads: TrueType, and OpenType with CFF outlines.
    const bool outline = FcPatternGetString(fonts->fonts[i], FC_FONTFORMAT, 0, &format) == FcResultMatch &&
                         (std::string(reinterpret_cast<const char*>(format)) == "TrueType" ||
                          std::string(reinterpret_cast<const char*>(format)) == "CFF");
    if (outline) families.emplace_back(reinterpret_cast<const char*>(family));
  }
  if (fonts != nullptr) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(fields);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  std::sort(families.begin(), families.end());
  // Each face of a family, such as regular and bold, adds the name once, so after sorting, unique
  // leaves one entry per family.
  families.erase(std::unique(families.begin(), families.end()), families.end());
  return families;
}

}  // namespace halcyra

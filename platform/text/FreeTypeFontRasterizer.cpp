#include "platform/text/FreeTypeFontRasterizer.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/text/GameFonts.h"
#include "platform/text/ShiftJis.h"
#include "platform/text/ShiftJisCharacter.h"

namespace halcyra {
namespace {

// FreeType covers a pixel with 0..255 while the engine composes the 0..64 levels of the Windows
// grey glyphs it was written for. level = (coverage * 64 + 127) / 255 rounds to the nearest
// level and keeps 0 empty and 255 fully covered; the table spares the per-pixel arithmetic.
constexpr std::array<std::uint8_t, 256> MakeLevelTable() {
  std::array<std::uint8_t, 256> table{};
  for (int coverage = 0; coverage < 256; ++coverage) {
    table[coverage] =
        static_cast<std::uint8_t>((coverage * FontRasterizer::kFullCoverage + 127) / 255);
  }
  return table;
}
constexpr std::array<std::uint8_t, 256> kLevelOfCoverage = MakeLevelTable();

// The Windows faces the games name and the installed faces drawn alike. Keys are NameKey forms.
struct FaceAlias {
  std::string_view key;
  const char* family;
};
constexpr FaceAlias kFaceAliases[] = {
    {"ＭＳゴシック", "IPAGothic"},    {"msgothic", "IPAGothic"},
    {"ＭＳＰゴシック", "IPAPGothic"}, {"mspgothic", "IPAPGothic"},
    {"ＭＳ明朝", "IPAMincho"},        {"msmincho", "IPAMincho"},
    {"ＭＳＰ明朝", "IPAPMincho"},     {"mspmincho", "IPAPMincho"},
};

// Scripts write the same face with and without spaces and in either case.
std::string NameKey(std::string_view utf8) {
  std::string key;
  for (const char c : utf8) {
    if (c != ' ') key.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  return key;
}

std::string FamilyFor(std::string_view faceNameUtf8) {
  const std::string key = NameKey(faceNameUtf8);
  for (const FaceAlias& alias : kFaceAliases) {
    if (alias.key == key) return alias.family;
  }
  return std::string(faceNameUtf8);
}

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

const FcChar8* FcText(const char* text) { return reinterpret_cast<const FcChar8*>(text); }

// fontconfig's best scalable face of the family (empty: of any family), preferring faces that
// show the language, are monospaced and draw the asked styles themselves. Null when none matches.
Pattern MatchFace(const std::string& family, const std::string& language,
                  const FontRequest& request) {
  Pattern pattern(FcPatternCreate());
  if (!pattern) return nullptr;
  if (!family.empty()) FcPatternAddString(pattern.get(), FC_FAMILY, FcText(family.c_str()));
  FcPatternAddString(pattern.get(), FC_LANG, FcText(language.c_str()));
  FcPatternAddInteger(pattern.get(), FC_SPACING, FC_MONO);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  if (!FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern)) return nullptr;
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  return Pattern(FcFontMatch(nullptr, pattern.get(), &result));
}

bool ShowsLanguage(const FcPattern* match, const std::string& language) {
  FcLangSet* languages = nullptr;
  return FcPatternGetLangSet(match, FC_LANG, 0, &languages) == FcResultMatch &&
         FcLangSetHasLang(languages, FcText(language.c_str())) == FcLangEqual;
}

// Where a face lives: a file and the face's index within it.
struct FaceChoice {
  std::string file;
  int index = 0;
};

// One file may be known by several paths (Debian links fonts-japanese-gothic.ttf to ipag.ttf).
bool SameFace(const FaceChoice& a, const FaceChoice& b) {
  std::error_code error;
  return a.index == b.index &&
         (a.file == b.file || std::filesystem::equivalent(a.file, b.file, error));
}

std::optional<FaceChoice> ChoiceOf(const FcPattern* match) {
  FcChar8* file = nullptr;
  if (match == nullptr || FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) {
    return std::nullopt;
  }
  int index = 0;
  FcPatternGetInteger(match, FC_INDEX, 0, &index);
  return FaceChoice{reinterpret_cast<const char*>(file), index};
}

// The face of the name when it shows the language. fontconfig ranks a named family above
// language coverage, so a known family that cannot show the language wins the match and is
// passed over.
std::optional<FaceChoice> NamedFace(const std::string& family, const std::string& language,
                                    const FontRequest& request) {
  if (family.empty()) return std::nullopt;
  const Pattern named = MatchFace(family, language, request);
  if (!named || !ShowsLanguage(named.get(), language)) return std::nullopt;
  return ChoiceOf(named.get());
}

// The face name the settings start with, or none: the game's standard face, whose place the
// game's own font takes.
bool IsStandardFace(std::string_view faceNameUtf8) {
  const std::string key = NameKey(faceNameUtf8);
  return key.empty() || key == kFaceAliases[0].key;
}

void AddOnce(std::vector<FaceChoice>& faces, const std::optional<FaceChoice>& face) {
  if (!face) return;
  const auto same = [&face](const FaceChoice& other) { return SameFace(*face, other); };
  if (std::none_of(faces.begin(), faces.end(), same)) faces.push_back(*face);
}

// The faces a character is looked for in, in order: the face the player chose, the game's own
// font file (first when the player keeps the standard face), the face of the name, and last
// fontconfig's best face for the game's language, which still shows Latin text when nothing on
// the machine shows the language.
std::vector<FaceChoice> ChooseFaces(const FontRequest& request) {
  const std::string& language = GameFonts::Language();
  const std::string nameUtf8 = ShiftJisToUtf8(request.faceName);
  const std::optional<FaceChoice> named = NamedFace(FamilyFor(nameUtf8), language, request);
  std::vector<FaceChoice> faces;
  if (!IsStandardFace(nameUtf8)) AddOnce(faces, named);
  if (!GameFonts::File().empty()) AddOnce(faces, FaceChoice{GameFonts::File(), 0});
  AddOnce(faces, named);
  AddOnce(faces, ChoiceOf(MatchFace("", language, request).get()));
  return faces;
}

// Copies the rendered coverage into the engine's levels, rows padded to 4 bytes. A blank glyph
// renders as an empty bitmap and keeps only its advance.
GlyphBitmap ToLevels(const FT_GlyphSlotRec& slot) {
  const FT_Bitmap& bitmap = slot.bitmap;
  GlyphBitmap glyph;
  glyph.advance = static_cast<int>((slot.advance.x + 32) >> 6);
  glyph.width = static_cast<int>(bitmap.width);
  glyph.height = static_cast<int>(bitmap.rows);
  glyph.pitch = (glyph.width + 3) & ~3;
  glyph.originX = slot.bitmap_left;
  glyph.originY = slot.bitmap_top;
  glyph.levels.assign(static_cast<std::size_t>(glyph.pitch) * glyph.height, 0);
  // The smooth renderer writes the top row first, so its pitch is positive.
  const unsigned char* source = bitmap.buffer;
  std::uint8_t* target = glyph.levels.data();
  for (int row = 0; row < glyph.height; ++row, source += bitmap.pitch, target += glyph.pitch) {
    for (int x = 0; x < glyph.width; ++x) target[x] = kLevelOfCoverage[source[x]];
  }
  return glyph;
}

// One face of a font, with the styles it lacks and has synthesised.
struct Face {
  FT_Face face = nullptr;
  std::string file;
  bool emboldens = false;
  bool slants = false;
};

// Outlines only (no embedded bitmaps), so every size is anti-aliased and can be synthesised.
std::optional<GlyphBitmap> Rasterise(const Face& face, FT_UInt index) {
  if (FT_Load_Glyph(face.face, index, FT_LOAD_NO_BITMAP) != 0) return std::nullopt;
  // Thickened after slanting, so strokes grow evenly across their slanted direction.
  if (face.slants) FT_GlyphSlot_Oblique(face.face->glyph);
  if (face.emboldens) FT_GlyphSlot_Embolden(face.face->glyph);
  // The normal mode always renders 8-bit coverage, one byte a pixel.
  if (FT_Render_Glyph(face.face->glyph, FT_RENDER_MODE_NORMAL) != 0) return std::nullopt;
  return ToLevels(*face.face->glyph);
}

// The glyph from the first face that has one.
std::optional<GlyphBitmap> RasteriseFromFirst(const std::vector<Face>& faces, std::uint16_t code) {
  const std::optional<char32_t> codePoint = ShiftJisCodePoint(code);
  if (!codePoint) return std::nullopt;
  for (const Face& face : faces) {
    const FT_UInt index = FT_Get_Char_Index(face.face, *codePoint);
    if (index != 0) return Rasterise(face, index);
  }
  return std::nullopt;
}

}  // namespace

struct FreeTypeFontRasterizer::Font {
  std::vector<Face> faces;  // never empty
  // By Shift-JIS code; an empty entry remembers that there is nothing to draw.
  std::unordered_map<std::uint16_t, std::optional<GlyphBitmap>> glyphs;

  ~Font() {
    for (const Face& face : faces) FT_Done_Face(face.face);
  }
};

struct FreeTypeFontRasterizer::State {
  FT_Library library = nullptr;
  std::vector<std::unique_ptr<Font>> fonts;  // indexed by id; closed ids hold null

  ~State() {
    fonts.clear();
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

FreeTypeFontRasterizer::FreeTypeFontRasterizer() : state_(std::make_unique<State>()) {
  if (FT_Init_FreeType(&state_->library) != 0) state_->library = nullptr;
}

FreeTypeFontRasterizer::~FreeTypeFontRasterizer() = default;

// A face that cannot be read or sized is left out; the font opens when any face does.
int FreeTypeFontRasterizer::OpenFont(const FontRequest& request) {
  if (state_->library == nullptr || request.height < 1 || request.height > kMaxHeight) return -1;
  auto font = std::make_unique<Font>();
  for (const FaceChoice& choice : ChooseFaces(request)) {
    FT_Face face = nullptr;
    if (FT_New_Face(state_->library, choice.file.c_str(), choice.index, &face) != 0) continue;
    // A zero width asks for the em box's height alone, keeping the face's own proportions.
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(request.height)) != 0) {
      FT_Done_Face(face);
      continue;
    }
    // The face's own flags decide, since fontconfig's configuration may already report a
    // regular face as bold or oblique when it plans the same synthesis for its own renderers.
    font->faces.push_back(Face{face, choice.file,
                               request.bold && (face->style_flags & FT_STYLE_FLAG_BOLD) == 0,
                               request.italic && (face->style_flags & FT_STYLE_FLAG_ITALIC) == 0});
  }
  if (font->faces.empty()) return -1;
  return Store(std::move(font));
}

bool FreeTypeFontRasterizer::RenderGlyph(int font, std::uint16_t shiftJisCode, GlyphBitmap& out) {
  Font* found = Find(font);
  if (found == nullptr) return false;
  auto [entry, isNew] = found->glyphs.try_emplace(shiftJisCode);
  if (isNew) entry->second = RasteriseFromFirst(found->faces, shiftJisCode);
  if (!entry->second) return false;
  out = *entry->second;
  return true;
}

int FreeTypeFontRasterizer::Ascent(int font) const {
  const Font* found = Find(font);
  if (found == nullptr) return 0;
  return static_cast<int>((found->faces.front().face->size->metrics.ascender + 63) >> 6);
}

std::string FreeTypeFontRasterizer::FaceFileOf(int font) const {
  const Font* found = Find(font);
  return found != nullptr ? found->faces.front().file : std::string();
}

std::vector<std::string> FreeTypeFontRasterizer::FaceFilesOf(int font) const {
  std::vector<std::string> files;
  if (const Font* found = Find(font)) {
    for (const Face& face : found->faces) files.push_back(face.file);
  }
  return files;
}

void FreeTypeFontRasterizer::CloseFont(int font) {
  if (Find(font) != nullptr) state_->fonts[static_cast<std::size_t>(font)].reset();
}

FreeTypeFontRasterizer::Font* FreeTypeFontRasterizer::Find(int font) const {
  if (font < 0 || static_cast<std::size_t>(font) >= state_->fonts.size()) return nullptr;
  return state_->fonts[static_cast<std::size_t>(font)].get();
}

int FreeTypeFontRasterizer::Store(std::unique_ptr<Font> font) {
  std::vector<std::unique_ptr<Font>>& fonts = state_->fonts;
  for (std::size_t id = 0; id < fonts.size(); ++id) {
    if (!fonts[id]) {
      fonts[id] = std::move(font);
      return static_cast<int>(id);
    }
  }
  fonts.push_back(std::move(font));
  return static_cast<int>(fonts.size() - 1);
}

}  // namespace halcyra

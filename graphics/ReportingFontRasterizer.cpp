/*
 * Passes each call to the wrapped rasterizer and watches two results: a negative font from
 * OpenFont and a false from RenderGlyph. The first failed open with a height of at least 1 is
 * reported once per object, kept by noFontReported_. A failed glyph goes through
 * ReportMissingGlyph, which drops bytes and control codes that are no character and records each
 * reported code point in reported_. Tell sends both kinds of report to ErrorReporter::ErrorBox
 * when the borrowed debug switch is on and a reporter exists, and to the console writer otherwise.
 */
#include "graphics/ReportingFontRasterizer.h"

#include <optional>
#include <utility>

#include "graphics/ErrorReporter.h"
#include "platform/dialogs/MessageBoxDialog.h"
#include "platform/text/ShiftJis.h"
#include "platform/text/ShiftJisCharacter.h"

namespace halcyra {
namespace {

constexpr char kMissingGlyphCaption[] = "Missing glyph";
constexpr char kMissingFontCaption[] = "Missing font";

}  // namespace

ReportingFontRasterizer::ReportingFontRasterizer(std::unique_ptr<FontRasterizer> inner,
                                                 FaceFiles faceFiles, ErrorReporter* errors,
                                                 const bool& debugMode)
    : inner_(std::move(inner)),
      faceFiles_(std::move(faceFiles)),
      errors_(errors),
      debugMode_(debugMode) {}

// A height out of range is the script's fault and not this report's.
int ReportingFontRasterizer::OpenFont(const FontRequest& request) {
  const int font = inner_->OpenFont(request);
  // A negative handle means no font. Heights below 1, and any failure after the first report, pass
  // back unreported.
  if (font >= 0 || request.height < 1 || noFontReported_) return font;
  noFontReported_ = true;
  Tell(kMissingFontCaption,
       "No font could be opened for the face " + request.faceName +
           "; the game's text cannot be shown. Install a font for the game's language (Debian: "
           "fonts-ipafont-gothic for Japanese) or name the game's font in game.ini ([Game] "
           "Font=).");
  return font;
}

bool ReportingFontRasterizer::RenderGlyph(int font, std::uint16_t shiftJisCode, GlyphBitmap& out) {
  if (inner_->RenderGlyph(font, shiftJisCode, out)) return true;
  ReportMissingGlyph(font, shiftJisCode);
  return false;
}

// Bytes that are not a character (Shift-JIS leaves single bytes from 0x80 undefined but for the
// half-width kana), control characters and fonts that are not open are no glyph a font could
// lack.
void ReportingFontRasterizer::ReportMissingGlyph(int font, std::uint16_t code) {
  // For example, 0x85 is dropped here, while 0xB1 (half-width kana) and two-byte codes go on.
  const bool undefinedByte = code >= 0x80 && code <= 0xFF && (code < 0xA1 || code > 0xDF);
  if (undefinedByte) return;
  const std::optional<char32_t> codePoint = ShiftJisCodePoint(code);
  if (!codePoint || *codePoint < U' ' || *codePoint == U'\x7F' ||
      reported_.contains(*codePoint)) {
    return;
  }
  // An empty file list returns before the code point is recorded, so the same character can still
  // be reported later for a font that has files.
  const std::vector<std::string> files = faceFiles_(font);
  if (files.empty()) return;
  reported_.insert(*codePoint);
  std::string tried;
  // Joins the files with ", ", for example "a.ttf, b.ttc".
  for (const std::string& file : files) tried += (tried.empty() ? "" : ", ") + file;
  Tell(kMissingGlyphCaption, "No font has a glyph for " + CodePointName(*codePoint) + " (" +
                                 ShiftJisCharacter(code) +
                                 "); the text shows without it. Fonts tried: " +
                                 Utf8ToShiftJis(tried));
}

void ReportingFontRasterizer::Tell(const char* caption, const std::string& text) const {
  // debugMode_ is a reference, so the switch is read at each report and not at construction.
  if (debugMode_ && errors_ != nullptr) {
    errors_->ErrorBox(caption, text);
    return;
  }
  MessageBoxRequest box;
  box.caption = caption;
  box.text = text;
  MessageBoxDialog::WriteToConsole(box);
}

}  // namespace halcyra

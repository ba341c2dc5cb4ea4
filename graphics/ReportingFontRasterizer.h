// A font rasterizer that says when text would go missing: a character that no face of its font
// has a glyph for is reported once a run, naming the character (U+XXXX and the character) and
// the font's files, and a font that cannot be opened at all is reported once a run. A report is
// a box in debug mode (ErrorReporter::ErrorBox), else a line on standard error and in the log.
// Everything else is the wrapped rasterizer's.
//
// Ownership: owns the wrapped rasterizer; borrows the reporter and the debug switch, which must
// outlive it. Threading: one thread.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/text/FontRasterizer.h"

namespace halcyra {

class ErrorReporter;

class ReportingFontRasterizer final : public FontRasterizer {
 public:
  // The files a font of the wrapped rasterizer looks for characters in, in order.
  using FaceFiles = std::function<std::vector<std::string>(int font)>;

  // errors may be null: the reports then go to standard error in debug mode too.
  ReportingFontRasterizer(std::unique_ptr<FontRasterizer> inner, FaceFiles faceFiles,
                          ErrorReporter* errors, const bool& debugMode);

  int OpenFont(const FontRequest& request) override;
  bool RenderGlyph(int font, std::uint16_t shiftJisCode, GlyphBitmap& out) override;
  int Ascent(int font) const override { return inner_->Ascent(font); }
  std::string FaceFileOf(int font) const override { return inner_->FaceFileOf(font); }
  void CloseFont(int font) override { inner_->CloseFont(font); }

 private:
  void ReportMissingGlyph(int font, std::uint16_t code);
  // A report (Shift-JIS) with its caption.
  void Tell(const char* caption, const std::string& text) const;

  std::unique_ptr<FontRasterizer> inner_;
  FaceFiles faceFiles_;
  ErrorReporter* errors_;
  const bool& debugMode_;
  std::set<char32_t> reported_;  // the characters reported as having no glyph
  bool noFontReported_ = false;
};

}  // namespace halcyra

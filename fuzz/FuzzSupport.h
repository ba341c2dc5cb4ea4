// What every fuzz target shares: a private folder to lay fuzzed bytes out as game files,
// reporters that drop what the parsers report (a report is a handled fault, not a finding), and
// a font of plain boxes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "graphics/ErrorReporter.h"
#include "media/SoundErrorReporter.h"
#include "platform/text/FontRasterizer.h"
#include "script/ScriptReader.h"

namespace halcyra::fuzz {

// Makes a fresh folder under the temporary folder and enters it, once per process, so that game
// paths ("scr\\fuzz.scr") name files of this run only. Aborts when the folder cannot be made:
// a target that cannot lay out its input would fuzz nothing.
void EnterFuzzFolder();

// Writes size bytes of data as the file at a relative host path, creating its folder; aborts
// when it cannot, for the same reason.
void WriteFuzzFile(std::string_view relativePath, const std::uint8_t* data, std::size_t size);

// A promise of the parser's interface that the fuzzed input broke: printed, then the run stops
// as at a crash, so that libFuzzer keeps the input.
void Require(bool holds, const char* promise);

class DroppedErrors : public ErrorReporter, public SoundErrorReporter, public ScriptErrorSink {
 public:
  void SystemError(std::string_view, int, std::string_view, std::string_view) override {}
  void ErrorBox(std::string_view, std::string_view) override {}
  void Report(const MessageBoxRequest&) override {}
  void ScriptError(std::string_view, std::string_view) override {}
};

// Glyphs of one fixed box for every character (none for a two-byte code whose second byte is
// below 0x40), so that targets spend their time on layout rather than on a font library; each box
// reaches a little past its cell, to test the edges of the surfaces it is drawn into.
class BoxRasterizer : public FontRasterizer {
 public:
  static constexpr int kAscent = 20;
  BoxRasterizer();
  int OpenFont(const FontRequest&) override { return opened_++; }
  bool RenderGlyph(int font, std::uint16_t code, GlyphBitmap& out) override;
  int Ascent(int) const override { return kAscent; }
  std::string FaceFileOf(int) const override { return "box"; }
  void CloseFont(int) override {}

 private:
  GlyphBitmap glyph_;
  int opened_ = 0;
};

}  // namespace halcyra::fuzz

#include "tools/halcyra-tool/MediaFileCheck.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "graphics/CDIB.h"
#include "graphics/CPSD.h"
#include "graphics/GraphicsContext.h"
#include "media/CDS.h"
#include "media/SoundFileCheck.h"
#include "media/StandardMidiFile.h"
#include "platform/codecs/MovieDecoder.h"
#include "platform/files/FileSystem.h"
#include "platform/text/ShiftJis.h"
#include "scenario/MediaCommands.h"
#include "script/ScriptReader.h"
#include "script/StatementShapes.h"
#include "tools/halcyra-tool/FirstErrorReport.h"
#include "tools/halcyra-tool/GameFiles.h"

namespace halcyra {
namespace {

// A name the game only knows while it runs ("&F10", a flag's text), no picture at all (NULL),
// or a define that did not expand.
bool NamesAFile(const std::string& name) {
  return !name.empty() && name[0] != '&' && name != "NULL" &&
         !ScriptReader::IsLeadByte(static_cast<unsigned char>(name[0]));
}

bool IsFileKind(ArgumentKind kind) {
  return kind == ArgumentKind::kPicture || kind == ArgumentKind::kSound ||
         kind == ArgumentKind::kMovie || kind == ArgumentKind::kMidi;
}

ScriptLint::FileKind FileKindOf(ArgumentKind kind) {
  switch (kind) {
    case ArgumentKind::kSound: return ScriptLint::FileKind::kSound;
    case ArgumentKind::kMovie: return ScriptLint::FileKind::kMovie;
    case ArgumentKind::kMidi: return ScriptLint::FileKind::kMidi;
    default: return ScriptLint::FileKind::kPicture;
  }
}

// The first line of a box's text: its words, without the file name the box adds below them.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

}  // namespace

std::vector<LintFinding> MediaFileCheck::Check(const LintStatement& statement) {
  std::vector<LintFinding> found;
  const StatementShape* shape = StatementShapes::Find(statement.word);
  if (shape == nullptr) return found;
  for (std::size_t i = 0; i < shape->arguments.size() && i < statement.arguments.size(); ++i) {
    const ArgumentKind kind = shape->arguments[i].kind;
    const std::string& name = statement.arguments[i];
    if (!IsFileKind(kind) || !NamesAFile(name)) continue;
    const Kind fileKind = FileKindOf(kind);
    // A missing file is ScriptLint's report; one that opens is opened once.
    if (!files_.Exists(fileKind, name)) continue;
    if (!opened_.emplace(std::make_pair(fileKind, name), true).second) continue;
    const std::string fault =
        Fault(fileKind, name, UseOf(statement.word, shape->arguments[i].name));
    if (!fault.empty()) found.push_back({statement.line, fault, ""});
  }
  return found;
}

// Backgrounds and event pictures (bg…, ev…, the background of bg2…bg4_fi) fill the screen;
// sprites (sp…, and the sprites beside a background) stand on it.
MediaFileCheck::Use MediaFileCheck::UseOf(std::string_view word, std::string_view argument) {
  if (word.starts_with("sp")) return Use::kSprite;
  if (!word.starts_with("bg") && !word.starts_with("ev")) return Use::kCells;
  return argument == "picture" || argument == "background" ? Use::kBackground : Use::kSprite;
}

std::string MediaFileCheck::Fault(Kind kind, const std::string& name, Use use) {
  switch (kind) {
    case Kind::kPicture: return PictureFault(name, use);
    case Kind::kSound: return SoundFault(name);
    case Kind::kMovie: return MovieFault(name);
    case Kind::kMidi: return MidiFault(name);
    case Kind::kScript: break;
  }
  return "";
}

// The game takes cg\NAME.bmp before cg\NAME.psd; bitmaps are read whole by their own reader.
std::string MediaFileCheck::PictureFault(const std::string& name, Use use) {
  if (files_.HasPicture("cg\\" + name + ".bmp")) return "";
  const std::string path = "cg\\" + name + ".psd";
  FirstErrorReport report;
  GraphicsContext context;
  context.errors = &report;
  context.pictures = &files_.PictureArchive();
  CPSD document(context);
  const std::string shown = "cg/" + name + ".psd";
  if (!document.Load(path)) {
    return "picture \"" + name + "\" cannot be shown: " + Utf8ToShiftJis(report.text);
  }
  if (use == Use::kCells) return "";
  const std::string size =
      std::to_string(document.GetWidth()) + "x" + std::to_string(document.GetHeight());
  if (document.IsLayered() && document.GetLayerCount() >= 2) {
    return "picture \"" + name + "\" has " + std::to_string(document.GetLayerCount()) +
           " layers, which the engine plays as animation cells, each alone in turn; if they make "
           "one still picture, flatten it: halcyra-tool picture " + shown + " --flatten OUT.psd";
  }
  if (use == Use::kBackground &&
      (document.GetWidth() < CDIB::kWidth || document.GetHeight() < CDIB::kHeight)) {
    return "picture \"" + name + "\" is " + size + ", smaller than the 800x600 screen it fills "
           "as a background: the rest of the screen stays black";
  }
  if (use == Use::kSprite && document.GetHeight() > CDIB::kHeight) {
    return "picture \"" + name + "\" is " + size + ", taller than the 600-pixel screen a sprite "
           "stands on: part of it is never seen";
  }
  return "";
}

std::string MediaFileCheck::SoundFault(const std::string& name) {
  std::string reason;
  if (SoundFileCheck::Playable("wav\\" + name + ".wav", &files_.SoundArchive(), reason)) return "";
  return "sound \"" + name + "\" cannot be played: " + FirstLine(reason);
}

// Opened and its first picture decoded, as the movie statement starts it.
std::string MediaFileCheck::MovieFault(const std::string& name) {
  std::string error;
  const std::unique_ptr<MovieDecoder> decoder = MovieDecoder::Open(
      HostPath(MoviePath(name)), CDIB::kWidth, CDIB::kHeight, CDS::kSampleRate, error);
  if (decoder == nullptr) {
    // Without a reason, the first Open already said that movies cannot play here.
    return error.empty() ? "" : "movie \"" + name + "\" cannot be played: " + error;
  }
  if (!decoder->HasPictures()) return "";
  std::vector<std::uint32_t> picture(static_cast<std::size_t>(CDIB::kWidth) * CDIB::kHeight);
  std::int64_t milliseconds = 0;
  if (decoder->NextPicture(picture.data(), milliseconds)) return "";
  const std::string reason =
      decoder->LastError().empty() ? "no picture decodes" : decoder->LastError();
  return "movie \"" + name + "\" cannot be played: " + reason;
}

std::string MediaFileCheck::MidiFault(const std::string& name) {
  std::string bytes;
  std::string error;
  if (!ReadWholeFile(HostPath(name + ".mid"), bytes)) {
    error = "the file cannot be read";
  } else if (StandardMidiFile::Check(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                     bytes.size(), error)) {
    return "";
  }
  return "MIDI file \"" + name + "\" cannot be played: " + error;
}

}  // namespace halcyra

// halcyra-tool arc: pack, list and extract archives, and scramble scripts.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "graphics/CPSD.h"
#include "graphics/GraphicsContext.h"
#include "media/VorbisWave.h"
#include "platform/text/ShiftJis.h"
#include "resource/CArcFile.h"
#include "resource/PictureMember.h"
#include "resource/ScrambleKey.h"
#include "tools/halcyra-tool/ArchiveWriter.h"
#include "tools/halcyra-tool/Commands.h"
#include "tools/halcyra-tool/ForeignPicture.h"
#include "tools/halcyra-tool/HostFiles.h"
#include "tools/halcyra-tool/PictureEncoder.h"

namespace halcyra {
namespace {

namespace fs = std::filesystem;

// Printed to stdout with exit status 0 for --help, and to stderr with status 1 when no action is
// given. The promises it makes about Ogg renaming, refused picture formats and layered notes are
// carried out by AddFile below.
constexpr const char* kUsage =
    "usage: halcyra-tool arc pack OUT.dat FOLDER|FILE... [--scramble] [--chained]\n"
    "       halcyra-tool arc list ARCHIVE [--scramble] [--chained]\n"
    "       halcyra-tool arc extract ARCHIVE OUTDIR [--scramble] [--chained] [--raw]\n"
    "       halcyra-tool arc scramble-script IN.scr OUT.scr\n"
    "\n"
    "pack      writes an archive of the given files, or of the files directly inside each given\n"
    "          folder (sorted by name; subfolders are not included). Members are named by file\n"
    "          name, converted to Shift-JIS: at most 23 bytes, unique without regard to case.\n"
    "          Pictures (.bmp, .psd) are stored LZSS-compressed behind their 4-byte length.\n"
    "          A PSD of several layers with transparency is stored as it is, with a note: the\n"
    "          engine plays its layers as animation cells (flatten a still picture first with\n"
    "          halcyra-tool picture IN.psd --flatten OUT.psd).\n"
    "          Ogg Vorbis files (NAME.ogg, NAME.oga) are stored as NAME.wav in the Vorbis-in-WAVE\n"
    "          form the engine plays (as \"halcyra-tool sound wrap\" writes it).\n"
    "          PNG, JPEG, GIF, WebP and TIFF files are refused (the engine cannot read them):\n"
    "          convert them first (halcyra-tool picture IN.png --out OUT.psd); no archive is\n"
    "          written then.\n"
    "list      prints one line per member: name, offset and size in bytes, tab-separated.\n"
    "extract   writes every member into OUTDIR; pictures are decoded back to their plain bytes\n"
    "          unless --raw asks for the bytes as stored.\n"
    "scramble-script\n"
    "          writes the scrambled form of a plain script: the marker \"X\", then every byte\n"
    "          after the first scrambled with the engine key.\n"
    "\n"
    "--scramble  the archive's directory and picture headers are scrambled (scr.dat, cg.dat)\n"
    "--chained   the chained layout instead of the indexed one the engine's archives use\n"
    "--raw       extract: keep pictures as stored\n";

// ParseOptions fills this from the arguments after the one RunArcCommand skips. RunArcCommand then
// removes the action word from the front of operands, so each action sees only its own operands,
// in command-line order.
struct Options {
  std::vector<std::string> operands;
  bool scramble = false;
  bool chained = false;
  bool raw = false;
  bool help = false;
};

// Every error path ends here. The message goes to stderr with the command's prefix, and the
// returned 1 becomes the exit status.
int Fail(const std::string& message) {
  std::fprintf(stderr, "halcyra-tool arc: %s\n", message.c_str());
  return 1;
}

// Flags may sit anywhere among the operands, and repeating a flag just sets it true again. A lone
// "-" has size 1, so it is kept as an operand. Parsing stops at the first unknown option and
// leaves options partly filled.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
  for (int i = 0; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--scramble") {
      options.scramble = true;
    } else if (argument == "--chained") {
      options.chained = true;
    } else if (argument == "--raw") {
      options.raw = true;
    } else if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else if (argument.size() > 1 && argument[0] == '-') {
      error = "unknown option " + std::string(argument);
      return false;
    } else {
      options.operands.emplace_back(argument);
    }
  }
  return true;
}

// The files a pack operand names: the file itself, or the regular files directly in a folder.
bool CollectInputs(const std::string& operand, std::vector<fs::path>& files, std::string& error) {
  std::error_code code;
  const fs::path path(operand);
  // The non-throwing overloads turn an unreadable path into false rather than an exception, so it
  // falls through to the folder test and then to the "no such" error.
  if (fs::is_regular_file(path, code)) {
    files.push_back(path);
    return true;
  }
  if (!fs::is_directory(path, code)) {
    error = "no such file or folder: " + operand;
    return false;
  }
  std::vector<fs::path> found;
  // If the iterator cannot be made, the loop does not run and code stays set, so the check below
  // catches it.
  for (const fs::directory_entry& entry : fs::directory_iterator(path, code)) {
    if (entry.is_regular_file(code)) found.push_back(entry.path());
  }
  if (code) {
    error = "cannot read folder " + operand;
    return false;
  }
  // Sorting happens within each folder only, while operands keep their command-line order. For
  // example, "pack out.dat b a/" stores b first, then a's files by name.
  std::sort(found.begin(), found.end());
  files.insert(files.end(), found.begin(), found.end());
  return true;
}

// The member name of a host file: its file name in Shift-JIS, which must convert both ways.
bool MemberNameOf(const fs::path& file, std::string& name, std::string& error) {
  // The round trip rejects names that Shift-JIS cannot hold: if the conversion lost or replaced
  // any character, converting back would not give the same UTF-8 string.
  const std::string utf8 = file.filename().string();
  name = Utf8ToShiftJis(utf8);
  if (ShiftJisToUtf8(name) != utf8) {
    error = "file name \"" + utf8 + "\" cannot be written in Shift-JIS";
    return false;
  }
  return true;
}

// Packing a picture the engine cannot read would only fail later, in the game, when it is shown.
std::string ForeignPictureAdvice(const fs::path& file, const std::string& format) {
  // Only PNG gets a ready command line, naming the file and a .psd of the same stem beside it;
  // every other format is told to go through PNG first. For example, art/bg.png yields "...
  // picture 'art/bg.png' --out 'art/bg.psd'".
  fs::path psd = file;
  psd.replace_extension(".psd");
  const std::string advice =
      format == "PNG" ? "convert it with halcyra-tool picture '" + file.string() + "' --out '" +
                            psd.string() + "' (alpha is kept)"
                      : "save it as PNG, then convert it with halcyra-tool picture IN.png --out "
                        "OUT.psd (alpha is kept)";
  return "cannot pack " + file.string() + ": it is a " + format +
         " picture, which the engine cannot read (it reads BMP and PSD); " + advice +
         ", and pack the PSD in its place; no archive was written";
}

// ".oga" is the name sound themes give the same Ogg audio.
bool IsOggName(const std::string& name) {
  // The name must be longer than the four-character extension, so a bare ".ogg" does not count.
  // The test uses the archive's own member-name comparison.
  if (name.size() <= 4) return false;
  const std::string extension = name.substr(name.size() - 4);
  return CArcFile::SameMemberName(extension, ".ogg") ||
         CArcFile::SameMemberName(extension, ".oga");
}

// The engine reads WAVE files only: an Ogg Vorbis file goes in as the WAVE that holds it.
bool WrapOgg(const fs::path& file, std::string& name, std::vector<std::uint8_t>& bytes,
             std::string& error) {
  // The wrapper's message is prefixed with the file and the note that nothing is written. Name and
  // bytes change only on success, and the last four bytes are swapped, so "theme.oga" becomes
  // "theme.wav".
  std::vector<std::uint8_t> wave;
  if (!VorbisWave::Wrap(bytes, wave, error)) {
    error = "cannot pack " + file.string() + ": " + error + "; no archive was written";
    return false;
  }
  name = name.substr(0, name.size() - 4) + ".wav";
  bytes = std::move(wave);
  return true;
}

// The engine plays the layers of a document with transparency as animation cells; one whose
// layers make a still picture shows each alone in turn. Packed as it is, with a note of how to
// flatten it.
void NoteLayeredDocument(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  // This loader gets a context of its own, used only for this check. A load failure, a flat
  // document or a single layer leaves no note, and packing goes on in every case.
  GraphicsContext quiet;
  CPSD document(quiet);
  if (!document.LoadData(bytes, file.filename().string()) || !document.IsLayered() ||
      document.GetLayerCount() < 2) {
    return;
  }
  std::fprintf(stderr,
               "halcyra-tool arc: note: %s has %d layers, which the engine plays as animation "
               "cells; if they make one still picture, flatten it first: halcyra-tool picture "
               "%s --flatten OUT.psd\n",
               file.string().c_str(), document.GetLayerCount(), file.string().c_str());
}

// The order matters. The member name is settled first. Ogg is wrapped before the foreign-picture
// test, and only names the picture test accepts are re-encoded, with the scramble flag, so stored
// picture headers match the archive's layout.
bool AddFile(const fs::path& file, const Options& options, ArchiveWriter& writer,
             std::string& error) {
  std::string name;
  if (!MemberNameOf(file, name, error)) return false;
  std::vector<std::uint8_t> bytes;
  if (!ReadHostFile(file, bytes)) {
    error = "cannot read " + file.string();
    return false;
  }
  // After wrapping, the name ends in .wav, so the picture test below cannot take the sound for a
  // picture.
  if (IsOggName(name) && !WrapOgg(file, name, bytes, error)) return false;
  // The test uses the host file name and the (possibly wrapped) contents. A non-empty format name
  // aborts the whole pack, because Pack returns at the first error, before Write.
  const std::string foreign = ForeignPictureFormat(file.filename().string(), bytes);
  if (!foreign.empty()) {
    error = ForeignPictureAdvice(file, foreign);
    return false;
  }
  if (IsPictureName(name)) {
    NoteLayeredDocument(file, bytes);
    std::vector<std::uint8_t> stored;
    if (!EncodePicture(bytes, options.scramble, stored, error)) {
      error = "cannot store " + file.string() + ": " + error;
      return false;
    }
    bytes = std::move(stored);
  }
  // The bytes are moved into the writer, so they must not be used after this call.
  return writer.Add(name, std::move(bytes), error);
}

// Inputs are collected and added in full before anything is written, so a failure in any file
// leaves no archive on disk.
int Pack(const Options& options) {
  if (options.operands.size() < 2) return Fail("pack needs OUT.dat and at least one input");
  std::vector<fs::path> files;
  std::string error;
  for (std::size_t i = 1; i < options.operands.size(); ++i) {
    if (!CollectInputs(options.operands[i], files, error)) return Fail(error);
  }
  ArchiveWriter writer(options.chained, options.scramble);
  const fs::path output(options.operands[0]);
  for (const fs::path& file : files) {
    // Packing a folder into an archive inside it must not swallow an earlier archive.
    std::error_code code;
    // If the output does not exist yet, equivalent reports an error and returns false, so the file
    // is added as usual.
    if (fs::equivalent(file, output, code)) continue;
    if (!AddFile(file, options, writer, error)) return Fail(error);
  }
  if (!writer.Write(output, error)) return Fail(error);
  return 0;
}

// Archives are opened through the engine's reader, which takes game paths (Shift-JIS).
bool OpenArchive(const std::string& path, const Options& options, CArcFile& archive) {
  // The host path is converted like a game path, and both flags pass straight through. The archive
  // must therefore be opened with the same --scramble and --chained it was packed with.
  return archive.Open(Utf8ToShiftJis(path), options.scramble, options.chained);
}

// This message is shared by list and extract.
std::string OpenFailure(const std::string& path) {
  return "cannot open archive " + path +
         " (missing, damaged, or opened with the wrong --scramble/--chained)";
}

// Every entry is printed, even one with a bad range. Select is tried only to count entries lying
// outside the file, and that count turns the exit status to 1 after all lines are printed.
int List(const Options& options) {
  if (options.operands.size() != 1) return Fail("list needs exactly one ARCHIVE");
  CArcFile archive;
  if (!OpenArchive(options.operands[0], options, archive)) {
    return Fail(OpenFailure(options.operands[0]));
  }
  int outside = 0;
  for (int i = 0; i < archive.GetCount(); ++i) {
    std::printf("%s\t%u\t%u\n", ShiftJisToUtf8(archive.GetName(i)).c_str(),
                static_cast<unsigned>(archive.GetOffset(i)),
                static_cast<unsigned>(archive.GetEntrySize(i)));
    if (!archive.Select(i)) ++outside;
  }
  if (outside > 0) {
    return Fail(std::to_string(outside) +
                " member(s) lie outside the archive file (damaged, or wrong --scramble?)");
  }
  return 0;
}

// A member name that is safe as a file name inside the output folder.
bool IsSafeFileName(const std::string& name) {
  // The check runs on the UTF-8 form: an empty name, ".", "..", or any name with '/' is rejected
  // before it is joined to the output folder.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// The steps run in a fixed order: name check, then Select, then GetSize, then Read. GetSize takes
// no index, so it is called only after Select has picked the member.
bool ExtractMember(CArcFile& archive, int index, const Options& options, const fs::path& folder,
                   std::string& error) {
  const std::string name = ShiftJisToUtf8(archive.GetName(index));
  if (!IsSafeFileName(name)) {
    error = "member " + std::to_string(index) + " has an unusable file name \"" + name + "\"";
    return false;
  }
  if (!archive.Select(index)) {
    error = "member \"" + name + "\" lies outside the archive file";
    return false;
  }
  std::vector<std::uint8_t> bytes(archive.GetSize());
  if (archive.Read(bytes.data(), bytes.size()) != bytes.size()) {
    error = "cannot read member \"" + name + "\"";
    return false;
  }
  // When decoding succeeds, bytes hold the plain picture that is written out. --raw skips decoding
  // and writes the bytes as stored.
  if (!options.raw && IsPictureName(name) && !DecodePicture(bytes, options.scramble, name)) {
    error = "member \"" + name + "\" is not a valid stored picture (use --raw to keep it as is)";
    return false;
  }
  if (!WriteHostFile(folder / name, bytes)) {
    error = "cannot write " + (folder / name).string();
    return false;
  }
  return true;
}

// The first failing member stops the loop, and members already written stay in the folder.
int Extract(const Options& options) {
  if (options.operands.size() != 2) return Fail("extract needs ARCHIVE and OUTDIR");
  CArcFile archive;
  if (!OpenArchive(options.operands[0], options, archive)) {
    return Fail(OpenFailure(options.operands[0]));
  }
  const fs::path folder(options.operands[1]);
  std::error_code code;
  // The result of create_directories is ignored; the is_directory test that follows covers both an
  // existing folder and a newly made one.
  fs::create_directories(folder, code);
  if (!fs::is_directory(folder, code)) return Fail("cannot create folder " + folder.string());
  std::string error;
  for (int i = 0; i < archive.GetCount(); ++i) {
    if (!ExtractMember(archive, i, options, folder, error)) return Fail(error);
  }
  return 0;
}

// The script loader reads byte 0 as a marker and unscrambles bytes 1.. with key bytes 0.. when
// the marker is "X"; a plain script's byte 0 is never executed, so it is replaced by the marker.
int ScrambleScript(const Options& options) {
  if (options.operands.size() != 2) return Fail("scramble-script needs IN.scr and OUT.scr");
  std::vector<std::uint8_t> bytes;
  if (!ReadHostFile(options.operands[0], bytes)) return Fail("cannot read " + options.operands[0]);
  // Refusing a file that already starts with the marker keeps a script from being scrambled twice.
  if (!bytes.empty() && bytes[0] == 'X') {
    return Fail(options.operands[0] + " already begins with the scrambled marker \"X\"");
  }
  // An empty file becomes the bare one-byte marker, with nothing after it to scramble.
  if (bytes.empty()) bytes.push_back(0);
  bytes[0] = 'X';
  // The size leaves out the marker, and the key starts at its first byte for script byte 1.
  Scramble(bytes.data() + 1, bytes.size() - 1, 0);
  if (!WriteHostFile(options.operands[1], bytes)) {
    return Fail("cannot write " + options.operands[1]);
  }
  return 0;
}

// There is one row per action. RunAction uses the two flags to reject options an action does not
// take before running it.
struct Action {
  const char* name;
  int (*run)(const Options& options);
  bool takesLayout;  // --scramble and --chained apply
  bool takesRaw;
};

// RunArcCommand looks actions up by exact name. scramble-script works on no archive, so it takes
// neither layout flag.
constexpr Action kActions[] = {
    {"pack", Pack, true, false},
    {"list", List, true, false},
    {"extract", Extract, true, true},
    {"scramble-script", ScrambleScript, false, false},
};

// For example, "extract --raw" runs, while "list --raw" exits 1 with "list takes no --raw".
int RunAction(const Action& action, const Options& options) {
  if (!action.takesLayout && (options.scramble || options.chained)) {
    return Fail(std::string(action.name) + " takes no --scramble or --chained");
  }
  if (!action.takesRaw && options.raw) return Fail(std::string(action.name) + " takes no --raw");
  return action.run(options);
}

}  // namespace

int RunArcCommand(int argc, char** argv) {
  Options options;
  std::string error;
  // argv[0] is skipped. Because the action is simply the first operand, "arc --scramble list
  // x.dat" works the same as "arc list x.dat --scramble".
  if (!ParseOptions(argc - 1, argv + 1, options, error)) return Fail(error + " (try --help)");
  // --help anywhere wins over an unknown action, since it is checked before the lookup.
  if (options.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (options.operands.empty()) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  const std::string action = options.operands.front();
  options.operands.erase(options.operands.begin());
  for (const Action& candidate : kActions) {
    if (action == candidate.name) return RunAction(candidate, options);
  }
  return Fail("unknown action \"" + action + "\" (try --help)");
}

}  // namespace halcyra

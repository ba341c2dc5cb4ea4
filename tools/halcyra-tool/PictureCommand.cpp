/*
 * Implements the picture subcommand, which takes one of three paths once the arguments are read.
 * With --flatten, a layered PSD is composited into a one-layer PSD. With an --out ending in .psd
 * or .bmp, a PNG (or a picture the engine decodes) is re-encoded in that form. Otherwise the
 * picture is decoded as the engine does, its size and frame count are printed, and one frame may
 * be written as a PNG. GamePicture wires an archive over cg.dat and cg2.dat and a printing
 * reporter into a GraphicsContext before its CDIBitmap loads anything.
 */
#include "tools/halcyra-tool/PictureCommand.h"

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "graphics/CDIBitmap.h"
#include "graphics/ErrorReporter.h"
#include "graphics/GraphicsContext.h"
#include "platform/codecs/PngFile.h"
#include "platform/files/FileSystem.h"
#include "platform/text/ShiftJis.h"
#include "resource/CArcFile.h"
#include "resource/CFile.h"
#include "tools/demo-assets/PsdWriter.h"
#include "tools/halcyra-tool/Arguments.h"
#include "tools/halcyra-tool/BmpWriter.h"
#include "tools/halcyra-tool/ForeignPicture.h"
#include "tools/halcyra-tool/HostFiles.h"
#include "tools/halcyra-tool/PsdFlattener.h"

namespace halcyra {
namespace {

// Printed on stdout by --help, and appended to the stderr message when an option is unknown or the
// picture is missing.
constexpr char kUsage[] =
    "usage: halcyra-tool picture FILE [--frame N] [--out OUT.png] [--info] [--dir DIR]\n"
    "Decodes a BMP or PSD picture as the engine does: FILE is read as a file (relative to DIR,\n"
    "the current folder unless --dir names another), otherwise by its file name from cg2.dat,\n"
    "then cg.dat, in that folder. Prints \"WIDTHxHEIGHT frames=N\". --out writes frame N (from\n"
    "0; default 0) as an RGBA PNG holding exactly the decoded pixels, alpha not premultiplied.\n"
    "--info only prints the line. Decoding faults are printed as the engine would show them.\n"
    "A document of several cells, decoded without --frame, gets a note of how to flatten it.\n"
    "\n"
    "usage: halcyra-tool picture IN.png --out OUT.psd|OUT.bmp [--frame N] [--dir DIR]\n"
    "Converts a picture to a form the engine reads, keeping its transparency: a PSD of one layer\n"
    "with a transparency channel, or a 32-bit BMP with an alpha channel. IN may be a PNG of any\n"
    "colour type and depth, or a BMP or PSD the engine reads (frame N of it).\n"
    "\n"
    "usage: halcyra-tool picture IN.psd --flatten OUT.psd\n"
    "Flattens a layered document as GIMP and Krita show it (hidden layers and groups left out,\n"
    "opacity, blend modes, groups) into a PSD of one layer with its transparency. The engine\n"
    "plays the layers of a document with transparency as animation cells, one after another;\n"
    "flatten a document whose layers make one still picture.\n";

// Filled by ParseArguments. out and flatten are made absolute there. folder is kept as typed and
// entered later.
struct PictureOptions {
  std::string file;
  std::string out;
  std::string flatten;
  std::string folder;
  int frame = 0;
  bool frameGiven = false;  // a maker who asks for a cell knows the layers are cells
  bool infoOnly = false;
};

// Returns 1 so that int-returning callers can write return Fail(...) as their exit code;
// bool-returning callers ignore the value.
int Fail(const std::string& message) {
  std::fprintf(stderr, "halcyra-tool picture: %s\n", message.c_str());
  return 1;
}

// Prints the engine's error boxes on stderr in UTF-8.
class PrintingReporter : public ErrorReporter {
 public:
  // The source is printed as it comes, while the message and detail are converted from Shift-JIS,
  // the engine's text encoding.
  void SystemError(std::string_view source, int number, std::string_view message,
                   std::string_view detail) override {
    std::fprintf(stderr, "halcyra-tool picture: System Error: %s (%d) %s %s\n",
                 std::string(source).c_str(), number, ShiftJisToUtf8(message).c_str(),
                 ShiftJisToUtf8(detail).c_str());
  }
  void ErrorBox(std::string_view caption, std::string_view text) override {
    std::fprintf(stderr, "halcyra-tool picture: %s: %s\n", ShiftJisToUtf8(caption).c_str(),
                 ShiftJisToUtf8(text).c_str());
  }
};

// Bounds the frame only by the engine's frame limit. Whether the picture really has that frame is
// checked after it is decoded.
bool ParseFrame(const char* text, int& frame) {
  return ParseInteger(text, 0, CDIBitmap::kMaxFrames - 1, frame);
}

// Reads the arguments; returns -1 to go on, or the exit code to stop with.
int ParseArguments(int argc, char** argv, PictureOptions& options) {
  // A valued option matches only when another argument follows it. A trailing "--frame" with
  // nothing after it falls through to the "--" branch and is reported as unknown or incomplete.
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const bool hasValue = i + 1 < argc;
    // Stops at once with exit code 0; arguments after --help are not checked.
    if (argument == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (argument == "--info") {
      options.infoOnly = true;
    } else if (argument == "--frame" && hasValue) {
      if (!ParseFrame(argv[++i], options.frame)) return Fail("--frame needs a number from 0");
      options.frameGiven = true;
    } else if (argument == "--out" && hasValue) {
      // Resolved against the starting folder before --dir changes directory, so a relative OUT
      // lands where the tool was run, not in DIR.
      options.out = std::filesystem::absolute(argv[++i]).string();
    } else if (argument == "--flatten" && hasValue) {
      options.flatten = std::filesystem::absolute(argv[++i]).string();
    } else if (argument == "--dir" && hasValue) {
      options.folder = argv[++i];
    } else if (argument.rfind("--", 0) == 0) {
      return Fail("unknown or incomplete option " + argument + "\n" + kUsage);
    } else if (options.file.empty()) {
      options.file = argument;
    } else {
      return Fail("more than one picture given");
    }
  }
  // -1 tells RunPictureCommand to go on; 0 and 1 are exit codes.
  if (options.file.empty()) return Fail(std::string("no picture given\n") + kUsage);
  return -1;
}

// The engine's form of a host path: Shift-JIS with backslash separators.
std::string GamePath(const std::string& hostPath) {
  // Converted before separators are swapped, so "bg/sky.bmp" becomes "bg\sky.bmp" in the engine's
  // encoding.
  std::string path = Utf8ToShiftJis(hostPath);
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

// An empty --out gives an empty extension, which leads to the decode path; "OUT.PSD" gives ".psd"
// and selects conversion.
std::string LowerExtension(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

// A picture as the engine decodes it: a file first, otherwise by its name from cg2.dat or cg.dat.
// A picture found nowhere is said so in words, not with the reader's fault number.
struct GamePicture {
  // cg2.dat is opened as a patch over cg.dat, so it is searched first. The context must point at
  // the reporter and archive before LoadPicture so that faults print and archive members are
  // found.
  bool Load(const std::string& file) {
    archive.Open("cg.dat", true, false);
    archive.OpenPatch("cg2.dat", true);
    context.errors = &reporter;
    context.pictures = &archive;
    const std::string path = GamePath(file);
    CFile loose;
    if (!loose.Open(path, FileAccess::kRead) && !archive.Find(path)) {
      Fail("cannot find " + file + ": it is neither a file here nor a member of cg2.dat or "
           "cg.dat; check the name, or give the game's folder with --dir");
      return false;
    }
    // A file that exists but fails to decode has already had its reason printed by the reporter,
    // hence "above".
    if (picture.LoadPicture(path)) return true;
    Fail("cannot decode " + file + " (the reason is above)");
    return false;
  }

  // Declaration order matters: members are built in this order, and picture takes a reference to
  // context, which is built just before it.
  CArcFile archive;
  PrintingReporter reporter;
  GraphicsContext context;
  CDIBitmap picture{context};
};

// Callers must ensure at + 4 <= bytes.size(). For example, bytes 00 00 04 00 give 1024.
std::uint32_t BigEndianAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
         std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

// A PNG the game could not load, told from its header before any pixel is decoded: its size
// against the engine's picture budget. Empty when it fits (or the header is not there, which
// libpng reports).
std::string PastTheBudget(const std::vector<std::uint8_t>& png) {
  // The 8-byte signature is followed by IHDR's length and type, four bytes each. Width is
  // therefore at 16 and height at 20, which needs 24 bytes.
  constexpr std::size_t kSizeAt = 16;  // width and height in the IHDR chunk, after the signature
  if (png.size() < kSizeAt + 8) return {};
  const std::uint64_t width = BigEndianAt(png, kSizeAt);
  const std::uint64_t height = BigEndianAt(png, kSizeAt + 4);
  // Four bytes a pixel. A 8192 x 8192 PNG gives 268435456 bytes, which the message shows as 256 MB
  // because >> 20 drops the remainder.
  const std::uint64_t bytes = width * height * 4;
  if (width <= CDIBitmap::kMaxSide && height <= CDIBitmap::kMaxSide &&
      bytes <= CDIBitmap::kMaxPictureBytes) {
    return {};
  }
  return std::to_string(width) + " x " + std::to_string(height) + " pixels (" +
         std::to_string(bytes >> 20) + " MB decoded) is past the engine's picture budget of " +
         std::to_string(CDIBitmap::kMaxSide) + " pixels a side and " +
         std::to_string(CDIBitmap::kMaxPictureBytes >> 20) + " MB: the game would refuse it";
}

// The picture to convert as pixels: a PNG through libpng, anything else as the engine decodes
// it (frame N).
bool ReadSource(const PictureOptions& options, PngImage& image) {
  std::vector<std::uint8_t> bytes;
  // Read from the current folder, which is DIR once --dir was given. A name not on disk leaves
  // foreign empty and goes to the engine's archive lookup.
  const bool onDisk = ReadHostFile(std::filesystem::path(options.file), bytes);
  const std::string foreign = onDisk ? ForeignPictureFormat(options.file, bytes) : "";
  if (foreign == "PNG") {
    // Checked from the header, so an oversized PNG is refused before libpng allocates its pixels.
    if (const std::string past = PastTheBudget(bytes); !past.empty()) {
      Fail(options.file + ": " + past);
      return false;
    }
    std::string error;
    if (ReadPngFile(options.file, image, error)) return true;
    Fail("cannot read " + options.file + ": " + error);
    return false;
  }
  if (!foreign.empty()) {
    Fail(options.file + " is a " + foreign +
         " picture; only PNG, BMP and PSD can be converted: save it as PNG first");
    return false;
  }
  GamePicture game;
  if (!game.Load(options.file)) return false;
  const CDIBitmap& picture = game.picture;
  // Needed because ParseFrame only caps frames at the engine's limit; GetBits is indexed by this
  // frame.
  if (options.frame >= picture.GetFrameCount()) {
    Fail("the picture has no frame " + std::to_string(options.frame));
    return false;
  }
  image.width = picture.GetWidth();
  image.height = picture.GetHeight();
  const std::uint32_t* bits = picture.GetBits(options.frame);
  // Copies exactly width x height pixels, counted in size_t so the product is not computed in int.
  image.pixels.assign(bits, bits + std::size_t(image.width) * std::size_t(image.height));
  return true;
}

int ConvertPicture(const PictureOptions& options, const std::string& form) {
  PngImage image;
  if (!ReadSource(options, image)) return 1;
  // A single cell holds the pixels. ".bmp" goes to EncodeBmp, and the only other form reaching
  // here, ".psd", becomes a one-cell PSD.
  demo::Cell cell(image.width, image.height);
  cell.pixels = std::move(image.pixels);
  const std::vector<std::uint8_t> bytes = form == ".bmp"
                                              ? EncodeBmp(cell.pixels, cell.width, cell.height)
                                              : demo::EncodePsd({cell});
  if (!WriteHostFile(std::filesystem::path(options.out), bytes)) {
    return Fail("cannot write " + options.out);
  }
  std::printf("%dx%d -> %s\n", image.width, image.height, options.out.c_str());
  return 0;
}

// A layered document shown by bg1 or sp1 plays its layers one after another; a painter who
// meant them as one picture learns it here.
void SuggestFlattening(const std::string& file, int layers) {
  // Called only for more than one frame when --frame was not given, and printed even with --info.
  std::fprintf(stderr,
               "halcyra-tool picture: note: %s has %d layers, which the engine plays as "
               "animation cells; to show it as one still picture, flatten it: halcyra-tool "
               "picture %s --flatten OUT.psd\n",
               file.c_str(), layers, file.c_str());
}

// The document as the painting program shows it, written as a one-layer PSD with its alpha.
int FlattenPicture(const PictureOptions& options) {
  // Runs before --dir is entered, so IN and OUT are read and written relative to the starting
  // folder.
  std::vector<std::uint8_t> bytes;
  if (!ReadHostFile(std::filesystem::path(options.file), bytes)) {
    return Fail("cannot read " + options.file + ": no such file, or it cannot be opened");
  }
  PsdFlattener::Picture flat;
  std::string error;
  if (!PsdFlattener::Flatten(std::move(bytes), options.file, flat, error)) {
    return Fail("cannot flatten " + error);
  }
  // Warnings do not stop the write: the flattened picture is still saved.
  for (const std::string& warning : flat.warnings) {
    std::fprintf(stderr, "halcyra-tool picture: warning: %s: %s\n", options.file.c_str(),
                 warning.c_str());
  }
  demo::Cell cell(flat.width, flat.height);
  cell.pixels = std::move(flat.pixels);
  if (!WriteHostFile(std::filesystem::path(options.flatten), demo::EncodePsd({cell}))) {
    return Fail("cannot write " + options.flatten);
  }
  std::printf("%dx%d, %d layers -> %s\n", flat.width, flat.height, flat.layers,
              options.flatten.c_str());
  return 0;
}

}  // namespace

// --flatten is checked first and wins over --out. For example, "IN.psd --out a.bmp --flatten
// b.psd" writes only b.psd and never enters DIR.
int RunPictureCommand(int argc, char** argv) {
  PictureOptions options;
  if (const int code = ParseArguments(argc, argv, options); code >= 0) return code;
  if (!options.flatten.empty()) return FlattenPicture(options);
  if (!options.folder.empty() && !ChangeDirectory(options.folder)) {
    return Fail("cannot enter the folder " + options.folder);
  }
  const std::string form = LowerExtension(options.out);
  if (form == ".psd" || form == ".bmp") return ConvertPicture(options, form);
  GamePicture game;
  if (!game.Load(options.file)) return 1;
  const CDIBitmap& picture = game.picture;
  std::printf("%dx%d frames=%d\n", picture.GetWidth(), picture.GetHeight(),
              picture.GetFrameCount());
  if (picture.GetFrameCount() > 1 && !options.frameGiven) {
    SuggestFlattening(options.file, picture.GetFrameCount());
  }
  // --info wins over --out; with no --out there is nothing to write beyond the printed line.
  if (options.infoOnly || options.out.empty()) return 0;
  // Checked after the size line is printed, so a bad frame still reports the picture's size before
  // failing.
  if (options.frame >= picture.GetFrameCount()) {
    return Fail("the picture has no frame " + std::to_string(options.frame));
  }
  std::string error;
  if (!WritePngFile(options.out, picture.GetBits(options.frame), picture.GetWidth(),
                    picture.GetHeight(), picture.GetWidth(), false, error)) {
    return Fail("cannot write " + options.out + ": " + error);
  }
  return 0;
}

}  // namespace halcyra

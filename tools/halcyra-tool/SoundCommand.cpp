// halcyra-tool sound: decode a game sound to 16-bit PCM WAVE.
#include "tools/halcyra-tool/SoundCommand.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "media/CACM.h"
#include "media/CVorbis.h"
#include "media/SoundErrorReporter.h"
#include "media/VorbisWave.h"
#include "media/WaveFormat.h"
#include "media/WaveWriter.h"
#include "platform/text/ShiftJis.h"
#include "resource/CArcFile.h"
#include "tools/halcyra-tool/HostFiles.h"

namespace halcyra {
namespace {

// Printed to stdout for --help and to stderr when arguments are missing or wrap gets the wrong
// count.
constexpr char kUsage[] =
    "usage: halcyra-tool sound FILE --out OUT.wav [--dir GAMEDIR]\n"
    "Decodes the WAVE sound FILE (PCM, or Ogg Vorbis inside WAVE) the way the game does and\n"
    "writes it to OUT.wav as 16-bit PCM. FILE is found as the game finds a sound: a file at that\n"
    "path first, else the member named like its part after the last backslash (\"wav\\se01.wav\"\n"
    "-> se01.wav) in wav2.dat or wav.dat of GAMEDIR (default: the current folder).\n"
    "Prints \"RATE Hz CHANNELS ch SAMPLES samples\" (samples per channel).\n"
    "\n"
    "usage: halcyra-tool sound wrap IN.ogg OUT.wav\n"
    "Writes the Ogg Vorbis file IN.ogg as OUT.wav in the Vorbis-in-WAVE form the game plays\n"
    "(the Ogg stream unchanged inside a RIFF WAVE file).\n";

// Returns exit code 1, so a caller can return Fail(...) directly.
int Fail(const std::string& message) {
  std::fprintf(stderr, "halcyra-tool sound: %s\n", message.c_str());
  return 1;
}

// The engine's error boxes, printed instead of shown.
class PrintingReporter : public SoundErrorReporter {
 public:
  void Report(const MessageBoxRequest& box) override {
    std::fprintf(stderr, "halcyra-tool sound: %s: %s\n", ShiftJisToUtf8(box.caption).c_str(),
                 ShiftJisToUtf8(box.text).c_str());
    // Lets RunSoundCommand tell a failure the engine already explained from one it must explain
    // itself.
    reported = true;
  }
  bool reported = false;
};

struct SoundOptions {
  std::string input;
  std::string output;
  std::string gameFolder = ".";
};

// Reads the arguments; returns -1 to go on, or the exit code to stop with.
int ParseArguments(int argc, char** argv, SoundOptions& options) {
  // Options may come in any order; the single argument that is not an option is the sound, and a
  // lone "-" counts as that sound because of the size check below.
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (argument == "--out") {
      if (i + 1 >= argc) return Fail("--out needs a file name");
      options.output = argv[++i];
    } else if (argument == "--dir") {
      if (i + 1 >= argc) return Fail("--dir needs a folder");
      options.gameFolder = argv[++i];
    } else if (argument.size() > 1 && argument[0] == '-') {
      return Fail("unknown option " + std::string(argument));
    } else if (options.input.empty()) {
      options.input = argument;
    } else {
      return Fail("one sound at a time");
    }
  }
  // A missing sound or --out prints the usage and exits with 1.
  if (options.input.empty() || options.output.empty()) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  return -1;
}

int Wrap(int argc, char** argv) {
  // Here argv[0] is "wrap" itself, so exactly IN and OUT must follow it.
  if (argc != 3) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  const std::filesystem::path input(argv[1]);
  std::vector<std::uint8_t> ogg;
  if (!ReadHostFile(input, ogg)) return Fail("cannot read " + input.string());
  std::vector<std::uint8_t> wave;
  std::string error;
  if (!VorbisWave::Wrap(ogg, wave, error)) return Fail(input.string() + ": " + error);
  if (!WriteHostFile(std::filesystem::path(argv[2]), wave)) {
    return Fail(std::string("cannot write ") + argv[2]);
  }
  return 0;
}

}  // namespace

int RunSoundCommand(int argc, char** argv) {
  // Shifts argv by one so "wrap" becomes argv[0] for Wrap.
  if (argc > 1 && std::string_view(argv[1]) == "wrap") return Wrap(argc - 1, argv + 1);
  SoundOptions options;
  const int parsed = ParseArguments(argc, argv, options);
  // ParseArguments returns -1 to go on; 0 (help) or 1 (error) ends the command.
  if (parsed >= 0) return parsed;

  // Game paths are Shift-JIS; the file system maps them back to the host's UTF-8 names.
  const std::string folder = Utf8ToShiftJis(options.gameFolder) + "/";
  CArcFile archive;
  // wav2.dat opens as a patch over wav.dat; neither result is checked here, and a failed lookup
  // shows up when OpenFile runs.
  archive.Open(folder + "wav.dat", false, false);
  archive.OpenPatch(folder + "wav2.dat", false);
  CVorbis vorbis;
  // Only a warning, and the command goes on: plain PCM input does not need Vorbis.
  if (!vorbis.LoadDriver()) std::fprintf(stderr, "halcyra-tool sound: Vorbis is unavailable\n");
  PrintingReporter reporter;
  CACM decoder(&archive, vorbis, reporter);

  if (!decoder.OpenFile(Utf8ToShiftJis(options.input))) {
    // When the engine has already shown its error box, the command exits with 1 without printing a
    // second message.
    return reporter.reported ? 1 : Fail("cannot find " + options.input);
  }
  WaveFormat format;
  std::uint32_t length = 0;
  // Failures here print nothing of their own beyond what the reporter already printed.
  if (!decoder.GetPcmFormat(format) || !decoder.ConvertAll(length)) return 1;
  std::vector<std::uint8_t> pcm(length);
  // CopyOut is skipped for an empty result, so it is never handed the data of an empty vector.
  if (length > 0) decoder.CopyOut(pcm.data(), length, CACM::kRateNormal);

  const std::vector<std::uint8_t> wave = WaveWriter::Pcm16(
      format.channels, static_cast<int>(format.samplesPerSec), pcm.data(), pcm.size());
  if (!WriteHostFile(std::filesystem::path(options.output), wave)) {
    return Fail("cannot write " + options.output);
  }
  // Samples per channel are bytes divided by blockAlign; for example, 176400 bytes with a
  // blockAlign of 4 (16-bit stereo) gives 44100.
  std::printf("%u Hz %u ch %u samples\n", static_cast<unsigned>(format.samplesPerSec),
              static_cast<unsigned>(format.channels),
              static_cast<unsigned>(length / format.blockAlign));
  return 0;
}

}  // namespace halcyra

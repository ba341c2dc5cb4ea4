// halcyra-tool run: plays a game folder on the headless platform.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "app/TMainForm.h"
#include "config/GameFontSettings.h"
#include "graphics/CDIB.h"
#include "graphics/SpriteTable.h"
#include "media/CDS.h"
#include "media/WaveWriter.h"
#include "platform/codecs/PngFile.h"
#include "platform/files/FileSystem.h"
#include "platform/text/ShiftJis.h"
#include "platform/window/HeadlessPlatform.h"
#include "script/CScript.h"
#include "script/GameState.h"
#include "tools/halcyra-tool/Arguments.h"
#include "tools/halcyra-tool/Commands.h"
#include "tools/halcyra-tool/ScriptFaultBox.h"

namespace halcyra {
namespace {

// Printed by --help and after an unknown option or a missing folder.
constexpr char kUsage[] =
    "usage: halcyra-tool run GAMEDIR [--frames N] [--input FILE] [--screenshot FRAME:FILE.png]...\n"
    "                        [--dump-sprites FRAME:FILE]... [--dump-state FILE] [--debug]\n"
    "                        [--record-audio FILE.wav] [--speech-log FILE]\n"
    "                        [--renderer software|accelerated] [--ignore-script-errors]\n"
    "                        [--language ja|en]\n"
    "Plays the game in GAMEDIR without a window on a virtual clock and ends after N presented\n"
    "frames (default 600) or when the script reaches its end. --input feeds scripted input (one\n"
    "event a line, see the README), --screenshot saves the frame presented as number FRAME (1 is\n"
    "the first) as a PNG and may be given more than once, --dump-sprites writes the sprite table "
    "at\n"
    "that frame as text (slot, picture, frame, position, brightness, opacity, shown; sprites\n"
    "holding nothing are left out), --dump-state writes the scenario state\n"
    "at the end exactly as a saved game holds it, --record-audio writes everything the mixer\n"
    "played during the run as a 16-bit stereo PCM WAVE (44100 Hz), --speech-log writes what\n"
    "self-voicing spoke (V turns it on), one text a line in UTF-8, --debug starts in debug\n"
    "mode. --language plays with the engine's own texts (menus, boxes, dialogs) in that language\n"
    "instead of the game's. --renderer picks the drawing path: software (the default) or "
    "accelerated, drawn by\n"
    "SDL's software renderer when no graphics card is at hand. Message boxes and script errors go\n"
    "to standard error and are answered with their default button. The exit status is 1 when the\n"
    "game could not start (it stopped at a start-up box) or presented no frame, and when a\n"
    "script error box was shown (reaching the script's end, the usual end of a run, is none),\n"
    "unless --ignore-script-errors is given.\n";

// Filled by ParseArguments. Output paths are made absolute there because the run enters the game
// folder.
struct RunOptions {
  std::string gameFolder;
  int frames = 600;
  std::string inputText;
  // Keyed by frame, so giving the same frame twice keeps the last file. The largest key is what
  // the end of RunRunCommand checks against the presented frames.
  std::map<int, std::string> screenshots;  // frame number -> absolute PNG path
  std::map<int, std::string> spriteDumps;  // frame number -> absolute text path
  std::string stateDump;                    // absolute path, empty for none
  std::string audioRecording;               // absolute path, empty for none
  std::string speechLog;                    // absolute path, empty for none
  bool debug = false;
  bool accelerated = false;
  bool ignoreScriptErrors = false;
  std::string language;  // empty: the game's
};

// Prefixes the message with the command's name and returns exit status 1.
int Fail(const std::string& message) {
  std::fprintf(stderr, "halcyra-tool run: %s\n", message.c_str());
  return 1;
}

// Passes the bounds 1 and 100000000 to ParseInteger.
bool ParsePositive(const char* text, int& value) { return ParseInteger(text, 1, 100000000, value); }

// FRAME:FILE, the file made absolute because the run enters the game folder.
bool ParseFrameFile(const std::string& argument, std::map<int, std::string>& files) {
  // Splits at the first colon, so "12:out:a.png" is frame 12 with the file "out:a.png". A missing
  // colon or an empty file part is rejected.
  const std::size_t colon = argument.find(':');
  int frame = 0;
  if (colon == std::string::npos || colon + 1 == argument.size() ||
      !ParsePositive(argument.substr(0, colon).c_str(), frame)) {
    return false;
  }
  files[frame] = std::filesystem::absolute(argument.substr(colon + 1)).string();
  return true;
}

// Reads the arguments; returns -1 to go on, or the exit code to stop with.
int ParseArguments(int argc, char** argv, RunOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    // A value-taking option given as the last argument fails its own branch and ends in the
    // "unknown or incomplete option" error.
    const bool hasValue = i + 1 < argc;
    if (argument == "--help") {
      std::fputs(kUsage, stdout);
      // 0 is at least -1's "go on", so the caller stops with exit status 0.
      return 0;
    } else if (argument == "--debug") {
      options.debug = true;
    } else if (argument == "--ignore-script-errors") {
      options.ignoreScriptErrors = true;
    } else if (argument == "--frames" && hasValue) {
      // argv[++i] consumes the value, so the loop skips over it.
      if (!ParsePositive(argv[++i], options.frames)) return Fail("--frames needs a number above 0");
    } else if (argument == "--input" && hasValue) {
      // The input is read now, relative to the current directory, before the run enters the game
      // folder.
      if (!ReadWholeFile(argv[++i], options.inputText)) {
        return Fail(std::string("cannot read the input file ") + argv[i]);
      }
    } else if (argument == "--language" && hasValue) {
      options.language = argv[++i];
      if (!GameFontSettings::IsKnownLanguage(options.language))
        return Fail("--language needs ja or en");
    } else if (argument == "--renderer" && hasValue) {
      const std::string renderer = argv[++i];
      if (renderer != "software" && renderer != "accelerated") {
        return Fail("--renderer needs software or accelerated");
      }
      options.accelerated = renderer == "accelerated";
    } else if (argument == "--dump-state" && hasValue) {
      options.stateDump = std::filesystem::absolute(argv[++i]).string();
    } else if (argument == "--record-audio" && hasValue) {
      options.audioRecording = std::filesystem::absolute(argv[++i]).string();
    } else if (argument == "--speech-log" && hasValue) {
      options.speechLog = std::filesystem::absolute(argv[++i]).string();
    } else if (argument == "--screenshot" && hasValue) {
      if (!ParseFrameFile(argv[++i], options.screenshots)) {
        return Fail("--screenshot needs FRAME:FILE.png");
      }
    } else if (argument == "--dump-sprites" && hasValue) {
      if (!ParseFrameFile(argv[++i], options.spriteDumps)) {
        return Fail("--dump-sprites needs FRAME:FILE");
      }
    } else if (argument.rfind("--", 0) == 0) {
      return Fail("unknown or incomplete option " + argument + "\n" + kUsage);
    } else if (options.gameFolder.empty()) {
      options.gameFolder = argument;
    } else {
      return Fail("more than one game folder given");
    }
  }
  if (options.gameFolder.empty()) return Fail(std::string("no game folder given\n") + kUsage);
  if (!std::filesystem::is_directory(options.gameFolder)) {
    return Fail("no such game folder: " + options.gameFolder);
  }
  // -1 tells RunRunCommand to go on with the parsed options.
  return -1;
}

// The record as a saved game holds it: its checksum filled in.
bool WriteStateDump(const std::string& path, const GameState& state) {
  // Copies the GameState object byte for byte, then overwrites its first four bytes with the
  // checksum, lowest byte first: 0x11223344 becomes 44 33 22 11.
  std::string bytes(reinterpret_cast<const char*>(&state), sizeof state);
  const std::uint32_t checksum = state.ComputeChecksum();
  for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>(checksum >> (8 * i));
  return WriteFileAtomically(path, bytes);
}

// What the null audio device captured, as a PCM WAVE at the rate the game opened it with.
bool WriteAudioRecording(const std::string& path, NullAudioDevice& audio, int sampleRate) {
  // frames counts int16 samples, so the byte length is twice the count; one second of stereo at
  // 44100 Hz is 88200 samples, or 176400 bytes.
  const std::vector<std::int16_t>& frames = audio.Captured();
  const std::vector<std::uint8_t> wave =
      WaveWriter::Pcm16(AudioDevice::kChannels, sampleRate,
                        reinterpret_cast<const std::uint8_t*>(frames.data()),
                        frames.size() * sizeof(std::int16_t));
  return WriteFileAtomically(path, std::string(wave.begin(), wave.end()));
}

// Any answer not listed is printed as "OK".
const char* ButtonName(MessageBoxResult answer) {
  switch (answer) {
    case MessageBoxResult::kYes: return "Yes";
    case MessageBoxResult::kNo: return "No";
    case MessageBoxResult::kRetry: return "Retry";
    case MessageBoxResult::kCancel: return "Cancel";
    default: return "OK";
  }
}

}  // namespace

int RunRunCommand(int argc, char** argv) {
  RunOptions options;
  // ParseArguments returns 0 for --help or 1 for a failure; -1 means go on with the run.
  if (const int code = ParseArguments(argc, argv, options); code >= 0) return code;

  HeadlessOptions headless;
  headless.frameLimit = options.frames;
  headless.accelerated = options.accelerated;
  // A game that stops drawing (a failed start, an inactive window) still ends in virtual time.
  headless.timeLimit = static_cast<std::uint32_t>(options.frames) * 100u + 10000u;
  // Points at the form only while it is running. Both endWhen and the frame observer test it for
  // null, so neither reaches a form that is not there.
  TMainForm* running = nullptr;
  headless.endWhen = [&running] {
    return running != nullptr && running->Script() != nullptr &&
           running->Script()->EndOfScriptReported();
  };
  HeadlessPlatform platform(headless);
  // The null device keeps samples only when a recording was asked for.
  platform.NullAudio().SetCapturing(!options.audioRecording.empty());
  std::string error;
  // Called even without --input, with empty text.
  if (!platform.LoadInputScript(options.inputText, error)) return Fail(error);
  bool filesWritten = true;
  bool drawnAsAsked = true;
  platform.SetFrameObserver([&](int frame, const std::uint32_t* pixels, int width, int height) {
    // Once any frame is drawn by the other path, drawnAsAsked stays false for the rest of the run.
    if (running != nullptr && running->GetEngine().display != nullptr) {
      drawnAsAsked = drawnAsAsked &&
                     running->GetEngine().display->UseDirect3D() == options.accelerated;
    }
    const auto shot = options.screenshots.find(frame);
    std::string pngError;
    // A failed screenshot does not stop the run; it only turns filesWritten false, which sets the
    // exit status at the very end.
    if (shot != options.screenshots.end() &&
        !WritePngFile(shot->second, pixels, width, height, width, true, pngError)) {
      std::fprintf(stderr, "halcyra-tool run: cannot write %s: %s\n", shot->second.c_str(),
                   pngError.c_str());
      filesWritten = false;
    }
    const auto dump = options.spriteDumps.find(frame);
    // A sprite dump also needs the form, since the sprite table comes from its engine.
    if (dump != options.spriteDumps.end() && running != nullptr &&
        !WriteFileAtomically(dump->second, ShiftJisToUtf8(running->GetEngine().sprites->DumpText()))) {
      std::fprintf(stderr, "halcyra-tool run: cannot write %s\n", dump->second.c_str());
      filesWritten = false;
    }
  });

  MainFormOptions form;
  form.forceSoftware = !options.accelerated;
  // Made absolute and normalized, so "games/x" run from /work gives "/work/games/x/halcyra".
  form.executablePath =
      (std::filesystem::absolute(options.gameFolder) / "halcyra").lexically_normal().string();
  // --debug reaches the engine as the argument "OpenDebugMode".
  if (options.debug) form.arguments.emplace_back("OpenDebugMode");
  form.language = options.language;
  bool dumped = true;
  bool stoppedAtStart = false;
  int sampleRate = CDS::kSampleRate;
  {
    TMainForm mainForm(platform, form);
    running = &mainForm;
    if (!mainForm.Run()) return Fail("the headless window could not be opened");

    // Cleared before the form is destroyed, so a late call to the observer or to endWhen sees
    // null.
    running = nullptr;
    stoppedAtStart = mainForm.IsStopped();
    // A rate of 0 means the game never opened audio, so the WAVE keeps CDS::kSampleRate.
    if (platform.NullAudio().SampleRate() > 0) sampleRate = platform.NullAudio().SampleRate();
    if (!options.stateDump.empty()) dumped = WriteStateDump(options.stateDump, *mainForm.GetEngine().state);
  }
  // The platform wrote each box's text when the box opened; here only the answers it got.
  int scriptFaults = 0;
  // Each box's answer is printed, and only boxes IsScriptFault recognises are counted toward the
  // exit status.
  for (const MessageBoxRecord& box : platform.MessageBoxes()) {
    std::fprintf(stderr, "frame %d: message box \"%s\" answered %s\n", box.frame,
                 ShiftJisToUtf8(box.request.caption).c_str(), ButtonName(box.answer));
    if (IsScriptFault(box.request)) ++scriptFaults;
  }
  for (const DialogRecord& dialog : platform.Dialogs()) {
    std::fprintf(stderr, "frame %d: dialog \"%s\" closed by %s\n", dialog.frame,
                 dialog.captionUtf8.c_str(), dialog.answer.c_str());
  }
  // Output files are checked before the run's own failures: state dump, renderer, audio, speech
  // log; then start-up stop, no frame, missing frames and script errors.
  if (!dumped) return Fail("cannot write the state dump " + options.stateDump);
  if (!drawnAsAsked) return Fail("the frames were not drawn by the renderer asked for");
  if (!options.audioRecording.empty() &&
      !WriteAudioRecording(options.audioRecording, platform.NullAudio(), sampleRate)) {
    return Fail("cannot write the audio recording " + options.audioRecording);
  }
  if (!options.speechLog.empty() &&
      !WriteFileAtomically(options.speechLog, platform.SpeechLog().Log())) {
    return Fail("cannot write the speech log " + options.speechLog);
  }
  std::printf("presented %d frames in %u ms of game time\n", platform.PresentedFrames(),
              platform.Ticks());
  if (stoppedAtStart) return Fail("the game could not start: it stopped at its start-up box");
  if (platform.PresentedFrames() == 0) return Fail("the game presented no frame");
  // Fails when the highest requested frame was never presented; for example, --screenshot
  // 700:a.png with the default 600 frames.
  for (const auto* files : {&options.screenshots, &options.spriteDumps}) {
    if (!files->empty() && files->rbegin()->first > platform.PresentedFrames()) {
      return Fail("the run ended before every screenshot or dump frame");
    }
  }
  // --ignore-script-errors suppresses only this check; earlier failures still return 1.
  if (scriptFaults > 0 && !options.ignoreScriptErrors) {
    return Fail(std::to_string(scriptFaults) + " script error box(es) were shown");
  }
  // A failed screenshot or dump write gives status 1 only when no earlier check already failed.
  return filesWritten ? 0 : 1;
}

}  // namespace halcyra

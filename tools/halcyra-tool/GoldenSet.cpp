/*
 * Keeps and compares a game's golden checkpoint results, four files a name built by File from the
 * golden folder and a suffix. Accept writes all four and drops any old difference picture; Compare
 * needs the golden .png, then runs the frame, sound, speech and variables comparisons and keeps
 * one message for each that differs. The .png marks a golden result: Names lists names by it, and
 * Compare without it reports no golden result at all. Remove deletes the same four suffixes.
 */
#include "tools/halcyra-tool/GoldenSet.h"

#include <system_error>

#include "platform/files/FileSystem.h"
#include "tools/halcyra-tool/AudioFingerprint.h"
#include "tools/halcyra-tool/FrameComparison.h"

namespace halcyra {
namespace {

// kFrame is four characters long; Names relies on that when it cuts the suffix off.
constexpr char kFrame[] = ".png";
constexpr char kAudio[] = ".audio.txt";
constexpr char kSpeech[] = ".speech.txt";
constexpr char kVariables[] = ".variables.txt";

// The first line where two texts part, as "line N".
std::string FirstDifferentLine(const std::string& a, const std::string& b) {
  int line = 1;
  for (std::size_t i = 0; i < a.size() && i < b.size() && a[i] == b[i]; ++i) line += a[i] == '\n' ? 1 : 0;
  return "line " + std::to_string(line);
}

bool MakeFolder(const std::filesystem::path& folder, std::string& error) {
  std::error_code code;
  // An existing folder is not an error here.
  std::filesystem::create_directories(folder, code);
  if (code) error = "cannot make " + folder.string() + ": " + code.message();
  return !code;
}

}  // namespace

GoldenSet::GoldenSet(const std::filesystem::path& testsFolder)
    : golden_(testsFolder / "golden"), differences_(testsFolder / "differences") {}

std::filesystem::path GoldenSet::File(const std::string& name, const char* suffix) const {
  return golden_ / (name + suffix);
}

bool GoldenSet::Accept(const CheckpointCapture& capture, std::string& error) const {
  if (!MakeFolder(golden_, error)) return false;
  const std::string& n = capture.name;
  if (!WritePngFile(File(n, kFrame).string(), capture.frame.pixels.data(), capture.frame.width,
                    capture.frame.height, capture.frame.width, true, error)) {
    error = "cannot write " + File(n, kFrame).string() + ": " + error;
    return false;
  }
  // Written in order, each atomically; the first failure stops, and the files written before it
  // stay.
  for (const auto& [suffix, text] : {std::pair{kAudio, &capture.audio}, std::pair{kSpeech, &capture.speech},
                                     std::pair{kVariables, &capture.variables}}) {
    if (!WriteFileAtomically(File(n, suffix).string(), *text)) {
      error = "cannot write " + File(n, suffix).string();
      return false;
    }
  }
  std::error_code ignored;  // a difference picture left from before no longer applies
  std::filesystem::remove(differences_ / (n + kFrame), ignored);
  return true;
}

std::vector<std::string> GoldenSet::Compare(const CheckpointCapture& capture) const {
  std::error_code code;
  // Only the frame's file is checked here; a missing sound, speech or variables file shows up as a
  // read error from its own comparison.
  if (!std::filesystem::exists(File(capture.name, kFrame), code)) {
    return {"no golden result yet: run with --update to accept this one"};
  }
  std::vector<std::string> differences;
  // All four comparisons run; an empty string from one means that part matches.
  for (std::string difference :
       {CompareFrame(capture), CompareAudio(capture),
        CompareText(capture, kSpeech, capture.speech, "the speech log differs"),
        CompareText(capture, kVariables, capture.variables, "the variables differ")}) {
    if (!difference.empty()) differences.push_back(std::move(difference));
  }
  return differences;
}

std::string GoldenSet::CompareFrame(const CheckpointCapture& capture) const {
  PngImage golden;
  std::string error;
  if (!ReadPngFile(File(capture.name, kFrame).string(), golden, error)) {
    return "cannot read " + File(capture.name, kFrame).string() + ": " + error;
  }
  const FrameComparison comparison(golden, capture.frame);
  // A frame within tolerance writes no difference picture.
  if (comparison.Within()) return "";
  const PngImage picture = comparison.SideBySide();
  const std::filesystem::path shown = differences_ / (capture.name + kFrame);
  // The differences folder is made only when a picture is needed; if writing fails, the frame is
  // still reported as differing, with the reason.
  if (!MakeFolder(differences_, error) ||
      !WritePngFile(shown.string(), picture.pixels.data(), picture.width, picture.height,
                    picture.width, true, error)) {
    return "the frame differs: " + comparison.Summary() + " (the difference picture cannot be written: " + error + ")";
  }
  return "the frame differs: " + comparison.Summary() + "; golden, new and changes side by side in " + shown.string();
}

std::string GoldenSet::CompareAudio(const CheckpointCapture& capture) const {
  std::string text;
  AudioFingerprint golden;
  AudioFingerprint now;
  // An unreadable golden file and one that does not parse give the same message.
  if (!ReadWholeFile(File(capture.name, kAudio).string(), text) || !AudioFingerprint::Parse(text, golden)) {
    return "cannot read the golden sound fingerprint " + File(capture.name, kAudio).string();
  }
  if (!AudioFingerprint::Parse(capture.audio, now)) return "the sound fingerprint could not be made";
  // Whatever DifferenceFrom returns is passed on as it is; Compare treats an empty string as a
  // match.
  return now.DifferenceFrom(golden);
}

std::string GoldenSet::CompareText(const CheckpointCapture& capture, const char* suffix,
                                   const std::string& now, const char* what) const {
  std::string golden;
  if (!ReadWholeFile(File(capture.name, suffix).string(), golden)) {
    return "cannot read " + File(capture.name, suffix).string();
  }
  // Compared byte for byte, with no tolerance.
  if (golden == now) return "";
  return std::string(what) + " from " + File(capture.name, suffix).string() + " at " +
         FirstDifferentLine(golden, now);
}

std::vector<std::string> GoldenSet::Names() const {
  std::vector<std::string> names;
  std::error_code code;
  for (const auto& entry : std::filesystem::directory_iterator(golden_, code)) {
    const std::string file = entry.path().filename().string();
    // The size test leaves out a file named just ".png"; names come in folder order, and a missing
    // folder gives none.
    if (file.size() > 4 && file.ends_with(kFrame)) names.push_back(file.substr(0, file.size() - 4));
  }
  return names;
}

bool GoldenSet::Remove(const std::string& name, std::string& error) const {
  for (const char* suffix : {kFrame, kAudio, kSpeech, kVariables}) {
    std::error_code code;
    // A file already missing is no error, so a partly kept result can still be forgotten; the
    // first real failure stops the loop.
    std::filesystem::remove(File(name, suffix), code);
    if (code) {
      error = "cannot remove " + File(name, suffix).string() + ": " + code.message();
      return false;
    }
  }
  return true;
}

}  // namespace halcyra

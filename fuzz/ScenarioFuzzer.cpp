// Scripts of arbitrary bytes played with every scenario statement attached: layers and their
// transitions, motion, screen effects, sounds and voices, the message window, key waits and
// choices, over a game folder with a picture ("bg", "sp") and a sound ("se") to find. The first
// byte gives the player's input (bits 0..6 seed the presses at every poll) and debug mode
// (bit 7); the rest is the script.
//
// The window closes after a budget of polls, which ends every wait, and a run stops after a
// budget of statements, so that a script that loops forever on purpose ends too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzEngine.h"
#include "media/WaveWriter.h"
#include "system/SaveThumbnails.h"

namespace {

constexpr int kPolls = 60;
constexpr int kStatements = 300;

void WriteGameFile(const char* path, const std::string& bytes) {
  halcyra::fuzz::WriteFuzzFile(path, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// A 120 x 90 picture of bands and a quarter second of a tone, written once.
bool LayOutGame() {
  std::vector<std::uint32_t> capture(std::size_t{halcyra::kCaptureWidth} * halcyra::kCaptureHeight);
  for (std::size_t i = 0; i < capture.size(); ++i) capture[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
  const std::string picture = halcyra::EncodeBitmap(capture.data(), halcyra::BitmapSize::kThumbnail);
  WriteGameFile("cg/bg.bmp", picture);
  WriteGameFile("cg/sp.bmp", picture);
  std::vector<std::uint8_t> pcm(11025 * 4);
  for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<std::uint8_t>((i / 4) % 50 * 5);
  const std::vector<std::uint8_t> sound = halcyra::WaveWriter::Pcm16(2, 44100, pcm.data(), pcm.size());
  WriteGameFile("wav/se.wav", std::string(sound.begin(), sound.end()));
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  halcyra::fuzz::EnterFuzzFolder();
  static const bool laidOut = LayOutGame();
  halcyra::fuzz::Require(laidOut, "the game folder is laid out");
  halcyra::fuzz::WriteFuzzFile("scr/fuzz.scr", data + 1, size - 1);
  halcyra::fuzz::FuzzEngine player(data[0] & 0x7F);
  halcyra::Engine& engine = player.GetEngine();
  engine.debugMode = (data[0] & 0x80) != 0;
  engine.state->SetScriptName("fuzz");
  if (!player.Script().LoadScript("scr\\fuzz.scr", true)) return 0;
  player.StartPhase(kPolls);
  player.Run(kStatements);
  return 0;
}

// The accepted results of a game's checkpoints under its tests/golden/ folder, four files a
// checkpoint: NAME.png (the frame), NAME.audio.txt (the sound's fingerprint), NAME.speech.txt
// (what self-voicing spoke) and NAME.variables.txt. A frame that differs leaves a picture of
// the difference in tests/differences/NAME.png.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/halcyra-tool/RoutePlayer.h"

namespace halcyra {

class GoldenSet {
 public:
  // testsFolder: the game's tests/ folder.
  explicit GoldenSet(const std::filesystem::path& testsFolder);

  // Keeps the capture as the checkpoint's golden result; false with the reason in error.
  bool Accept(const CheckpointCapture& capture, std::string& error) const;
  // How the capture differs from the golden result, one line a difference; empty when it matches.
  std::vector<std::string> Compare(const CheckpointCapture& capture) const;
  // The checkpoints that have a golden result.
  std::vector<std::string> Names() const;
  // Forgets a checkpoint's golden result; false with the reason in error.
  bool Remove(const std::string& name, std::string& error) const;

 private:
  std::filesystem::path File(const std::string& name, const char* suffix) const;
  std::string CompareFrame(const CheckpointCapture& capture) const;
  std::string CompareAudio(const CheckpointCapture& capture) const;
  std::string CompareText(const CheckpointCapture& capture, const char* suffix, const std::string& now,
                          const char* what) const;

  std::filesystem::path golden_;
  std::filesystem::path differences_;
};

}  // namespace halcyra

/*
 * Runs a sound through the same opening and decoding path a channel uses, with a reporter that
 * keeps the error box's text instead of showing it, so a refusal comes back in the game's own
 * words.
 */
#include "media/SoundFileCheck.h"

#include <cstdint>

#include "media/CACM.h"
#include "media/CVorbis.h"
#include "media/SoundErrorReporter.h"
#include "media/WaveFormat.h"

namespace halcyra {
namespace {

// Keeps the first box's text: the fault that stopped the sound.
class FirstFault : public SoundErrorReporter {
 public:
  void Report(const MessageBoxRequest& box) override {
    // Later boxes are ignored; the first one names the fault that stopped decoding.
    if (text.empty()) text = box.text;
  }
  std::string text;
};

}  // namespace

bool SoundFileCheck::Playable(std::string_view path, CArcFile* soundArchive,
                              std::string& reason) {
  reason.clear();
  CVorbis vorbis;
  vorbis.LoadDriver();
  FirstFault fault;
  CACM decoder(soundArchive, vorbis, fault);
  WaveFormat format;
  std::uint32_t length = 0;
  // The three steps short-circuit, so the first that fails leaves its box in fault.
  if (decoder.OpenFile(path) && decoder.GetPcmFormat(format) && decoder.ConvertAll(length)) {
    return true;
  }
  // A failure that reported no box is taken to mean the file was not found.
  reason = fault.text.empty() ? std::string("not found") : fault.text;
  return false;
}

}  // namespace halcyra

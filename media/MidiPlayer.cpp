#include "media/MidiPlayer.h"

#include "media/SoundMixer.h"

namespace halcyra {
namespace {

constexpr float kFullScale = 32767.0f;

}  // namespace

MidiPlayer::MidiPlayer(AudioDevice& device, SoundMixer& mixer)
    : device_(device), mixer_(mixer), block_(SoundMixer::kBlockFrames * 2) {}

MidiPlayer::~MidiPlayer() {
  AudioDevice::ScopedLock lock(device_);
  mixer_.Detach(this);
}

MidiPlayer::Result MidiPlayer::Start(const std::uint8_t* file, std::size_t size,
                                     const std::string& soundFont, std::string& error) {
  if (!LoadSynthesizer(soundFont, error)) {
    if (failedSoundFont_ == soundFont) return Result::kStillNoSoundFont;
    failedSoundFont_ = soundFont;
    return Result::kNoSoundFont;
  }
  AudioDevice::ScopedLock lock(device_);
  if (!synthesizer_->Play(file, size, error)) return Result::kBadFile;
  if (!attached_) attached_ = mixer_.Attach(this);
  return Result::kStarted;
}

// The synthesizer is made outside the device lock (loading a soundfont takes a while) and put in
// place under it.
bool MidiPlayer::LoadSynthesizer(const std::string& soundFont, std::string& error) {
  if (synthesizer_ != nullptr && soundFont_ == soundFont) return true;
  const std::uint32_t rate = mixer_.OutputRate();
  std::unique_ptr<MidiSynthesizer> loaded =
      MidiSynthesizer::Create(soundFont, static_cast<int>(rate), error);
  if (loaded == nullptr) return false;
  AudioDevice::ScopedLock lock(device_);
  synthesizer_.swap(loaded);
  soundFont_ = soundFont;
  synthesizerRate_ = rate;
  return true;
}

bool MidiPlayer::IsPlaying() const {
  AudioDevice::ScopedLock lock(device_);
  return synthesizer_ != nullptr && synthesizer_->IsPlaying();
}

void MidiPlayer::MixInto(std::int32_t* accumulator, std::size_t frames,
                         std::uint32_t outputRate) {
  if (synthesizer_ == nullptr || outputRate != synthesizerRate_ || !synthesizer_->IsSounding()) {
    return;
  }
  float* block = block_.data();
  synthesizer_->Render(block, frames);
  for (std::size_t i = 0; i < frames * 2; ++i) {
    accumulator[i] += static_cast<std::int32_t>(block[i] * kFullScale);
  }
}

}  // namespace halcyra

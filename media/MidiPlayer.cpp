/*
 * Plays a Standard MIDI File through a soundfont synthesizer, as a source that the sound mixer
 * mixes in. Start checks the file and makes the synthesizer outside the device lock, then starts
 * playback and attaches to the mixer under that lock. MixInto renders a block, applies the side
 * gains and a limiter, and adds the result to the mixer's accumulator. Volume and pan use CDSB's
 * hundredths-of-a-decibel scale and are folded, with the synthesizer's loudness, into two float
 * gains. A fade moves the volume once per UpdateFade call and stops playback at 0.
 */
#include "media/MidiPlayer.h"

#include <algorithm>
#include <cmath>

#include "media/CDSB.h"
#include "media/SoundBuffer.h"
#include "media/SoundMixer.h"
#include "media/StandardMidiFile.h"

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

MidiPlayer::Result MidiPlayer::Start(const std::uint8_t* file, std::size_t size, bool loop,
                                     const std::string& soundFont, std::string& error) {
  if (!StandardMidiFile::Check(file, size, error)) return Result::kBadFile;
  if (!LoadSynthesizer(soundFont, error)) {
    // A soundfont that failed before gives kStillNoSoundFont, so the caller can tell a repeated
    // failure from a new one.
    if (failedSoundFont_ == soundFont) return Result::kStillNoSoundFont;
    failedSoundFont_ = soundFont;
    return Result::kNoSoundFont;
  }
  AudioDevice::ScopedLock lock(device_);
  if (!synthesizer_->Play(file, size, loop, error)) return Result::kBadFile;
  // A new file cancels any fade and starts the limiter again at full gain.
  fadeStep_ = 0;
  limiterGain_ = 1.0f;
  UpdateGains();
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
  // Limiter release: each sample, the gain moves this fraction of the way back to 1, so about 63%
  // of a reduction is recovered after kReleaseSeconds.
  limiterRelease_ = 1.0f - std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(rate)));
  return true;
}

bool MidiPlayer::IsPlaying() const {
  AudioDevice::ScopedLock lock(device_);
  return synthesizer_ != nullptr && synthesizer_->IsPlaying();
}

// Silent from the next sample, the synthesizer's samples rendered ahead too; the volume comes
// back with the next file.
void MidiPlayer::Stop() {
  fadeStep_ = 0;
  volume_ = 0;
  AudioDevice::ScopedLock lock(device_);
  UpdateGains();
  if (synthesizer_ != nullptr) synthesizer_->Stop();
}

void MidiPlayer::SetVolume(int volume) {
  volume_ = std::clamp(volume, 0, 255);
  AudioDevice::ScopedLock lock(device_);
  UpdateGains();
}

void MidiPlayer::SetPan(int hundredths) {
  pan_ = hundredths;
  AudioDevice::ScopedLock lock(device_);
  UpdateGains();
}

void MidiPlayer::StartFade(int level, int step) {
  if (!IsPlaying()) return;
  // The fade starts no louder than the current volume; from 100 with step -30 the level runs 70,
  // 40, 10, 0, and then Stop.
  fadeLevel_ = std::min(std::clamp(level, 0, 255), volume_);
  fadeStep_ = step;
  SetVolume(fadeLevel_);
}

void MidiPlayer::UpdateFade() {
  if (fadeStep_ == 0) return;
  fadeLevel_ = std::max(fadeLevel_ + fadeStep_, 0);
  SetVolume(fadeLevel_);
  if (fadeLevel_ == 0) Stop();
}

void MidiPlayer::UpdateGains() {
  std::int32_t left = 0;
  std::int32_t right = 0;
  SoundBuffer::SideGains(CDSB::VolumeToHundredths(volume_), pan_, left, right);
  const float referencePeak = synthesizer_ != nullptr ? synthesizer_->ReferencePeak() : 0.0f;
  // A reference peak twice kReferencePeak halves the gain; without a synthesizer or a positive
  // peak the factor is 1.
  const float loudness = referencePeak > 0.0f ? kReferencePeak / referencePeak : 1.0f;
  // A side gain of kUnityGain at loudness 1 becomes 32767, which maps the synthesizer's float
  // samples onto the 16-bit scale.
  const float scale = loudness * kFullScale / static_cast<float>(SoundBuffer::kUnityGain);
  gainLeft_ = static_cast<float>(left) * scale;
  gainRight_ = static_cast<float>(right) * scale;
}

void MidiPlayer::MixInto(std::int32_t* accumulator, std::size_t frames,
                         std::uint32_t outputRate) {
  // Nothing is mixed when the output rate differs from the rate the synthesizer was made for, or
  // when the synthesizer is not sounding.
  if (synthesizer_ == nullptr || outputRate != synthesizerRate_ || !synthesizer_->IsSounding()) {
    return;
  }
  float* block = block_.data();
  synthesizer_->Render(block, frames);
  const float left = gainLeft_;
  const float right = gainRight_;
  for (std::size_t i = 0; i < frames; ++i) {
    float sampleLeft = block[2 * i] * left;
    float sampleRight = block[2 * i + 1] * right;
    Limit(sampleLeft, sampleRight);
    accumulator[2 * i] += static_cast<std::int32_t>(sampleLeft);
    accumulator[2 * i + 1] += static_cast<std::int32_t>(sampleRight);
  }
}

// Both sides take one gain, so a limited peak does not move the music across the stereo field.
void MidiPlayer::Limit(float& left, float& right) {
  const float peak = std::max(std::fabs(left), std::fabs(right));
  const float released = limiterGain_ + (1.0f - limiterGain_) * limiterRelease_;
  // Attack is instant: when the relaxed gain would push the louder side past kCeiling, the gain
  // drops at once to kCeiling over peak, so a peak of twice kCeiling at gain 1 gives 0.5.
  const float room = peak * released > kCeiling ? kCeiling / peak : released;
  limiterGain_ = room;
  left *= room;
  right *= room;
}

}  // namespace halcyra

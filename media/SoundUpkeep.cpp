/*
 * Keeps sound volumes in step each frame. Run advances the channels, sets the music, ambient and
 * second-effect volumes depending on whether the voice channel plays, then passes the music's
 * level and pan to MIDI. QuietMilliseconds tells a caller how long it may wait before the upkeep
 * would change anything.
 */
#include "media/SoundUpkeep.h"

#include <algorithm>

namespace halcyra {

void SoundUpkeep::Run() {
  // Channels are updated before the voice test, so IsPlaying already reflects a voice that ended
  // this frame.
  UpdateChannels();
  if (channels_[SoundChannels::kVoice].IsPlaying()) {
    LowerForVoice();
  } else {
    RestoreVolumes();
  }
  if (midi_ == nullptr) return;
  midi_->UpdateFade();
  SetMidiLevel();
}

void SoundUpkeep::SetMidiLevel() {
  // A fading or stopped MIDI player keeps the level it has.
  if (midi_ == nullptr || midi_->IsFading() || !midi_->IsPlaying()) return;
  const Settings::Volume& volume = settings_.volume;
  const bool lowered = settings_.bgm.bgmDown && channels_[SoundChannels::kVoice].IsPlaying();
  // With Volume/Bgm at 200 and Bgm/BgmDownRate at 3 while a voice plays, the level is 200 - 78 =
  // 122.
  const int level = volume.bgm - (lowered ? kBgmDownStep * settings_.bgm.bgmDownRate : 0);
  midi_->SetVolume(volume.bgmOn ? level : 0);
  midi_->SetPan(channels_[SoundChannels::kMusic].GetPanHundredths());
}

std::uint32_t SoundUpkeep::QuietMilliseconds() const {
  // A moving MIDI fade needs upkeep every frame.
  if (midi_ != nullptr && midi_->IsFading()) return 0;
  std::uint32_t quiet = UINT32_MAX;
  for (int channel = 0; channel < SoundChannels::kCount; ++channel) {
    const CDSB& sound = channels_[channel];
    // Any channel that is fading or has a stream end pending needs the next frame.
    if (sound.GetFadeLevel() != CDSB::kNoFade || sound.GetStreamEnd() != 0) return 0;
    // Looping sounds never end, so only sounds playing once bound the wait: a voice with 1200 ms
    // left and an effect with 300 ms left give 300.
    if (sound.IsPlaying() && !sound.IsLooping()) quiet = std::min(quiet, sound.MillisecondsLeft());
  }
  return quiet;
}

void SoundUpkeep::UpdateChannels() {
  channels_[SoundChannels::kMusic].Update(true);
  for (int channel : {SoundChannels::kEffect, SoundChannels::kVoice, SoundChannels::kAmbient,
                      SoundChannels::kSecondEffect}) {
    channels_[channel].Update(false);
  }
}

void SoundUpkeep::LowerForVoice() {
  const Settings::Volume& volume = settings_.volume;
  SetUnlessFading(SoundChannels::kSecondEffect, volume.seXOn, 0);
  if (!settings_.bgm.bgmDown) return;
  const int down = kBgmDownStep * settings_.bgm.bgmDownRate;
  SetUnlessFading(SoundChannels::kMusic, volume.bgmOn, volume.bgm - down);
  SetUnlessFading(SoundChannels::kAmbient, volume.seOn, volume.se - down);
}

void SoundUpkeep::RestoreVolumes() {
  const Settings::Volume& volume = settings_.volume;
  SetUnlessFading(SoundChannels::kSecondEffect, volume.seXOn, volume.seX);
  SetUnlessFading(SoundChannels::kMusic, volume.bgmOn, volume.bgm);
  SetUnlessFading(SoundChannels::kAmbient, volume.seOn, volume.se);
}

void SoundUpkeep::SetUnlessFading(int channel, bool switchOn, int volume) {
  CDSB& target = channels_[channel];
  // A nonzero fade step means a fade owns the volume, and setting it here would work against the
  // fade.
  if (switchOn && target.GetFadeStep() == 0) target.SetVolume(volume, true);
}

}  // namespace halcyra

// The sound device: our mixer playing through the platform's audio output. "DS" (the classic
// DirectSound device) means here: SoundMixer on an AudioDevice (SDL audio, or the null device of
// headless runs), always 16-bit stereo at the rate asked for, 44100 Hz in the game.
//
// The channels (CDSB) create their buffers through it. Without an open device every channel
// operation fails quietly, so the game runs on without sound.
//
// Failure: OpenDevice returns false with the device released. A format the mixer does not
// produce shows the "Sound Device Error" box (SoundErrorBox) with step 101, DSERR_BADFORMAT. An
// output that cannot be opened (step 76, DSERR_NODRIVER) only goes to the game's log: the
// caller tells the player once, with the reason the device gives (AudioDevice::LastError).
//
// Ownership: the audio device and the reporter are borrowed and must outlive this object. Every
// channel (and so every buffer) must be destroyed before it: the buffers live on its mixer.
// Threading: engine thread only; the mixer runs on the device's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "media/SoundBuffer.h"
#include "media/SoundErrorReporter.h"
#include "media/SoundMixer.h"
#include "media/WaveFormat.h"
#include "platform/audio/AudioDevice.h"

namespace halcyra {

class MidiPlayer;

class CDS {
 public:
  static constexpr int kChannels = 2;
  static constexpr int kSampleRate = 44100;
  static constexpr int kBits = 16;

  CDS(AudioDevice& device, SoundErrorReporter& reporter);
  ~CDS();
  CDS(const CDS&) = delete;
  CDS& operator=(const CDS&) = delete;

  // Releases anything open, then starts output with the given format. Start-up passes
  // kChannels, kSampleRate, kBits; the mixer produces 2 channels of 16 bits at 8000..192000 Hz.
  bool OpenDevice(int channels, int sampleRate, int bits);
  // Stops output. Cannot fail.
  void ReleaseDevice();
  bool IsReady() const { return device_.IsOpen(); }

  // A new buffer on the mixer (SoundBuffer::Create); null with errorCode when it cannot be made.
  std::unique_ptr<SoundBuffer> CreateBuffer(const WaveFormat& format, std::uint32_t bytes,
                                            std::uint32_t& errorCode);

  // Shows the "Sound Device Error" box for step and code, naming the sound file path when given.
  void ShowError(int step, std::uint32_t code, std::string_view path = {});

  SoundErrorReporter& Reporter() { return reporter_; }
  // For the other sources of the mix (MIDI, a movie's sound): the output whose lock guards the
  // mixer, and the mixer.
  AudioDevice& Output() { return device_; }
  SoundMixer& Mixer() { return mixer_; }
  // The MIDI player on this mixer, made on first use; it lives as long as this object.
  MidiPlayer& Midi();

 private:
  AudioDevice& device_;
  SoundErrorReporter& reporter_;
  SoundMixer mixer_;
  std::unique_ptr<MidiPlayer> midi_;  // after the mixer: it leaves the mix before the mixer goes
};

}  // namespace halcyra

/*
 * Opens SDL's default output for 16-bit stereo and sends SDL's callback, with this object as user
 * data, on to the AudioCallback. Close undoes whatever Open has done so far, so Open can call it
 * on failure and the destructor on teardown.
 */
#include "platform/audio/SdlAudioDevice.h"

#include <SDL.h>

namespace halcyra {

SdlAudioDevice::~SdlAudioDevice() { Close(); }

bool SdlAudioDevice::Open(int sampleRate, AudioCallback& callback) {
  Close();
  lastError_.clear();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    lastError_ = SDL_GetError();
    return false;
  }
  // Recorded at once, so that Close, on any later failure, quits only a subsystem this object
  // started.
  subsystemStarted_ = true;
  callback_ = &callback;
  SDL_AudioSpec wanted{};
  wanted.freq = sampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = kChannels;
  wanted.samples = kCallbackFrames;
  wanted.callback = &SdlAudioDevice::Callback;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  // No changes allowed: SDL converts our format to the card's behind the callback.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device_ == 0) {
    lastError_ = SDL_GetError();
    Close();
    return false;
  }
  sampleRate_ = sampleRate;
  // The device opens paused; unpausing last means the callback first runs with callback_ and
  // sampleRate_ already set.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioDevice::Close() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
  callback_ = nullptr;
  sampleRate_ = 0;
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystemStarted_ = false;
}

std::string SdlAudioDevice::DriverName() const {
  const char* driver = device_ != 0 ? SDL_GetCurrentAudioDriver() : nullptr;
  return driver != nullptr ? driver : "";
}

void SdlAudioDevice::Lock() {
  if (device_ != 0) SDL_LockAudioDevice(device_);
}

void SdlAudioDevice::Unlock() {
  if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

void SdlAudioDevice::Callback(void* self, std::uint8_t* stream, int bytes) {
  auto* device = static_cast<SdlAudioDevice*>(self);
  // bytes over kBytesPerFrame (4) gives the frame count: a buffer of 4096 bytes is 1024 frames.
  device->callback_->Fill(reinterpret_cast<std::int16_t*>(stream),
                          static_cast<std::size_t>(bytes) / kBytesPerFrame);
}

}  // namespace halcyra

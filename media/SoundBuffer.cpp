#include "media/SoundBuffer.h"

#include <algorithm>
#include <cmath>

#include "media/SoundErrorBox.h"
#include "media/SoundMixer.h"
#include "media/TryResize.h"

namespace halcyra {
namespace {

// Input frames given to the converter per call, so that its buffers stop growing after the first.
constexpr std::size_t kConverterInputFrames = 1024;
// Stands in for the part of a stream not decoded yet.
constexpr std::int16_t kSilentFrames[kConverterInputFrames * 2] = {};

// Decibels to a linear factor on the mixer's scale; kSilence and below become exactly 0.
std::int32_t GainOf(int hundredths) {
  if (hundredths <= SoundBuffer::kSilence) return 0;
  return static_cast<std::int32_t>(
      std::lround(SoundBuffer::kUnityGain * std::pow(10.0, hundredths / 2000.0)));
}

}  // namespace

std::unique_ptr<SoundBuffer> SoundBuffer::Create(AudioDevice& device, SoundMixer& mixer,
                                                 const WaveFormat& format, std::uint32_t bytes,
                                                 std::uint32_t& errorCode) {
  errorCode = 0;
  if (format.formatTag != WaveFormat::kPcmTag || format.bitsPerSample != 16 ||
      format.channels < 1 || format.channels > 2 || format.samplesPerSec < 1 ||
      format.samplesPerSec > WaveFormat::kMaxSampleRate) {
    errorCode = kDsBadFormat;
    return nullptr;
  }
  if (bytes == 0 || bytes > kMaxBytes) {
    errorCode = kDsInvalidParam;
    return nullptr;
  }
  std::unique_ptr<SoundBuffer> buffer(new SoundBuffer(device, mixer, format));
  if (!TryResize(buffer->samples_, (std::size_t{bytes} + 1) / 2)) {
    errorCode = kDsOutOfMemory;
    return nullptr;
  }
  buffer->bytes_ = bytes;
  buffer->frameCount_ = bytes / (2u * format.channels);
  buffer->outputRate_ = mixer.OutputRate();
  if (buffer->NeedsConverter()) {
    buffer->converter_ = buffer->NewConverter();
    if (buffer->converter_ == nullptr ||
        !TryResize(buffer->convertedBlock_, SoundMixer::kBlockFrames * format.channels)) {
      errorCode = kDsBadFormat;
      return nullptr;
    }
  }
  AudioDevice::ScopedLock lock(device);
  if (!mixer.Attach(buffer.get())) {
    errorCode = kDsAllocated;
    return nullptr;
  }
  return buffer;
}

SoundBuffer::SoundBuffer(AudioDevice& device, SoundMixer& mixer, const WaveFormat& format)
    : device_(device),
      mixer_(mixer),
      format_(WaveFormat::Pcm16(format.channels, format.samplesPerSec)) {}

SoundBuffer::~SoundBuffer() {
  AudioDevice::ScopedLock lock(device_);
  mixer_.Detach(this);
}

void SoundBuffer::SetPlayableBytes(std::uint32_t bytes) {
  const std::uint32_t frames = std::min(bytes, bytes_) / format_.blockAlign;
  playableFrames_.store(frames, std::memory_order_release);
}

std::unique_ptr<RateConverter> SoundBuffer::NewConverter() const {
  return RateConverter::Create(format_.channels, format_.samplesPerSec, outputRate_);
}

// A converter that played another stretch (the sound ended, or the position moved) would blend
// that stretch's last milliseconds into the new start; a fresh one starts clean. It is made and
// the old one freed outside the device lock, since both allocate.
void SoundBuffer::RenewConverterIfStale() {
  if (converter_ == nullptr) return;
  {
    AudioDevice::ScopedLock lock(device_);
    if (!converterStale_) return;
  }
  std::unique_ptr<RateConverter> fresh = NewConverter();
  if (fresh == nullptr) return;
  AudioDevice::ScopedLock lock(device_);
  converter_.swap(fresh);
  converterStale_ = false;
}

void SoundBuffer::Play(bool loop) {
  RenewConverterIfStale();
  AudioDevice::ScopedLock lock(device_);
  playing_ = true;
  looping_ = loop;
}

void SoundBuffer::Stop() {
  AudioDevice::ScopedLock lock(device_);
  playing_ = false;
}

bool SoundBuffer::IsPlaying() const {
  AudioDevice::ScopedLock lock(device_);
  return playing_;
}

bool SoundBuffer::SetCurrentPosition(std::uint32_t bytes) {
  const std::uint32_t frame = bytes / format_.blockAlign;
  if (frame >= frameCount_) return false;
  AudioDevice::ScopedLock lock(device_);
  position_ = frame;
  converterStale_ = true;
  return true;
}

std::uint32_t SoundBuffer::GetCurrentPosition() const {
  AudioDevice::ScopedLock lock(device_);
  return position_ * format_.blockAlign;
}

void SoundBuffer::SetVolume(int hundredths) {
  AudioDevice::ScopedLock lock(device_);
  volume_ = std::clamp(hundredths, kSilence, 0);
  UpdateGains();
}

int SoundBuffer::GetVolume() const {
  AudioDevice::ScopedLock lock(device_);
  return volume_;
}

void SoundBuffer::SetPan(int hundredths) {
  AudioDevice::ScopedLock lock(device_);
  pan_ = std::clamp(hundredths, -kFullPan, kFullPan);
  UpdateGains();
}

int SoundBuffer::GetPan() const {
  AudioDevice::ScopedLock lock(device_);
  return pan_;
}

void SoundBuffer::SideGains(int volume, int pan, std::int32_t& left, std::int32_t& right) {
  const int leftCut = pan > 0 ? pan : 0;
  const int rightCut = pan < 0 ? -pan : 0;
  left = leftCut >= kFullPan ? 0 : GainOf(std::max(volume - leftCut, kSilence));
  right = rightCut >= kFullPan ? 0 : GainOf(std::max(volume - rightCut, kSilence));
}

void SoundBuffer::UpdateGains() { SideGains(volume_, pan_, gainLeft_, gainRight_); }

void SoundBuffer::MixInto(std::int32_t* accumulator, std::size_t frames, std::uint32_t outputRate) {
  // A buffer made for another device rate stays silent rather than play at the wrong pitch.
  if (!playing_ || frameCount_ == 0 || outputRate != outputRate_) return;
  const bool convert = converter_ != nullptr;
  if (format_.channels == 1) {
    convert ? MixConverted<1>(accumulator, frames) : MixFrames<1>(accumulator, frames);
  } else {
    convert ? MixConverted<2>(accumulator, frames) : MixFrames<2>(accumulator, frames);
  }
}

// The sound at the device's rate: its frames are added as they are, in runs up to the playable
// part, the end or the block's end, so the inner loop has no per-frame tests.
template <int Channels>
void SoundBuffer::MixFrames(std::int32_t* accumulator, std::size_t frames) {
  const std::uint32_t playable = playableFrames_.load(std::memory_order_acquire);
  std::uint32_t position = position_;
  std::size_t done = 0;
  while (done < frames) {
    if (position >= frameCount_) {
      if (!looping_) break;
      position = 0;
    }
    const std::size_t run = std::min<std::size_t>(frames - done, frameCount_ - position);
    // A stream not decoded this far is silence; its position moves on all the same.
    const std::size_t audible = position >= playable ? 0 : std::min<std::size_t>(run, playable - position);
    AddScaled<Channels>(accumulator + 2 * done, samples_.data() + std::size_t{position} * Channels,
                        audible);
    position += static_cast<std::uint32_t>(run);
    done += run;
  }
  if (position >= frameCount_ && !looping_) {
    playing_ = false;
    position = 0;
  }
  position_ = position;
}

template <int Channels>
void SoundBuffer::MixConverted(std::int32_t* accumulator, std::size_t frames) {
  std::int16_t* block = convertedBlock_.data();
  std::size_t made = 0;
  while (made < frames && playing_) {
    std::size_t more = 0;
    if (!ConvertSome(block + made * Channels, frames - made, more)) break;
    made += more;
  }
  AddScaled<Channels>(accumulator, block, made);
}

// One converter call: the next input (silence for a stream's undecoded part; the start again for
// a loop), or at a one-shot's end the filter's tail, after which the sound stops and rewinds.
// False when the converter neither took nor made anything.
bool SoundBuffer::ConvertSome(std::int16_t* output, std::size_t room, std::size_t& made) {
  std::uint32_t position = position_;
  if (position >= frameCount_ && looping_) position = 0;
  if (position >= frameCount_) {
    converter_->Drain(output, room, made);
    if (made == 0) {
      playing_ = false;
      position_ = 0;
      converterStale_ = true;
    }
    return true;
  }
  const std::uint32_t playable = playableFrames_.load(std::memory_order_acquire);
  const std::int16_t* input = position < playable
                                  ? samples_.data() + std::size_t{position} * format_.channels
                                  : kSilentFrames;
  const std::uint32_t end = position < playable ? std::min(playable, frameCount_) : frameCount_;
  const std::size_t count = std::min<std::size_t>(end - position, kConverterInputFrames);
  std::size_t used = 0;
  converter_->Process(input, count, used, output, room, made);
  position_ = position + static_cast<std::uint32_t>(used);
  return used > 0 || made > 0;
}

// Adds frames (mono samples go to both sides) scaled by the side gains.
template <int Channels>
void SoundBuffer::AddScaled(std::int32_t* accumulator, const std::int16_t* samples,
                            std::size_t frames) const {
  const std::int32_t gainLeft = gainLeft_;
  const std::int32_t gainRight = gainRight_;
  for (std::size_t i = 0; i < frames; ++i) {
    const std::int32_t left = samples[i * Channels];
    const std::int32_t right = samples[i * Channels + Channels - 1];
    accumulator[2 * i] += (left * gainLeft) >> 15;
    accumulator[2 * i + 1] += (right * gainRight) >> 15;
  }
}

}  // namespace halcyra

/*
 * Implements the sound device. OpenDevice only accepts the mixer's fixed stereo 16-bit output at
 * 8000..192000 Hz. Sets that rate on the mixer, then opens the platform output on it. Buffers and
 * the MIDI player are all made on this one mixer.
 */
#include "media/CDS.h"

#include "media/MidiPlayer.h"
#include "media/SoundErrorBox.h"
#include "platform/files/GameLog.h"

namespace halcyra {
namespace {

constexpr int kMinOutputRate = 8000;
constexpr int kMaxOutputRate = 192000;

}  // namespace

CDS::CDS(AudioDevice& device, SoundErrorReporter& reporter)
    : device_(device), reporter_(reporter) {}

CDS::~CDS() {
  ReleaseDevice();
  // Output is closed first, then the MIDI player leaves the mixer.
  midi_.reset();
}

MidiPlayer& CDS::Midi() {
  if (midi_ == nullptr) midi_ = std::make_unique<MidiPlayer>(device_, mixer_);
  return *midi_;
}

bool CDS::OpenDevice(int channels, int sampleRate, int bits) {
  ReleaseDevice();
  if (channels != AudioDevice::kChannels || bits != AudioDevice::kBitsPerSample ||
      sampleRate < kMinOutputRate || sampleRate > kMaxOutputRate) {
    ShowError(101, kDsBadFormat);
    return false;
  }
  // The rate is set before Open hands the mixer to the device.
  mixer_.SetOutputRate(static_cast<std::uint32_t>(sampleRate));
  if (!device_.Open(sampleRate, mixer_)) {
    // Logged only, not shown: step 76 with the device's own reason on the next line.
    GameLog::Write(SoundErrorBox::DirectSoundCodeLine(76, kDsNoDriver) + "\n" +
                   device_.LastError());
    return false;
  }
  return true;
}

void CDS::ReleaseDevice() { device_.Close(); }

std::unique_ptr<SoundBuffer> CDS::CreateBuffer(const WaveFormat& format, std::uint32_t bytes,
                                               std::uint32_t& errorCode) {
  return SoundBuffer::Create(device_, mixer_, format, bytes, errorCode);
}

void CDS::ShowError(int step, std::uint32_t code, std::string_view path) {
  reporter_.Report(SoundErrorBox::DirectSound(step, code, path));
}

}  // namespace halcyra

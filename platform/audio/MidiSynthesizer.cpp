/*
 * Opens the MIDI module once and hands each Create to the module's entry point, so only the module
 * needs FluidSynth.
 */
#include "platform/audio/MidiSynthesizer.h"

#include "platform/FeatureModule.h"

namespace halcyra {

std::unique_ptr<MidiSynthesizer> MidiSynthesizer::Create(const std::string& soundFont,
                                                         int sampleRate, std::string& error) {
  // Static, so it is built on the first call only and keeps the module open afterwards.
  static FeatureModule module("MIDI music", "libhalcyra-midi.so");
  const auto create = reinterpret_cast<CreateMidiSynthesizerEntry>(
      module.Entry(kCreateMidiSynthesizerSymbol, error));
  if (create == nullptr) return nullptr;
  return std::unique_ptr<MidiSynthesizer>(create(soundFont, sampleRate, error));
}

}  // namespace halcyra

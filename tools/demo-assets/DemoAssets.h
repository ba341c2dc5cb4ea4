// The demo game's generated media: every picture and sound is computed, so that the repository
// holds no recorded or drawn files. halcyra-tool new makes its starter game from the same makers.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace halcyra::demo {

// Writes one generated file; false (after saying so on stderr) when it cannot.
bool WriteAsset(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// Each family writes its files into the folder given; false when one could not be written.
bool MakeSounds(const std::filesystem::path& out);
// One voice clip for every line of the story (DemoVoices.cpp).
bool MakeVoices(const std::filesystem::path& out);
// One babble clip PREFIXnnnn.wav (prefix three letters, number four digits; number 0 writes the
// settings dialog's sample PREFIXtest.wav): syllables sung
// vowels at pitch Hz, each syllableSeconds long.
bool MakeVoice(const std::filesystem::path& out, const char* prefix, int number, double pitch,
               double syllableSeconds, int syllables);
bool MakePictures(const std::filesystem::path& out);
// The rule pictures and skies of the screen-effect scene (EffectPictures.cpp).
bool MakeEffectPictures(const std::filesystem::path& out);
// Backgrounds and standing sprites of the scene demo (scr/layers.scr).
bool MakeScenePictures(const std::filesystem::path& out);
// The message window, name window, icon bar and key-wait pictures (WindowPictures.cpp).
bool MakeWindowPictures(const std::filesystem::path& out);
// The opening movie "opening.mpg" and the MIDI piece "nocturne.mid", loose files of the game
// folder (DemoMedia.cpp).
bool MakeMedia(const std::filesystem::path& out);
// The title menu and the save/load screen's backgrounds, frame, page buttons and enlarged view
// (ScreenPictures.cpp). The title menu's background carries the game's title and a line under
// it (both UTF-8).
bool MakeScreenPictures(const std::filesystem::path& out, std::string_view title,
                        std::string_view subtitle);
// What the extras' pictures are lettered with (UTF-8): the first music track's button, the
// first recollection's name, the speakers beside the voice room's play buttons (from the top)
// and the affection display's four heroines.
struct ExtrasLabels {
  std::string_view track;
  std::string_view scene;
  std::vector<std::string_view> speakers;
  std::array<std::string_view, 4> heroines;
};
// The extras' screens, the event pictures the gallery collects and the affection display
// (ExtrasPictures.cpp).
bool MakeExtrasPictures(const std::filesystem::path& out, const ExtrasLabels& labels);

}  // namespace halcyra::demo

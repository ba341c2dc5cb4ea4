// halcyra-demo-assets SOUNDDIR PICTUREDIR MEDIADIR: makes the sounds, pictures, movie and MIDI
// piece of the demo game.
#include <cstdio>
#include <filesystem>

#include "tools/demo-assets/DemoAssets.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: halcyra-demo-assets SOUNDDIR PICTUREDIR MEDIADIR\n");
    return 1;
  }
  const std::filesystem::path sounds = argv[1];
  const std::filesystem::path pictures = argv[2];
  const std::filesystem::path media = argv[3];
  std::error_code error;
  for (const auto& folder : {sounds, pictures, media}) {
    std::filesystem::create_directories(folder, error);
  }
  const bool made = halcyra::demo::MakeSounds(sounds) && halcyra::demo::MakeVoices(sounds) &&
                    halcyra::demo::MakePictures(pictures) && halcyra::demo::MakeMedia(media);
  return made ? 0 : 1;
}

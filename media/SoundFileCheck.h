// Opens a sound as a channel of the game would (CACM: the loose file, else a loose Ogg Vorbis
// file of its name, else the sound archive's member; the same decoders and limits) and says
// whether the game will play it, and when not, why: the words its error box would show. For the
// checks of halcyra-tool, which must refuse what the game refuses, in the game's own words.
//
// Ownership: the archive is borrowed for the call. Threading: one thread at a time.
#pragma once

#include <string>
#include <string_view>

namespace halcyra {

class CArcFile;

class SoundFileCheck {
 public:
  // True when path (a game path such as "wav\\bgm01.wav") decodes whole. Otherwise false with
  // reason set: the box's words and the file's name ("ADPCM WAVE is not supported: convert it
  // with `sox IN -e signed -b 16 OUT.wav`\nwav\\bgm01.wav"), or "not found" when neither a loose
  // file nor the archive (soundArchive, may be null) has it.
  static bool Playable(std::string_view path, CArcFile* soundArchive, std::string& reason);
};

}  // namespace halcyra

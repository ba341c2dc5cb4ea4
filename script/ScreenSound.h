// The sounds a game screen or table names rather than a script line: the extras' music and
// voices (scr/music.txt, scr/voice.txt), the extras' own theme, the option screen's samples
// (scr/option.txt) and the affection display's chime. A missing one is told as a script's
// missing sound is ("ファイルが存在しない" and its path), captioned with what named it, and
// only once a run however often the screen asks for it.
#pragma once

#include <string_view>

namespace halcyra {

class CScript;

// True when the game has the sound at path (loose or in the sound archive); otherwise false
// after the box. namedBy: the game path of the table that names it ("scr\\music.txt"), or the
// sound's own path for a name the screen has built in.
bool CheckScreenSound(CScript& script, std::string_view path, std::string_view namedBy);

}  // namespace halcyra

// The extras the title menu opens: the gallery first, then whichever screen the extras tabs
// choose (recollection, music room, voice room), with the extras music ("wav\\bgm12.wav")
// playing, until the player leaves by the return button or the cancel input. The extras fade in
// from black and out to black when left. The unlock tables are read afresh each time
// (system/ExtrasTables.h).
#pragma once

namespace halcyra {

class CScript;

// Runs the extras; the title music plays again afterwards and the screen is left black for the
// caller to draw and fade in. False when the program closes meanwhile.
bool RunExtras(CScript& script);

}  // namespace halcyra

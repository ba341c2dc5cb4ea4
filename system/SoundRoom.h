// The music room and the voice room of the extras: a button for every unlocked track or voice at
// its place in the table, a stop button and the return button. A click plays the entry (a track
// loops on the music channel, a voice plays once on the voice channel) with its button on cell
// 1; a click on the playing entry or on stop stops it. Leaving the music room starts the extras
// music again.
//
// Sprite slots: 135 the stop button, 150..167 the entries.
#pragma once

namespace halcyra {

class ExtrasScreen;

// Each runs its room until another extras screen is chosen or it is left; an ExtrasChoice.
int MusicRoom(ExtrasScreen& screen);
int VoiceRoom(ExtrasScreen& screen);

}  // namespace halcyra

// What SDL and the sound libraries print on their own (ALSA's "cannot find card", SDL's
// warnings) is for a developer, not a player: it goes to the game's log, and to standard error
// as well only when HALCYRA_VERBOSE is set (to anything but "" or "0").
#pragma once

namespace halcyra {

class LibraryMessages {
 public:
  static constexpr char kVerboseVariable[] = "HALCYRA_VERBOSE";

  // Call before SDL starts a subsystem. ALSA's messages are caught where its library can be
  // loaded; without it there are none to catch.
  static void RouteToLog();
  static bool Verbose();
};

}  // namespace halcyra

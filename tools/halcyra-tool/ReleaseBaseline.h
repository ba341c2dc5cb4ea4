// The shared libraries a game release expects on the player's machine rather than bringing
// along: the C and C++ runtimes, the X11 and Wayland client libraries, OpenGL and EGL, the ALSA
// and PulseAudio clients, fontconfig and FreeType. Every Linux desktop has them, and a copy
// of its own would not match the player's graphics driver or sound server. Every other library
// the engine programs need goes into the release.
#pragma once

#include <string_view>

namespace halcyra {

// True for a library of the baseline, named by its file name ("libX11.so.6").
bool InReleaseBaseline(std::string_view libraryName);

}  // namespace halcyra

#include "tools/halcyra-tool/ReleaseBaseline.h"

namespace halcyra {
namespace {

// Name beginnings, each long enough to name one library or one family of them.
constexpr std::string_view kBaseline[] = {
    // glibc
    "ld-linux", "libc.so", "libm.so", "libmvec.so", "libdl.so", "libpthread.so", "librt.so",
    "libresolv.so", "libutil.so", "libanl.so", "libnsl.so",
    // the C++ runtime
    "libstdc++.so", "libgcc_s.so",
    // X11 and Wayland clients
    "libX11.so", "libX11-xcb.so", "libXext.so", "libXcursor.so", "libXi.so", "libXfixes.so",
    "libXrandr.so", "libXss.so", "libXinerama.so", "libXrender.so", "libXau.so", "libXdmcp.so",
    "libxcb", "libxkbcommon", "libwayland-", "libdecor-",
    // OpenGL and EGL
    "libGL.so", "libGLX.so", "libGLdispatch.so", "libOpenGL.so", "libEGL.so", "libgbm.so",
    "libdrm.so",
    // ALSA and PulseAudio clients
    "libasound.so", "libpulse.so", "libpulse-simple.so", "libpulsecommon-",
    // fonts
    "libfontconfig.so", "libfreetype.so",
};

}  // namespace

bool InReleaseBaseline(std::string_view libraryName) {
  for (std::string_view start : kBaseline) {
    if (libraryName.starts_with(start)) return true;
  }
  return false;
}

}  // namespace halcyra

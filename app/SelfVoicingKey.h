// The self-voicing key (V): reading aloud on or off (platform/SelfVoicing.h), kept in the
// settings, with a notice over the picture for a moment that is spoken too. When the speech
// service turns out to be missing while reading aloud is on, the notice says so once.
#pragma once

#include <cstdint>
#include <string>

#include "app/ScreenNotice.h"

namespace halcyra {

class AcceleratedRenderer;
class FontRasterizer;
class Platform;
struct Settings;

class SelfVoicingKey {
 public:
  // Switches settings.speech.selfVoicing and the platform's self-voicing to match; the notice is
  // drawn with fonts in the face named faceName (Shift-JIS).
  void Toggle(Platform& platform, Settings& settings, FontRasterizer& fonts,
              const std::string& faceName);
  // Once a frame: shows the notice of a missing service when it was just found missing; true
  // while the notice shows and for the first frame after, which must be drawn whole.
  bool NoticeChangesFrame(Platform& platform, FontRasterizer* fonts, const std::string& faceName);
  // The notice shows, or has just gone and the frame under it is yet to be shown whole.
  bool NoticeOnScreen(const Platform& platform) const;
  // Draws the notice into a software frame about to be shown, while it lasts.
  void DrawNotice(Platform& platform, std::uint32_t* frame, int width, int height) const;
  // Draws the notice over an accelerated frame while it lasts.
  void DrawNotice(Platform& platform, AcceleratedRenderer& renderer);
  // Lets go of the notice's texture (before its renderer goes, or after the device lost it).
  void ReleaseTexture();

 private:
  void Tell(Platform& platform, FontRasterizer& fonts, const std::string& faceName,
            const char* shiftJisText);

  ScreenNotice notice_;
};

}  // namespace halcyra

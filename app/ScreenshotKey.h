// The screen shot key (F12): the frame on screen saved as a PNG in the player's pictures folder
// (platform/PicturesFolder), with a notice over the picture for a moment saying so.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/ScreenNotice.h"

namespace halcyra {

class AcceleratedRenderer;
class FontRasterizer;
class Platform;

class ScreenshotKey {
 public:
  ScreenshotKey();
  ~ScreenshotKey();
  ScreenshotKey(const ScreenshotKey&) = delete;
  ScreenshotKey& operator=(const ScreenshotKey&) = delete;

  // Saves the frame last shown: softwareFrame (width x height, pitch = width) when the frame was
  // composed in software or drawn by the caller (a movie's picture), else what accelerated
  // shows. A failure is written to standard error and the notice says the shot could not be
  // saved. fonts draws the notice.
  void Take(Platform& platform, AcceleratedRenderer* accelerated,
            std::span<const std::uint32_t> softwareFrame, int width, int height,
            FontRasterizer& fonts);
  // Draws the notice into a software frame about to be shown, while it lasts.
  void DrawNotice(Platform& platform, std::uint32_t* frame, int width, int height) const;
  // Draws the notice over an accelerated frame while it lasts. Its texture is made for the
  // first frame it shows on and let go once the notice is gone.
  void DrawNotice(Platform& platform, AcceleratedRenderer& renderer);
  // Lets go of the notice's texture (before its renderer goes, or after the device lost it).
  void ReleaseTexture();
  // True while the notice shows and for the first frame after it, which must be drawn whole to
  // put back what the notice covered.
  bool NoticeChangesFrame(Platform& platform);
  // The notice shows, or has just gone and the frame under it is yet to be shown whole.
  bool NoticeOnScreen(const Platform& platform) const;

 private:
  bool Save(AcceleratedRenderer* accelerated, std::span<const std::uint32_t> softwareFrame,
            int width, int height);

  std::vector<std::uint32_t> readBack_;  // the accelerated frame, sized at the first shot
  ScreenNotice notice_;
};

}  // namespace halcyra

/*
 * Saves the frame on screen as a screenshot file and shows a notice of the result through a
 * ScreenNotice. Take runs Save, then shows the success or failure text. The other methods hand the
 * platform's tick count to the notice so that callers can draw and track it each frame. With an
 * accelerated renderer the frame is read back into a buffer kept between shots; otherwise the
 * caller's software frame is saved as it is.
 */
#include "app/ScreenshotKey.h"

#include <cstdio>
#include <ctime>

#include "platform/Platform.h"
#include "platform/files/PicturesFolder.h"
#include "platform/text/EngineLanguage.h"
#include "platform/text/FontRasterizer.h"
#include "platform/window/AcceleratedRenderer.h"
#include "platform/window/ScreenshotFile.h"

namespace halcyra {
namespace {

// ＭＳ ゴシック: resolves to the system's Japanese gothic face.
constexpr char kNoticeFace[] = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";
// スクリーンショットを保存しました
constexpr CatalogueKey kSaved{
    "\x83\x58\x83\x4e\x83\x8a\x81\x5b\x83\x93\x83\x56\x83\x87\x83\x62\x83\x67\x82\xf0\x95\xdb"
    "\x91\xb6\x82\xb5\x82\xdc\x82\xb5\x82\xbd"};
// スクリーンショットを保存できません
constexpr CatalogueKey kNotSaved{
    "\x83\x58\x83\x4e\x83\x8a\x81\x5b\x83\x93\x83\x56\x83\x87\x83\x62\x83\x67\x82\xf0\x95\xdb"
    "\x91\xb6\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1"};

}  // namespace

ScreenshotKey::ScreenshotKey() = default;
ScreenshotKey::~ScreenshotKey() = default;

void ScreenshotKey::Take(Platform& platform, AcceleratedRenderer* accelerated,
                         std::span<const std::uint32_t> softwareFrame, int width, int height,
                         FontRasterizer& fonts) {
  // The notice goes up whether or not the save worked, with the matching text.
  const bool saved = Save(accelerated, softwareFrame, width, height);
  notice_.Show(fonts, kNoticeFace, saved ? Tr(kSaved) : Tr(kNotSaved), platform.Ticks());
}

bool ScreenshotKey::Save(AcceleratedRenderer* accelerated,
                         std::span<const std::uint32_t> softwareFrame, int width, int height) {
  const std::uint32_t* pixels = softwareFrame.data();
  std::string error;
  if (accelerated != nullptr) {
    // The buffer only reallocates when a shot is larger than any before it; the pitch passed for
    // the read-back is width.
    readBack_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    if (!accelerated->ReadPixels(nullptr, readBack_.data(), width)) {
      std::fprintf(stderr, "halcyra: screen shot: the frame cannot be read: %s\n",
                   accelerated->LastError().c_str());
      return false;
    }
    pixels = readBack_.data();
  } else if (softwareFrame.size() < static_cast<std::size_t>(width) * height) {
    std::fputs("halcyra: screen shot: there is no frame yet\n", stderr);
    return false;
  }
  std::string path;
  // The current time goes along with the folder; path receives the file written, and error the
  // reason for a failure.
  if (!ScreenshotFile::Save(PicturesFolder::Locate(), pixels, width, height, width,
                            std::time(nullptr), path, error)) {
    std::fprintf(stderr, "halcyra: screen shot not saved: %s\n", error.c_str());
    return false;
  }
  std::fprintf(stderr, "halcyra: screen shot saved as %s\n", path.c_str());
  return true;
}

void ScreenshotKey::DrawNotice(Platform& platform, std::uint32_t* frame, int width,
                               int height) const {
  // The frame's pitch is taken to be its width.
  notice_.DrawOver(frame, width, height, width, platform.Ticks());
}

void ScreenshotKey::DrawNotice(Platform& platform, AcceleratedRenderer& renderer) {
  notice_.DrawOver(renderer, platform.Ticks());
}

void ScreenshotKey::ReleaseTexture() { notice_.ReleaseTexture(); }

bool ScreenshotKey::NoticeChangesFrame(Platform& platform) {
  return notice_.ChangesFrame(platform.Ticks());
}

bool ScreenshotKey::NoticeOnScreen(const Platform& platform) const {
  return notice_.OnScreen(platform.Ticks());
}

}  // namespace halcyra

// Speed of one presented frame of an effects scene through each renderer: a background in
// mosaic blocks, a grey standing character, a scrolling band, letterbox bars and the page-mode
// darkness. The accelerated renderer runs on SDL's software renderer here, as in CI, and its
// frame is read back for the headless capture.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "app/ScreenCopy.h"
#include "graphics/CDIB.h"
#include "graphics/SimdFlag.h"
#include "graphics/SpriteTable.h"
#include "platform/HeadlessPlatform.h"

namespace {

using halcyra::CDIB;
using halcyra::CDIBSprite;

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// The window's side of a software frame, as the main window does it: the window copy, then the
// platform's present.
class WindowPainter : public halcyra::ScreenPainter {
 public:
  WindowPainter(halcyra::Platform& platform, const CDIB& display)
      : platform_(platform), display_(display), window_(kWidth * kHeight) {}
  void PaintScreen() override {
    halcyra::CopyBackBufferToWindow(display_.BackBuffer(), display_.GetShakeX(),
                                    display_.GetShakeY(), display_.GetZoom(), window_.data());
    platform_.PresentFrame(window_.data(), kWidth, kHeight, kWidth);
  }

 private:
  halcyra::Platform& platform_;
  const CDIB& display_;
  std::vector<std::uint32_t> window_;
};

// A picture whose every pixel differs from its neighbours, with the alpha flag of loaded ones.
void Gradient(CDIBSprite& sprite, int width, int height) {
  sprite.CreateBox(width, height, 1, true, false);
  std::uint32_t* pixels = sprite.GetSurface()->GetBits(0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      pixels[y * width + x] = 0xFF000000u | static_cast<std::uint32_t>(x * 255 / width) << 16 |
                              static_cast<std::uint32_t>(y * 255 / height) << 8 | 0x80u;
    }
  }
  sprite.GetSurface()->Unlock(0);
}

// Argument: 0 software compositor, 1 accelerated renderer.
void BM_EffectsSceneFrame(benchmark::State& state) {
  const bool accelerated = state.range(0) != 0;
  halcyra::SetHasMmx(halcyra::DetectSimd());
  halcyra::HeadlessOptions options;
  options.accelerated = accelerated;
  halcyra::HeadlessPlatform platform(options);
  platform.OpenWindow(kWidth, kHeight);
  CDIB display;
  WindowPainter painter(platform, display);
  if (!display.Init(platform, painter, !accelerated) || display.UseDirect3D() != accelerated) {
    state.SkipWithError("the renderer could not be made");
    return;
  }
  halcyra::SpriteTable sprites(display.Context(), 1);
  display.SetSprites(&sprites);
  Gradient(sprites[0], kWidth, kHeight);
  sprites[0].SetMosaic(96);
  Gradient(sprites[2], kWidth, 120);
  sprites[2].SetWrap(true);
  sprites[2].SetVelocity(3 * 65536 / 2, 0);
  Gradient(sprites[10], 300, 500);
  sprites[10].SetMono(true);
  sprites[10].SetPosition(250, 100);
  display.SetSceneTone({.topMaskUnits = 8, .bottomMaskStartUnits = 67, .darkness = 127});

  for (auto _ : state) {
    platform.Sleep(CDIB::kFrameInterval);
    display.DrawFrame(true, false, false);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(accelerated ? "accelerated frames" : "software frames");
}
BENCHMARK(BM_EffectsSceneFrame)->Arg(0)->Arg(1);

}  // namespace

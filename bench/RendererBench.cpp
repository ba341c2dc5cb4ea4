// Speed of one presented frame of an effects scene through each renderer: a background in
// mosaic blocks, a grey standing character, a scrolling band, letterbox bars and the page-mode
// darkness. The accelerated renderer runs on SDL's software renderer here, as in CI, and its
// frame is read back for the headless capture.
//
// Then a message page through each renderer (argument as above), as the game waits or types:
// the same page composed whole, a frame that changes nothing, and a frame that types one
// character (a glyph's box of the text surface written and marked, as the text renderer does).
// These time the composition and, in software, the window copy; the present is left out, since
// the headless platform's capture of a whole frame is no part of the game's work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "app/ScreenCopy.h"
#include "graphics/CDIB.h"
#include "graphics/SimdFlag.h"
#include "graphics/SpriteTable.h"
#include "platform/window/HeadlessPlatform.h"

namespace {

using halcyra::CDIB;
using halcyra::CDIBSprite;

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// The window's side of a software frame, as the main window does it: the window copy, then the
// platform's present.
class WindowPainter : public halcyra::ScreenPainter {
 public:
  WindowPainter(halcyra::Platform& platform, CDIB& display)
      : platform_(platform), display_(display), window_(kWidth * kHeight) {}
  void PaintScreen() override {
    CopyChanges();
    platform_.PresentFrame(window_.data(), kWidth, kHeight, kWidth);
  }

  // What the main window copies of a composed frame: only the areas it did not show yet.
  void CopyChanges() {
    const halcyra::DirtyRegion area = display_.UnshownArea();
    const std::uint32_t* backBuffer = std::as_const(display_).BackBuffer();
    if (area.IsWhole()) {
      halcyra::CopyBackBufferToWindow(backBuffer, display_.GetShakeX(), display_.GetShakeY(),
                                      display_.GetZoom(), window_.data());
    } else {
      halcyra::CopyBackBufferAreas(backBuffer, area.Rects(), window_.data());
    }
    display_.MarkShown();
  }

 private:
  halcyra::Platform& platform_;
  CDIB& display_;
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

// A message page as the demo shows it: an opaque background, a standing character, the
// half-transparent message window and its text surface, and the key-wait icon.
class PageScene {
 public:
  explicit PageScene(bool accelerated)
      : platform_(OptionsFor(accelerated)), painter_(platform_, display_) {
    halcyra::SetHasMmx(halcyra::DetectSimd());
    platform_.OpenWindow(kWidth, kHeight);
    ready_ = display_.Init(platform_, painter_, !accelerated) &&
             display_.UseDirect3D() == accelerated;
    sprites_ = std::make_unique<halcyra::SpriteTable>(display_.Context(), 1);
    display_.SetSprites(sprites_.get());
    Gradient((*sprites_)[0], kWidth, kHeight);
    Gradient((*sprites_)[12], 300, 500);
    (*sprites_)[12].SetPosition(250, 60);
    Gradient((*sprites_)[30], 760, 170);
    (*sprites_)[30].SetPosition(20, 410);
    (*sprites_)[30].SetOpacity(160);
    (*sprites_)[33].CreateBox(720, 130, 1, false, false);
    (*sprites_)[33].SetPosition(40, 440);
    Gradient((*sprites_)[60], 24, 24);
    (*sprites_)[60].SetPosition(740, 560);
    Frame(true);
  }
  ~PageScene() { sprites_.reset(); }
  PageScene(const PageScene&) = delete;
  PageScene& operator=(const PageScene&) = delete;

  bool Ready() const { return ready_; }

  static halcyra::HeadlessOptions OptionsFor(bool accelerated) {
    halcyra::HeadlessOptions options;
    options.accelerated = accelerated;
    return options;
  }

  // One composed frame with its window copy; whole: composed whole, as every frame was before
  // the compositor learnt to redraw only changes.
  void Frame(bool whole) {
    platform_.Sleep(CDIB::kFrameInterval);
    if (whole) display_.BackBufferSurface();
    display_.DrawFrame(true, false, true);
    if (!display_.UseDirect3D()) painter_.CopyChanges();
  }

  // Writes the next glyph box (24 x 26 pixels) of the text surface and marks it, as the text
  // renderer does for a typed character.
  void TypeCharacter() {
    halcyra::CDIBitmap& text = *(*sprites_)[33].GetSurface();
    int pitch = 0;
    std::uint32_t* pixels = nullptr;
    text.Lock(0, pitch, pixels);
    const halcyra::ScreenRect box{(column_ % 28) * 24, (column_ / 28 % 4) * 32, 24, 26};
    const std::uint32_t ink = 0xFF000000u | static_cast<std::uint32_t>(column_ * 9973);
    for (int y = box.top; y < box.Bottom(); ++y) std::fill_n(pixels + y * pitch + box.left, 24, ink);
    text.UnlockArea(0, box);
    ++column_;
  }

 private:
  halcyra::HeadlessPlatform platform_;
  CDIB display_;
  WindowPainter painter_;
  std::unique_ptr<halcyra::SpriteTable> sprites_;
  bool ready_ = false;
  int column_ = 0;
};

void BM_PageFrameWhole(benchmark::State& state) {
  PageScene scene(state.range(0) != 0);
  if (!scene.Ready()) return state.SkipWithError("the display could not be made");
  for (auto _ : state) scene.Frame(true);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PageFrameWhole)->Arg(0)->Arg(1);

void BM_PageFrameUnchanged(benchmark::State& state) {
  PageScene scene(state.range(0) != 0);
  if (!scene.Ready()) return state.SkipWithError("the display could not be made");
  for (auto _ : state) scene.Frame(false);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PageFrameUnchanged)->Arg(0)->Arg(1);

void BM_PageFrameTypingOneCharacter(benchmark::State& state) {
  PageScene scene(state.range(0) != 0);
  if (!scene.Ready()) return state.SkipWithError("the display could not be made");
  for (auto _ : state) {
    scene.TypeCharacter();
    scene.Frame(false);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PageFrameTypingOneCharacter)->Arg(0)->Arg(1);

}  // namespace

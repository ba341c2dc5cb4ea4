#include "graphics/CDIB.h"

#include <algorithm>

#include "graphics/GraphicsTexts.h"
#include "graphics/PixelOps.h"
#include "graphics/SimdFlag.h"
#include "graphics/SpriteTable.h"
#include "platform/window/AcceleratedRenderer.h"

namespace halcyra {
namespace {

constexpr char kSource[] = "CDIB.cpp";
constexpr int kBackBufferNumber = 286;
constexpr int kZoomThreshold = 16;  // the window copy zooms above this level
constexpr int kZoomLevels = 256;
constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;
constexpr ScreenRect kScreen{0, 0, CDIB::kWidth, CDIB::kHeight};

static_assert(CDIB::kSlots == SpriteTable::kCount);

// The opacity of a black cover that darkens like Darken(amount): colours are multiplied by
// (255 + amount) / 256 for a negative amount, and all but kept for a positive one.
std::uint8_t CoverOpacity(int amount) {
  return static_cast<std::uint8_t>(std::clamp(-amount, 0, 255));
}

// Whether a frame at now is shown under the cap of interval ms between frames shown (0: every
// one is). A frame shown becomes the last one, counted from when it was due, so that the frames
// shown keep the rate asked for.
bool ShownFrameDue(std::uint32_t now, std::uint32_t interval, std::uint32_t& lastShown,
                   bool& hasShown) {
  const std::uint32_t since = now - lastShown;
  if (interval != 0 && hasShown && since < interval) return false;
  const bool behind = !hasShown || since >= 2 * interval;
  lastShown = behind ? now : lastShown + interval;
  hasShown = true;
  return true;
}

}  // namespace

bool CDIB::Init(Platform& platform, ScreenPainter& painter, bool forceSoftware) {
  Release();
  platform_ = &platform;
  painter_ = &painter;
  softwareContext_ = context_;
  softwareContext_.accelerated = nullptr;
  if (!backBuffer_.Create(kWidth, kHeight, 1, false, false)) {
    context_.SystemError(kSource, kBackBufferNumber, Tr(graphics_texts::kCannotMakeBackBuffer), "");
    return false;
  }
  if (!forceSoftware) context_.accelerated = platform.Accelerated();
  if (UseDirect3D() && !MakeAcceleratedTextures()) context_.accelerated = nullptr;
  return true;
}

bool CDIB::MakeAcceleratedTextures() {
  AcceleratedRenderer& renderer = *context_.accelerated;
  sceneTexture_ = renderer.CreateTexture(kWidth, kHeight, true);
  backTexture_ = renderer.CreateTexture(kWidth, kHeight, false);
  blackTexture_ = renderer.CreateTexture(1, 1, false);
  if (sceneTexture_ == nullptr || backTexture_ == nullptr || blackTexture_ == nullptr) {
    sceneTexture_.reset();
    backTexture_.reset();
    blackTexture_.reset();
    return false;
  }
  return blackTexture_->Upload(&kOpaqueBlack, 1);
}

void CDIB::Release() {
  sceneTexture_.reset();
  backTexture_.reset();
  blackTexture_.reset();
  context_.accelerated = nullptr;
  backBuffer_.Release();
  suspended_ = false;
  zoom_ = 0;
  hasDrawn_ = false;
  footprints_.fill(SpriteFootprint{});
  composeWhole_ = true;
  exposed_ = true;
  unshown_.MarkWhole();
  unseen_.Clear();
  hasShown_ = false;
}

std::uint32_t* CDIB::BackBuffer() {
  composeWhole_ = true;
  unshown_.MarkWhole();
  return backBuffer_.GetBits(0);
}

CDIBitmap& CDIB::BackBufferSurface() {
  composeWhole_ = true;
  unshown_.MarkWhole();
  return backBuffer_;
}

void CDIB::ExposeWindow() {
  exposed_ = true;
  unshown_.MarkWhole();
}

DirtyRegion CDIB::UnshownArea() const {
  DirtyRegion area = unshown_;
  const bool copyMoves = shakeX_ != 0 || shakeY_ != 0 || zoom_ > kZoomThreshold;
  if (copyMoves || !(CurrentCopy() == shownCopy_)) area.MarkWhole();
  return area;
}

void CDIB::MarkShown() {
  unshown_.Clear();
  shownCopy_ = CurrentCopy();
}

bool CDIB::IsReady() const { return UseDirect3D() || backBuffer_.IsValid(); }

bool CDIB::SetScreenMode(bool windowed, int, int, int) {
  windowed_ = windowed;
  return true;
}

bool CDIB::SetZoom(int level) {
  zoom_ = std::clamp(level, 0, 255);
  return IsReady();
}

bool CDIB::PaceFrame(bool wait) {
  const std::uint32_t now = platform_->Ticks();
  if (hasDrawn_ && now - lastFrameTime_ < kFrameInterval) {
    if (!wait) return false;
    platform_->Sleep(kFrameInterval - (now - lastFrameTime_));
  }
  lastFrameTime_ = platform_->Ticks();
  hasDrawn_ = true;
  return true;
}

// Scene layers follow the shake and the pan; the far layers 0..9 move by a third of the pan.
int CDIB::SceneOffsetX(int slot) const {
  return shakeX_ + (slot <= SpriteTable::kFarLayerEnd ? pan_ / 3 : pan_);
}

bool CDIB::DrawFrame(bool advance, bool wait, bool noPresent) {
  if (platform_ == nullptr) return false;
  if (!PaceFrame(wait)) return true;
  if (suspended_) return true;
  if (!IsReady()) return false;
  if (StepUnseen(advance, noPresent)) return true;
  if (UseDirect3D()) return ComposeAccelerated(advance, noPresent);
  ComposeSoftware();
  if (!noPresent) painter_->PaintScreen();
  return true;
}

bool CDIB::StepUnseen(bool advance, bool noPresent) {
  if (!advance || noPresent) return false;
  if (ShownFrameDue(lastFrameTime_, shownInterval_, lastShownTime_, hasShown_)) return false;
  changed_.Clear();
  StepSprites(true, UseDirect3D() ? nullptr : &backBuffer_);
  FinishSprites();
  unseen_.AddRegion(changed_);
  return true;
}

bool CDIB::RepaintWindow() {
  if (platform_ == nullptr) return false;
  PaceFrame(true);
  if (suspended_) return true;
  if (!IsReady()) return false;
  if (!ShownFrameDue(lastFrameTime_, shownInterval_, lastShownTime_, hasShown_)) {
    // The next frame shown shows the whole back buffer.
    unshown_.MarkWhole();
    exposed_ = true;
    return true;
  }
  if (UseDirect3D()) {
    // The window shows the back buffer now; the next frame must draw the scene again.
    exposed_ = true;
    if (!backTexture_->Upload(backBuffer_.GetBits(0), kWidth)) return true;
    return ShowAccelerated(*backTexture_, false);
  }
  unshown_.MarkWhole();
  painter_->PaintScreen();
  return true;
}

bool CDIB::HoldFrameInBackBuffer() {
  if (!UseDirect3D()) return backBuffer_.IsValid();
  return context_.accelerated->ReadPixels(sceneTexture_.get(), BackBuffer(), kWidth);
}

void CDIB::StepSprites(bool advance, CDIBitmap* target) {
  unboundedSpriteDrawn_ = false;
  if (sprites_ == nullptr) return;
  for (int slot = 0; slot < SpriteTable::kCount; ++slot) {
    const bool scene = slot <= SpriteTable::kLastSceneLayer;
    // The frame-rate text always moves on, even in a frame drawn without advancing.
    const bool slotAdvance = advance || slot == SpriteTable::kDebugSlot;
    CDIBSprite& sprite = sprites_->At(slot);
    const SpriteFootprint now =
        sprite.Step(scene ? SceneOffsetX(slot) : 0, scene ? shakeY_ : 0, slotAdvance, target);
    SpriteFootprint& before = footprints_[static_cast<std::size_t>(slot)];
    NoteChange(before, now);
    unboundedSpriteDrawn_ = unboundedSpriteDrawn_ || (now.drawn && now.wholeScreen);
    before = now;
    if (CDIBitmap* picture = sprite.GetSurface()) picture->ForgetChanges();
  }
}

// A changed footprint redraws where the sprite was and where it is; unchanged but with new
// pixels, the part of the picture that changed. Sprites drawn in ways not bounded by their
// rectangle redraw everything when anything about them changes, and in software whenever they
// are drawn at all (their drawing depends on the area it is cut to).
void CDIB::NoteChange(const SpriteFootprint& before, const SpriteFootprint& now) {
  if (!before.drawn && !now.drawn) return;
  if (now.drawn && now.wholeScreen && !UseDirect3D()) return changed_.MarkWhole();
  if (before == now) return;
  if ((before.drawn && before.wholeScreen) || (now.drawn && now.wholeScreen)) {
    return changed_.MarkWhole();
  }
  SpriteFootprint samePixels = now;
  samePixels.revision = before.revision;
  if (!(samePixels == before)) {
    if (before.drawn) changed_.Add(before.rect);
    if (now.drawn) changed_.Add(now.rect);
    return;
  }
  if (!now.drawn || now.picture == nullptr) return;
  ScreenRect area = now.picture->ChangedSince(before.revision);
  area.left += now.originX;
  area.top += now.originY;
  changed_.Add(area.CutTo(now.rect));
}

int CDIB::StillFrames() {
  if (!hasDrawn_ || suspended_ || !IsReady() || composeWhole_ || !unseen_.IsEmpty() ||
      !(tone_ == composedTone_)) {
    return 0;
  }
  const bool unshown = UseDirect3D() ? exposed_ || !(CurrentCopy() == composedCopy_)
                                     : !UnshownArea().IsEmpty();
  if (unshown) return 0;
  if (sprites_ == nullptr) return CDIBSprite::kStillForever;
  CDIBitmap* target = UseDirect3D() ? nullptr : &backBuffer_;
  int still = CDIBSprite::kStillForever;
  for (int slot = 0; slot < SpriteTable::kCount && still > 0; ++slot) {
    const bool scene = slot <= SpriteTable::kLastSceneLayer;
    still = std::min(still, sprites_->At(slot).StillFrames(
                                scene ? SceneOffsetX(slot) : 0, scene ? shakeY_ : 0, true, target,
                                footprints_[static_cast<std::size_t>(slot)]));
  }
  return still;
}

void CDIB::PassStillFrames(int frames) {
  CDIBitmap* target = UseDirect3D() ? nullptr : &backBuffer_;
  for (int frame = 0; frame < frames; ++frame) {
    StepSprites(true, target);
    FinishSprites();
  }
  // Nothing changed, by StillFrames; a sprite drawn in software over the whole screen still
  // marks everything at each step, which the next composition starts afresh.
  changed_.Clear();
  lastFrameTime_ += static_cast<std::uint32_t>(frames) * kFrameInterval;
}

void CDIB::RenderSprites(int firstSlot, int lastSlot, const ScreenRect& area) {
  for (int slot = firstSlot; slot <= lastSlot; ++slot) {
    const SpriteFootprint& footprint = footprints_[static_cast<std::size_t>(slot)];
    if (!footprint.drawn) continue;
    if (footprint.wholeScreen || footprint.rect.Intersects(area)) sprites_->At(slot).Render(area);
  }
}

void CDIB::FinishSprites() {
  if (sprites_ == nullptr) return;
  for (int slot = 0; slot < SpriteTable::kCount; ++slot) sprites_->At(slot).FinishStep();
}

void CDIB::ComposeSoftware() {
  changed_.Clear();
  if (composeWhole_ || !(tone_ == composedTone_)) changed_.MarkWhole();
  composeWhole_ = false;
  composedTone_ = tone_;
  StepSprites(true, &backBuffer_);
  changed_.AddRegion(unseen_);
  unseen_.Clear();
  for (const ScreenRect& area : changed_.Rects()) ComposeArea(area);
  FinishSprites();
  unshown_.AddRegion(changed_);
}

void CDIB::ComposeArea(const ScreenRect& area) {
  const int firstDrawn = sprites_ != nullptr ? LayOpaqueBottom(area) : 0;
  if (firstDrawn == 0) {
    std::uint32_t* pixels = backBuffer_.GetBits(0);
    for (int y = area.top; y < area.Bottom(); ++y) {
      std::fill_n(pixels + static_cast<std::ptrdiff_t>(y) * kWidth + area.left, area.width, 0u);
    }
  }
  if (sprites_ != nullptr) RenderSprites(firstDrawn, SpriteTable::kLastSceneLayer, area);
  DrawLetterbox(area);
  if (HasMmx()) DarkenScreen(area);
  if (sprites_ != nullptr) {
    RenderSprites(SpriteTable::kLastSceneLayer + 1, SpriteTable::kCount - 1, area);
  }
}

// The scene's bottom over area in one pass when it is opaque pictures that cover the area: the
// highest one at full opacity hides all under it, and up to two more at partial opacity (a
// cross-fade) are laid over it, or over black when none hides the rest, without clearing first.
int CDIB::LayOpaqueBottom(const ScreenRect& area) {
  constexpr int kSceneSlots = SpriteTable::kLastSceneLayer + 1;
  constexpr int kMostLaid = 3;
  std::array<int, kSceneSlots> shown{};  // the scene slots drawn in area, bottom to top
  int count = 0;
  for (int slot = 0; slot < kSceneSlots; ++slot) {
    const SpriteFootprint& footprint = footprints_[static_cast<std::size_t>(slot)];
    if (footprint.drawn && (footprint.wholeScreen || footprint.rect.Intersects(area))) {
      shown[static_cast<std::size_t>(count++)] = slot;
    }
  }
  std::array<OpaqueLayer, kMostLaid> layers;
  const auto layerOf = [&](int index, OpaqueLayer& layer) {
    return sprites_->At(shown[static_cast<std::size_t>(index)]).OpaqueLayerOver(area, layer);
  };
  int bottom = 0;
  for (int i = count - 1; i > 0; --i) {
    if (layerOf(i, layers[0]) && layers[0].opacity == 255) {
      bottom = i;
      break;
    }
  }
  int laid = 0;
  while (laid < kMostLaid && bottom + laid < count &&
         layerOf(bottom + laid, layers[static_cast<std::size_t>(laid)])) {
    ++laid;
  }
  if (laid == 0) return 0;
  const std::span<const OpaqueLayer> bottomLayers(layers.data(), static_cast<std::size_t>(laid));
  std::uint32_t* corner =
      backBuffer_.GetBits(0) + static_cast<std::ptrdiff_t>(area.top) * kWidth + area.left;
  LayOpaquePictures(corner, kWidth, bottomLayers, area.width, area.height);
  const int next = bottom + laid;
  return next < count ? shown[static_cast<std::size_t>(next)] : kSceneSlots;
}

void CDIB::DrawLetterbox(const ScreenRect& area) {
  const int top = tone_.topMaskUnits;
  if (top <= 0) return;
  const int topRows = std::min(kMaskRowUnit * top, kHeight);
  const int bottomStart = std::clamp(kMaskRowUnit * tone_.bottomMaskStartUnits, 0, kHeight);
  std::uint32_t* pixels = backBuffer_.GetBits(0);
  for (const ScreenRect& bar : {ScreenRect{0, 0, kWidth, topRows},
                                ScreenRect{0, bottomStart, kWidth, kHeight - bottomStart}}) {
    const ScreenRect cut = bar.CutTo(area);
    for (int y = cut.top; y < cut.Bottom(); ++y) {
      std::fill_n(pixels + static_cast<std::ptrdiff_t>(y) * kWidth + cut.left, cut.width, 0u);
    }
  }
}

void CDIB::DarkenScreen(const ScreenRect& area) {
  // The page-mode darkness darkens: colours are multiplied by (255 - darkness) / 256.
  const int darkness = tone_.darkness;
  const int brightness = tone_.brightness;
  if (darkness <= 0 && brightness == 0) return;
  std::uint32_t* pixels = backBuffer_.GetBits(0);
  for (int y = area.top; y < area.Bottom(); ++y) {
    std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * kWidth + area.left;
    if (darkness > 0) Darken(row, area.width, 1, -darkness);
    if (brightness != 0) Darken(row, area.width, 1, 2 * brightness);
  }
}

bool CDIB::ComposeAccelerated(bool advance, bool noPresent) {
  AcceleratedRenderer& renderer = *context_.accelerated;
  changed_.Clear();
  const bool overlayChanged = painter_ != nullptr && painter_->OverlayChanged();
  const bool copyChanged = !(CurrentCopy() == composedCopy_);
  if (exposed_ || composeWhole_ || copyChanged || !(tone_ == composedTone_)) {
    changed_.MarkWhole();
  }
  StepSprites(advance, nullptr);
  changed_.AddRegion(unseen_);
  unseen_.Clear();
  if (changed_.IsEmpty()) {
    FinishSprites();
    if (overlayChanged) return ShowAccelerated(*sceneTexture_, noPresent);
    if (!noPresent) renderer.PresentUnchanged();
    return true;
  }
  // A frame with a turned, scaled, tiled or mosaic sprite or particles is drawn whole: cut to an
  // area, the renderer may sample such a drawing a pixel apart from the uncut one.
  if (unboundedSpriteDrawn_) changed_.MarkWhole();
  composeWhole_ = false;
  exposed_ = false;
  composedTone_ = tone_;
  composedCopy_ = CurrentCopy();
  const bool drawn = DrawChangedSceneAccelerated();
  FinishSprites();
  if (!drawn) {
    composeWhole_ = true;
    return true;
  }
  return ShowAccelerated(*sceneTexture_, noPresent);
}

bool CDIB::DrawChangedSceneAccelerated() {
  if (changed_.IsWhole()) return DrawSceneAccelerated(nullptr);
  return std::ranges::all_of(changed_.Rects(),
                             [this](const ScreenRect& area) { return DrawSceneAccelerated(&area); });
}

// Draws the scene into its texture, inside area alone when one is given (the rest keeps the last
// frame's pixels).
bool CDIB::DrawSceneAccelerated(const ScreenRect* area) {
  AcceleratedRenderer& renderer = *context_.accelerated;
  const bool begun =
      area == nullptr
          ? renderer.BeginScene(sceneTexture_.get(), kAcceleratedClearColour)
          : renderer.BeginSceneArea(sceneTexture_.get(), kAcceleratedClearColour, *area);
  if (!begun) return false;
  const ScreenRect& drawn = area == nullptr ? kScreen : *area;
  if (sprites_ != nullptr) RenderSprites(0, SpriteTable::kLastSceneLayer, drawn);
  DrawLetterboxAccelerated(drawn);
  if (HasMmx()) DarkenAccelerated(drawn);
  if (sprites_ != nullptr) {
    RenderSprites(SpriteTable::kLastSceneLayer + 1, SpriteTable::kCount - 1, drawn);
  }
  return renderer.EndScene();
}

// The black texture stretched over rect, cut to area. The bars and covers are cut by hand: a
// renderer cutting a stretched texture to its clip may round the cut source to nothing.
void CDIB::DrawBlackAccelerated(const ScreenRect& rect, const ScreenRect& area,
                                std::uint8_t opacity, bool opaque) {
  const ScreenRect cut = rect.CutTo(area);
  if (cut.IsEmpty() || opacity == 0) return;
  QuadPlacement cover;
  cover.x = static_cast<float>(cut.left);
  cover.y = static_cast<float>(cut.top);
  cover.width = static_cast<float>(cut.width);
  cover.height = static_cast<float>(cut.height);
  cover.opacity = opacity;
  cover.opaque = opaque;
  context_.accelerated->DrawQuad(*blackTexture_, cover);
}

void CDIB::DrawLetterboxAccelerated(const ScreenRect& area) {
  const int top = tone_.topMaskUnits;
  if (top <= 0) return;
  const int topRows = std::min(kMaskRowUnit * top, kHeight);
  const int bottomStart = std::clamp(kMaskRowUnit * tone_.bottomMaskStartUnits, 0, kHeight);
  DrawBlackAccelerated(ScreenRect{0, 0, kWidth, topRows}, area, 255, true);
  DrawBlackAccelerated(ScreenRect{0, bottomStart, kWidth, kHeight - bottomStart}, area, 255, true);
}

void CDIB::DarkenAccelerated(const ScreenRect& area) {
  if (tone_.darkness > 0) {
    DrawBlackAccelerated(kScreen, area, CoverOpacity(-tone_.darkness), false);
  }
  if (tone_.brightness != 0) {
    DrawBlackAccelerated(kScreen, area, CoverOpacity(2 * tone_.brightness), false);
  }
}

// The window copy as a quad: the whole frame moved by the shake, or the zoom's centred cut-out
// stretched over the window.
QuadPlacement CDIB::WindowCopyPlacement() const {
  QuadPlacement copy;
  copy.width = static_cast<float>(kWidth);
  copy.height = static_cast<float>(kHeight);
  copy.opaque = true;
  if (shakeY_ != 0) {
    copy.y = static_cast<float>(shakeY_);
  } else if (shakeX_ != 0) {
    copy.x = static_cast<float>(shakeX_);
  } else if (zoom_ > kZoomThreshold) {
    copy.sourceWidth = kWidth - zoom_ * kWidth / kZoomLevels;
    copy.sourceHeight = kHeight - zoom_ * kHeight / kZoomLevels;
    copy.sourceX = kWidth / 2 - copy.sourceWidth / 2;
    copy.sourceY = kHeight / 2 - copy.sourceHeight / 2;
  }
  return copy;
}

bool CDIB::ShowAccelerated(AcceleratedTexture& frame, bool noPresent) {
  AcceleratedRenderer& renderer = *context_.accelerated;
  if (!renderer.BeginScene(nullptr, kAcceleratedClearColour)) return true;
  renderer.DrawQuad(frame, WindowCopyPlacement());
  if (painter_ != nullptr) painter_->DrawOverFrame(renderer);
  if (!renderer.EndScene()) return true;
  if (!noPresent) renderer.Present();
  return true;
}

}  // namespace halcyra

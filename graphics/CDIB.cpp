#include "graphics/CDIB.h"

#include <algorithm>

#include "graphics/GraphicsTexts.h"
#include "graphics/PixelOps.h"
#include "graphics/SimdFlag.h"
#include "graphics/SpriteTable.h"
#include "platform/AcceleratedRenderer.h"

namespace halcyra {
namespace {

constexpr char kSource[] = "CDIB.cpp";
constexpr int kBackBufferNumber = 286;
constexpr int kZoomThreshold = 16;  // the window copy zooms above this level
constexpr int kZoomLevels = 256;
constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;

// The opacity of a black cover that darkens like Darken(amount): colours are multiplied by
// (255 + amount) / 256 for a negative amount, and all but kept for a positive one.
std::uint8_t CoverOpacity(int amount) {
  return static_cast<std::uint8_t>(std::clamp(-amount, 0, 255));
}

}  // namespace

bool CDIB::Init(Platform& platform, ScreenPainter& painter, bool forceSoftware) {
  Release();
  platform_ = &platform;
  painter_ = &painter;
  softwareContext_ = context_;
  softwareContext_.accelerated = nullptr;
  if (!backBuffer_.Create(kWidth, kHeight, 1, false, false)) {
    context_.SystemError(kSource, kBackBufferNumber, graphics_texts::kCannotMakeBackBuffer, "");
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
  if (UseDirect3D()) return ComposeAccelerated(advance, noPresent);
  ComposeSoftware();
  if (!noPresent) painter_->PaintScreen();
  return true;
}

bool CDIB::RepaintWindow() {
  if (platform_ == nullptr) return false;
  PaceFrame(true);
  if (suspended_) return true;
  if (!IsReady()) return false;
  if (UseDirect3D()) {
    if (!backTexture_->Upload(BackBuffer(), kWidth)) return true;
    return ShowAccelerated(*backTexture_, false);
  }
  painter_->PaintScreen();
  return true;
}

bool CDIB::HoldFrameInBackBuffer() {
  if (!UseDirect3D()) return backBuffer_.IsValid();
  return context_.accelerated->ReadPixels(sceneTexture_.get(), BackBuffer(), kWidth);
}

void CDIB::ComposeSoftware() {
  std::fill_n(BackBuffer(), static_cast<std::size_t>(kWidth) * kHeight, 0u);
  if (sprites_ != nullptr) {
    for (int slot = 0; slot <= SpriteTable::kLastSceneLayer; ++slot) {
      sprites_->At(slot).Draw(SceneOffsetX(slot), shakeY_, true, &backBuffer_);
    }
  }
  DrawLetterbox();
  if (HasMmx()) DarkenScreen();
  if (sprites_ == nullptr) return;
  for (int slot = SpriteTable::kLastSceneLayer + 1; slot < SpriteTable::kCount; ++slot) {
    sprites_->At(slot).Draw(0, 0, true, &backBuffer_);
  }
}

void CDIB::DrawLetterbox() {
  const int top = tone_.topMaskUnits;
  if (top <= 0) return;
  const int topRows = std::min(kMaskRowUnit * top, kHeight);
  const int bottomStart = std::clamp(kMaskRowUnit * tone_.bottomMaskStartUnits, 0, kHeight);
  std::uint32_t* pixels = BackBuffer();
  std::fill_n(pixels, static_cast<std::size_t>(topRows) * kWidth, 0u);
  std::fill(pixels + static_cast<std::ptrdiff_t>(bottomStart) * kWidth,
            pixels + static_cast<std::ptrdiff_t>(kHeight) * kWidth, 0u);
}

void CDIB::DarkenScreen() {
  // The page-mode darkness darkens: colours are multiplied by (255 - darkness) / 256.
  const int darkness = tone_.darkness;
  if (darkness > 0) Darken(BackBuffer(), kWidth, kHeight, -darkness);
  const int brightness = tone_.brightness;
  if (brightness != 0) Darken(BackBuffer(), kWidth, kHeight, 2 * brightness);
}

bool CDIB::ComposeAccelerated(bool advance, bool noPresent) {
  AcceleratedRenderer& renderer = *context_.accelerated;
  if (!renderer.BeginScene(sceneTexture_.get(), kAcceleratedClearColour)) return true;
  if (sprites_ != nullptr) {
    for (int slot = 0; slot <= SpriteTable::kLastSceneLayer; ++slot) {
      sprites_->At(slot).Draw(SceneOffsetX(slot), shakeY_, advance, nullptr);
    }
  }
  DrawLetterboxAccelerated();
  if (HasMmx()) DarkenAccelerated();
  if (sprites_ != nullptr) {
    for (int slot = SpriteTable::kLastSceneLayer + 1; slot < SpriteTable::kDebugSlot; ++slot) {
      sprites_->At(slot).Draw(0, 0, advance, nullptr);
    }
    sprites_->At(SpriteTable::kDebugSlot).Draw(0, 0, true, nullptr);
  }
  if (!renderer.EndScene()) return true;
  return ShowAccelerated(*sceneTexture_, noPresent);
}

void CDIB::DrawLetterboxAccelerated() {
  const int top = tone_.topMaskUnits;
  if (top <= 0) return;
  const int topRows = std::min(kMaskRowUnit * top, kHeight);
  const int bottomStart = std::clamp(kMaskRowUnit * tone_.bottomMaskStartUnits, 0, kHeight);
  QuadPlacement bar;
  bar.width = static_cast<float>(kWidth);
  bar.height = static_cast<float>(topRows);
  bar.opaque = true;
  context_.accelerated->DrawQuad(*blackTexture_, bar);
  bar.y = static_cast<float>(bottomStart);
  bar.height = static_cast<float>(kHeight - bottomStart);
  if (bar.height > 0.0f) context_.accelerated->DrawQuad(*blackTexture_, bar);
}

void CDIB::DarkenAccelerated() {
  if (tone_.darkness > 0) DrawDarkCover(-tone_.darkness);
  if (tone_.brightness != 0) DrawDarkCover(2 * tone_.brightness);
}

void CDIB::DrawDarkCover(int amount) {
  QuadPlacement cover;
  cover.width = static_cast<float>(kWidth);
  cover.height = static_cast<float>(kHeight);
  cover.opacity = CoverOpacity(amount);
  if (cover.opacity != 0) context_.accelerated->DrawQuad(*blackTexture_, cover);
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
  if (!renderer.EndScene()) return true;
  if (!noPresent) renderer.Present();
  return true;
}

}  // namespace halcyra

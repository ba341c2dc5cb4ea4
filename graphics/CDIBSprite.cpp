/*
 * Implements one sprite of the sprite table: a picture (loaded, made as a box or rendered as a
 * text label) or a particle field, with a 16.16 fixed-point position and velocity, brightness and
 * opacity levels that change each step, scale, angle, mosaic, grey and a frame animation. A frame
 * runs three calls in this order: Step moves the sprite, keeps its plan in stepping_ and returns
 * the footprint of what it will show; Render draws that plan inside a clip, onto a software target
 * or the accelerated renderer; FinishStep advances the frame animation or frees a sprite gone off
 * screen. Draw runs all three at once. StillFrames predicts how many frames would look the same,
 * and OpaqueLayerOver hands out the pixels of an opaque picture lying under an area. Grey and
 * mosaic pictures are drawn from a cached effect copy that is rebuilt only when its key changes.
 */
#include "graphics/CDIBSprite.h"

#include <algorithm>

#include "graphics/GraphicsTexts.h"
#include "graphics/PixelOps.h"
#include "graphics/SimdFlag.h"
#include "graphics/SpriteTable.h"
#include "graphics/TextRenderer.h"
#include "platform/window/AcceleratedRenderer.h"
#include "resource/CArcFile.h"

namespace halcyra {
namespace {

namespace texts = graphics_texts;

constexpr char kSource[] = "CDIBSprite.cpp";
enum ReportNumber {
  kBoxNumber = 447,
};

// A label is 12 pixels per byte of its text plus the padding, and 28 pixels high (see SetText).
constexpr int kLabelCharacterWidth = 12;  // pixels per byte of a label
constexpr int kLabelPadding = 4;
constexpr int kLabelHeight = 28;
// Mosaic levels below this draw the picture as it is; at or above it the picture goes through the
// effect copy, and the footprint counts as whole-screen.
constexpr int kMosaicThreshold = 16;
constexpr std::uint32_t kCaptureClearColour = 0xFF010101u;

// Converts whole pixels to 16.16 fixed point. The shift is done unsigned so that negative pixels
// shift without signed overflow: 3 gives 196608 and -1 gives -65536.
std::int32_t PixelsToFixed(int pixels) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(pixels) << 16);
}

// Adds in unsigned arithmetic, so an overflowing position wraps around instead of being undefined.
std::int32_t AddFixed(std::int32_t value, std::int32_t step) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) +
                                   static_cast<std::uint32_t>(step));
}

// Moves a level by its step; at either end the level stops there and the step ends.
void StepLevel(int& level, int& step) {
  // The sum is taken in 64 bits so a large step cannot overflow. For example, level 250 with step
  // 10 gives 260, so the level becomes 255 and the step 0. Level 245 with step 10 lands exactly on
  // 255 and keeps its step; the next call overshoots and only then clears the step.
  const std::int64_t moved = static_cast<std::int64_t>(level) + step;
  level = static_cast<int>(std::clamp<std::int64_t>(moved, 0, 255));
  if (moved > 255 || moved < 0) step = 0;
}

// Moves a value by its step toward a target, stopping there.
void StepToward(float& value, float& step, float target) {
  // A zero step means no change is under way, even when the value differs from the target.
  if (step == 0.0f) return;
  value += step;
  // An overshoot snaps to the target. For example, 1.0 with step 0.25 and target 1.5 becomes 1.25,
  // then 1.5, and the step is cleared.
  if ((step > 0.0f && value >= target) || (step < 0.0f && value <= target)) {
    value = target;
    step = 0.0f;
  }
}

// A moving coordinate stops at its target once it passes it.
void StopAtTarget(std::int32_t& position, std::int32_t& velocity, std::int32_t target) {
  // Only a strict pass stops the motion. A position equal to the target keeps its velocity and
  // stops on the next step that carries it past the target.
  if ((velocity > 0 && position > target) || (velocity < 0 && position < target)) {
    position = target;
    velocity = 0;
  }
}

// Modes that make SetParticles load the particle pictures; the showing modes only switch an
// already prepared field on.
bool IsParticleLoadingMode(int mode) {
  return mode == ParticleField::kPetalMode || mode == ParticleField::kOneBatMode ||
         mode == ParticleField::kThreeBatsMode;
}

bool IsParticleShowingMode(int mode) {
  return mode == ParticleField::kShowPetalsMode || mode == ParticleField::kShowOneBatMode ||
         mode == ParticleField::kShowThreeBatsMode;
}

bool IsParticleDrawingMode(int mode) {
  return IsParticleLoadingMode(mode) || IsParticleShowingMode(mode);
}

}  // namespace

// False when no part of the rectangle lies on the target.
bool CDIBSprite::ClipRectangle(int left, int top, int width, int height, const ScreenRect& bounds,
                               Clip& clip) {
  // The cut tells how far the visible part starts inside the picture. For example, left -10 and
  // width 50 on an 800-wide target give screen left 0, width 40 and sourceX 10.
  const ScreenRect cut = ScreenRect{left, top, width, height}.CutTo(bounds);
  if (cut.IsEmpty()) return false;
  clip.left = cut.left;
  clip.top = cut.top;
  clip.sourceX = cut.left - left;
  clip.sourceY = cut.top - top;
  clip.width = cut.width;
  clip.height = cut.height;
  return true;
}

// The context and the random generator are kept by pointer, so both must outlive the sprite.
CDIBSprite::CDIBSprite(const GraphicsContext& context, std::minstd_rand& random)
    : context_(&context), random_(&random), particles_(context, random) {}

// Every setter and getter below that checks this treats a sprite without a picture or particle
// pictures as empty: setters fail and getters return neutral values.
bool CDIBSprite::IsValid() const { return picture_ != nullptr || particles_.HasPictures(); }

// The brightness and opacity levels are not touched here; each way of making a sprite sets them
// itself.
void CDIBSprite::ResetDefaults() {
  indent_ = -1;
  shown_ = false;
  x_ = y_ = 0;
  velocityX_ = velocityY_ = 0;
  targetX_ = targetY_ = kDefaultTarget;
  opacityStep_ = brightnessStep_ = 0;
  scaleX_ = scaleY_ = 1.0f;
  targetScaleX_ = targetScaleY_ = 1.0f;
  scaleStepX_ = scaleStepY_ = 0.0f;
  angle_ = targetAngle_ = angleStep_ = 0.0f;
  mosaic_ = 0;
  width_ = height_ = 0;
  frameCount_ = 1;
  currentFrame_ = 0;
  frameStep_ = 1;
  animating_ = true;
  holdLast_ = pingPong_ = reverse_ = freeOffScreen_ = mono_ = false;
  interval_ = countdown_ = 1;
  loopStart_ = 0;
  wrap_ = false;
  anchor_ = kAnchorCentre;
  rotationCentre_ = kRotateAboutScreenCentre;
  particleMode_ = 0;
  fileName_.clear();
  modified_ = false;
}

// Frees the picture, the effect copy, the text and the particles before clearing the state, so the
// sprite is empty and IsValid is false afterwards.
void CDIBSprite::Release() {
  picture_.reset();
  effect_.reset();
  text_.reset();
  particles_.Release();
  ResetDefaults();
}

// Called after a picture is in place and dereferences picture_. It restarts the motion, the levels
// and the frame animation; scale, angle, anchor and wrap keep their values.
void CDIBSprite::ResetAfterLoad() {
  frameCount_ = picture_->GetFrameCount();
  loadTime_ = context_->Ticks();
  shown_ = true;
  x_ = y_ = 0;
  velocityX_ = velocityY_ = 0;
  brightnessStep_ = opacityStep_ = 0;
  scaleStepX_ = scaleStepY_ = 0.0f;
  angleStep_ = 0.0f;
  targetX_ = targetY_ = kDefaultTarget;
  brightness_ = opacity_ = 255;
  mosaic_ = 0;
  currentFrame_ = 0;
  holdLast_ = false;
  animating_ = true;
  freeOffScreen_ = false;
  interval_ = countdown_ = 1;
  loopStart_ = 0;
  mono_ = false;
  pingPong_ = false;
  frameStep_ = 1;
  reverse_ = false;
}

bool CDIBSprite::Load(std::string_view fileName) {
  // An unmodified picture of the same archive member is reused without reading the file again. A
  // picture changed by MultiplyColour, AdjustHsv or a non-zero tint has modified_ set and is
  // always loaded afresh.
  if (!modified_ && picture_ != nullptr && CArcFile::SameMemberName(fileName, fileName_)) {
    ResetAfterLoad();
    return true;
  }
  Release();
  // The stored name is cut to kMaxFileName characters, while the picture is loaded under the full
  // name.
  fileName_ = std::string(fileName.substr(0, kMaxFileName));
  picture_ = std::make_unique<CDIBitmap>(*context_);
  // The picture reader has told the player what is wrong with the file; a second box here
  // would only repeat that it did not load.
  if (!picture_->LoadPicture(fileName)) {
    // On failure the sprite is left empty, with no name kept.
    Release();
    return false;
  }
  width_ = picture_->GetWidth();
  height_ = picture_->GetHeight();
  ResetAfterLoad();
  return true;
}

bool CDIBSprite::CreateBox(int width, int height, int frames, bool opaque, bool renderTarget) {
  // The box starts from an empty sprite, so the animation settings are their defaults; only the
  // frame count comes from the frames argument.
  Release();
  picture_ = std::make_unique<CDIBitmap>(*context_);
  if (!picture_->Create(width, height, frames, opaque, renderTarget)) {
    context_->SystemError(kSource, kBoxNumber, Tr(texts::kCannotMakeBox), "");
    Release();
    return false;
  }
  shown_ = true;
  opacity_ = brightness_ = 255;
  width_ = width;
  height_ = height;
  x_ = y_ = 0;
  frameCount_ = frames;
  return true;
}

bool CDIBSprite::SetTextDirect(std::string_view text, const TextFont* font, std::uint32_t colour,
                               int characterWidth, int columns, int rows, bool textFlag) {
  // No picture is made: the text and its layout are kept, with the width and height fields holding
  // the column and row counts. PlanStep skips any sprite holding text_, and shown_ stays false
  // from Release, so such a sprite draws nothing here.
  Release();
  text_ = std::make_unique<std::string>(text);
  font_ = font;
  textColour_ = colour;
  characterWidth_ = characterWidth;
  width_ = columns;
  height_ = rows;
  characterLimit_ = kTextCharacterLimit;
  indent_ = -1;
  textFlag_ = textFlag;
  brightness_ = opacity_ = 255;
  return true;
}

bool CDIBSprite::SetText(std::string_view text, const TextFont* font, std::uint32_t colour,
                         int characterWidth, bool textFlag) {
  Release();
  // For example, "Hello" (5 bytes) gives 12 * 5 + 4 = 64 pixels by 28. The byte count is bounded
  // by kMaxSide before it is multiplied.
  const int width = kLabelCharacterWidth *
                        static_cast<int>(std::min<std::size_t>(text.size(), CDIBitmap::kMaxSide)) +
                    kLabelPadding;
  picture_ = std::make_unique<CDIBitmap>(*context_);
  if (!picture_->Create(width, kLabelHeight, 1, false, false)) {
    Release();
    return false;
  }
  picture_->SetAlpha(true);
  // Without a text renderer the label keeps the pixels Create gave it, but the sprite is still
  // made and shown.
  if (context_->text != nullptr) {
    context_->text->RenderLabel(*picture_, text, font, colour);
    picture_->Unlock(0);
  }
  font_ = font;
  textColour_ = colour;
  characterWidth_ = characterWidth;
  textFlag_ = textFlag;
  width_ = width;
  height_ = kLabelHeight;
  shown_ = true;
  return true;
}

bool CDIBSprite::SetPosition(int x, int y) {
  // The target is set with the position, so an earlier target cannot stop the sprite at once when
  // a velocity is set later. For example, x 10 becomes 655360 in 16.16.
  x_ = targetX_ = PixelsToFixed(x);
  y_ = targetY_ = PixelsToFixed(y);
  placedX_ = x;
  placedY_ = y;
  return true;
}

void CDIBSprite::SetPlaced(int x, int y) {
  placedX_ = x;
  placedY_ = y;
}

bool CDIBSprite::SetVelocity(std::int32_t velocityX, std::int32_t velocityY) {
  if (!IsValid()) return false;
  velocityX_ = velocityX;
  velocityY_ = velocityY;
  return true;
}

std::int32_t CDIBSprite::GetVelocityX() const { return IsValid() ? velocityX_ : 0; }
std::int32_t CDIBSprite::GetVelocityY() const { return IsValid() ? velocityY_ : 0; }

// The target is given in pixels, with the int16 range limiting it.
bool CDIBSprite::SetTarget(std::int16_t x, std::int16_t y) {
  if (!IsValid()) return false;
  targetX_ = PixelsToFixed(x);
  targetY_ = PixelsToFixed(y);
  return true;
}

// The shifts drop the fraction of the 16.16 value.
int CDIBSprite::GetTargetX() const { return IsValid() ? targetX_ >> 16 : 0; }
int CDIBSprite::GetTargetY() const { return IsValid() ? targetY_ >> 16 : 0; }

bool CDIBSprite::SetBrightness(int level) {
  if (!IsValid()) return false;
  brightness_ = std::clamp(level, 0, 255);
  return true;
}

int CDIBSprite::GetBrightness() const { return IsValid() ? brightness_ : 0; }

bool CDIBSprite::SetOpacity(int level) {
  if (!IsValid()) return false;
  opacity_ = std::clamp(level, 0, 255);
  return true;
}

bool CDIBSprite::SetBrightnessStep(int step) {
  if (!IsValid()) return false;
  brightnessStep_ = step;
  return true;
}

int CDIBSprite::GetBrightnessStep() const { return IsValid() ? brightnessStep_ : 0; }

bool CDIBSprite::SetOpacityStep(int step) {
  if (!IsValid()) return false;
  opacityStep_ = step;
  return true;
}

int CDIBSprite::GetOpacityStep() const { return IsValid() ? opacityStep_ : 0; }

bool CDIBSprite::SetMosaic(int level) {
  if (!IsValid()) return false;
  mosaic_ = std::clamp(level, 0, 255);
  return true;
}

int CDIBSprite::GetMosaic() const { return IsValid() ? mosaic_ : 0; }

bool CDIBSprite::SetScale(float scaleX, float scaleY) {
  if (!IsValid()) return false;
  scaleX_ = targetScaleX_ = scaleX;
  scaleY_ = targetScaleY_ = scaleY;
  scaleStepX_ = scaleStepY_ = 0.0f;
  return true;
}

bool CDIBSprite::SetScaleStep(float stepX, float stepY) {
  if (!IsValid()) return false;
  scaleStepX_ = stepX;
  scaleStepY_ = stepY;
  return true;
}

bool CDIBSprite::SetTargetScale(float scaleX, float scaleY) {
  if (!IsValid()) return false;
  targetScaleX_ = scaleX;
  targetScaleY_ = scaleY;
  return true;
}

float CDIBSprite::GetScaleX() const { return IsValid() ? scaleX_ : 1.0f; }
float CDIBSprite::GetScaleY() const { return IsValid() ? scaleY_ : 1.0f; }
float CDIBSprite::GetScaleStepX() const { return IsValid() ? scaleStepX_ : 0.0f; }
float CDIBSprite::GetScaleStepY() const { return IsValid() ? scaleStepY_ : 0.0f; }

bool CDIBSprite::SetAngle(float degrees) {
  if (!IsValid()) return false;
  angle_ = targetAngle_ = degrees;
  angleStep_ = 0.0f;
  return true;
}

bool CDIBSprite::SetTargetAngle(float degrees) {
  if (!IsValid()) return false;
  targetAngle_ = degrees;
  return true;
}

bool CDIBSprite::SetAngleStep(float degrees) {
  if (!IsValid()) return false;
  angleStep_ = degrees;
  return true;
}

float CDIBSprite::GetAngle() const { return IsValid() ? angle_ : 0.0f; }
float CDIBSprite::GetAngleStep() const { return IsValid() ? angleStep_ : 0.0f; }

bool CDIBSprite::SetAnchor(int anchor) {
  anchor_ = anchor;
  return true;
}

bool CDIBSprite::SetRotationCentre(int centre) {
  rotationCentre_ = centre;
  return true;
}

int CDIBSprite::GetWidth() const { return IsValid() ? width_ : 0; }
int CDIBSprite::GetHeight() const { return IsValid() ? height_ : 0; }
// An invalid sprite reports the screen size of CDIB (800 by 600) as its position.
int CDIBSprite::GetX() const { return IsValid() ? x_ >> 16 : 800; }
int CDIBSprite::GetY() const { return IsValid() ? y_ >> 16 : 600; }

bool CDIBSprite::Show(bool shown) {
  if (!IsValid()) return false;
  shown_ = shown;
  return true;
}

bool CDIBSprite::IsShown() const { return IsValid() && shown_; }

bool CDIBSprite::SetFrame(int frame) {
  if (!IsValid()) return false;
  // A frame past the end is clamped: with 4 frames, SetFrame(9) shows frame 3. Zero or a negative
  // frame restarts at frame 0 and steps forward, but leaves reverse_ as it is.
  if (frame > 0) {
    currentFrame_ = std::min(frame, frameCount_ - 1);
  } else {
    currentFrame_ = 0;
    frameStep_ = 1;
  }
  return true;
}

int CDIBSprite::GetFrame() const { return IsValid() ? currentFrame_ : -1; }
int CDIBSprite::GetFrameIfShown() const { return IsShown() ? currentFrame_ : -1; }
int CDIBSprite::GetFrameCount() const { return IsValid() ? frameCount_ : -1; }

// The argument stops the animation when true.
bool CDIBSprite::SetAnimating(bool stop) {
  if (!IsValid()) return false;
  animating_ = !stop;
  return true;
}

bool CDIBSprite::SetHoldLast(bool hold) {
  if (!IsValid()) return false;
  holdLast_ = hold;
  return true;
}

bool CDIBSprite::SetPingPong(bool pingPong) {
  if (!IsValid()) return false;
  pingPong_ = pingPong;
  // Turning ping-pong off restores the forward step, even when reverse_ is still set.
  if (!pingPong) frameStep_ = 1;
  return true;
}

bool CDIBSprite::SetReverse(bool reverse) {
  if (!IsValid()) return false;
  reverse_ = reverse;
  // The step's sign sets the direction, so this also restarts a ping-pong in the given direction.
  frameStep_ = reverse ? -1 : 1;
  return true;
}

bool CDIBSprite::SetLoopStart(int frame) {
  if (!IsValid()) return false;
  loopStart_ = std::clamp(frame, 0, frameCount_ - 1);
  return true;
}

bool CDIBSprite::SetInterval(int frames) {
  if (!IsValid()) return false;
  // Frames per picture, at least 1; the countdown restarts at the new interval.
  interval_ = countdown_ = std::max(frames, 1);
  return true;
}

bool CDIBSprite::SetFreeOffScreen(bool free) {
  if (!IsValid()) return false;
  freeOffScreen_ = free;
  return true;
}

bool CDIBSprite::SetWrap(bool wrap) {
  wrap_ = wrap;
  return true;
}

bool CDIBSprite::SetMono(bool mono) {
  if (!IsValid()) return false;
  mono_ = mono;
  return true;
}

bool CDIBSprite::SetAlpha(bool alpha) {
  // Acts on the picture only, so a particle sprite has no alpha flag.
  if (picture_ == nullptr) return false;
  picture_->SetAlpha(alpha);
  return true;
}

bool CDIBSprite::HasAlpha() const { return picture_ != nullptr && picture_->HasAlpha(); }

bool CDIBSprite::HitTest(int screenX, int screenY) const {
  // The test uses the unscaled, unturned picture at its top-left position with the current frame,
  // and a pixel hits when its alpha is non-zero. Text sprites and hidden sprites never hit.
  if (picture_ == nullptr || !shown_ || text_ != nullptr) return false;
  const int localX = screenX - (x_ >> 16);
  const int localY = screenY - (y_ >> 16);
  if (localX < 0 || localY < 0 || localX >= width_ || localY >= height_) return false;
  const std::uint32_t* frame = picture_->GetBits(currentFrame_);
  return frame != nullptr && (frame[localY * width_ + localX] >> 24) != 0;
}

bool CDIBSprite::MultiplyColour(int redPercent, int greenPercent, int bluePercent) {
  int pitch = 0;
  std::uint32_t* pixels = nullptr;
  // Only frame 0 is changed; the other frames of a multi-frame picture keep their colours.
  if (picture_ == nullptr || !picture_->Lock(0, pitch, pixels)) return false;
  for (int y = 0; y < picture_->GetHeight(); ++y) {
    halcyra::MultiplyColour(pixels + static_cast<std::ptrdiff_t>(y) * pitch, redPercent,
                            greenPercent, bluePercent, picture_->GetWidth());
  }
  picture_->Unlock(0);
  // Marks the picture as changed, so a later Load of the same file reads it again.
  modified_ = true;
  return true;
}

bool CDIBSprite::TintFromFile(int red, int green, int blue) {
  if (picture_ == nullptr || fileName_.empty()) return false;
  // The tint is applied to a fresh copy read from the file, so tints do not build up over one
  // another. Any failure, including a size or frame-count mismatch, leaves the current picture
  // untouched.
  auto fresh = std::make_unique<CDIBitmap>(*context_);
  if (!fresh->LoadPicture(fileName_) || fresh->GetWidth() != width_ ||
      fresh->GetHeight() != height_ || fresh->GetFrameCount() != frameCount_) {
    return false;
  }
  for (int frame = 0; frame < frameCount_; ++frame) {
    int pitch = 0;
    std::uint32_t* pixels = nullptr;
    if (!fresh->Lock(frame, pitch, pixels)) return false;
    for (int y = 0; y < height_; ++y) {
      halcyra::AddColour(pixels + static_cast<std::ptrdiff_t>(y) * pitch, red, green, blue, width_);
    }
    fresh->Unlock(frame);
  }
  picture_ = std::move(fresh);
  // The old effect copy is dropped so the grey or mosaic copy is rebuilt from the new picture.
  effect_.reset();
  // A zero tint gives back the file's own pixels, so a later Load may reuse this picture.
  modified_ = red != 0 || green != 0 || blue != 0;
  return true;
}

bool CDIBSprite::AdjustHsv(int hueDegrees, int saturationPercent, int valuePercent) {
  int pitch = 0;
  std::uint32_t* pixels = nullptr;
  if (picture_ == nullptr || !picture_->Lock(0, pitch, pixels)) return false;
  // Only frame 0 is changed. The count is pitch times height, so every pixel of each row's pitch
  // is passed, not only the width.
  halcyra::AdjustHsv(pixels, hueDegrees, saturationPercent, valuePercent,
                     pitch * picture_->GetHeight());
  picture_->Unlock(0);
  modified_ = true;
  return true;
}

bool CDIBSprite::CopyFromSurface(CDIBitmap& source, int x, int y, int sourceFrame, int ownFrame,
                                 int width, int height) {
  if (picture_ == nullptr || !source.IsValid()) return false;
  int sourcePitch = 0;
  std::uint32_t* sourcePixels = nullptr;
  int ownPitch = 0;
  std::uint32_t* ownPixels = nullptr;
  if (!source.Lock(sourceFrame, sourcePitch, sourcePixels) ||
      !picture_->Lock(ownFrame, ownPitch, ownPixels)) {
    return false;
  }
  const int wanted = width == -1 ? width_ : width;
  const int wantedHeight = height == -1 ? height_ : height;
  // The destination starts at (0, 0); a source origin left of or above the source moves it.
  const int ownX = std::max(0, -x);
  const int ownY = std::max(0, -y);
  const int sourceX = std::max(0, x);
  const int sourceY = std::max(0, y);
  const int copyWidth = std::min({wanted - ownX, source.GetWidth() - sourceX, width_ - ownX});
  const int copyHeight =
      std::min({wantedHeight - ownY, source.GetHeight() - sourceY, height_ - ownY});
  // Nothing is copied when the rectangles do not overlap, yet the call still reports success.
  if (copyWidth > 0 && copyHeight > 0) {
    CopyRows(ownPixels + static_cast<std::ptrdiff_t>(ownY) * ownPitch + ownX, ownPitch,
             sourcePixels + static_cast<std::ptrdiff_t>(sourceY) * sourcePitch + sourceX, copyWidth,
             copyHeight, sourcePitch);
  }
  picture_->Unlock(ownFrame);
  return true;
}

void CDIBSprite::Advance(bool turn, bool keepTargets) {
  // The order is: position, then brightness and opacity, then scale; the angle turns only when
  // asked to.
  x_ = AddFixed(x_, velocityX_);
  y_ = AddFixed(y_, velocityY_);
  // With keepTargets set, as Step does for wrapping sprites, the sprite keeps moving past its
  // target instead of stopping there.
  if (!keepTargets) {
    StopAtTarget(x_, velocityX_, targetX_);
    StopAtTarget(y_, velocityY_, targetY_);
  }
  StepLevel(brightness_, brightnessStep_);
  StepLevel(opacity_, opacityStep_);
  StepToward(scaleX_, scaleStepX_, targetScaleX_);
  StepToward(scaleY_, scaleStepY_, targetScaleY_);
  if (turn) StepToward(angle_, angleStep_, targetAngle_);
}

void CDIBSprite::AnimateFrames() {
  // The picture changes once every interval_ calls. With interval 3, the third call moves the
  // frame and the countdown restarts at 3.
  if (!animating_ || --countdown_ > 0) return;
  countdown_ = interval_;
  currentFrame_ += frameStep_;
  const int last = frameCount_ - 1;
  if (pingPong_) {
    // At either end the step turns around. With 4 frames, loop start 0 and step 1, the frames run
    // 1, 2, 3 (the step turns), 2, 1, 0 (it turns again), 1, and so on.
    if (currentFrame_ <= loopStart_ || currentFrame_ >= last) frameStep_ = -frameStep_;
  } else if (reverse_) {
    // Before frame 0 the reverse animation either holds at 0 or loops back to the last frame.
    if (currentFrame_ < 0) currentFrame_ = holdLast_ ? 0 : last;
  } else if (currentFrame_ > last) {
    // Past the end, a forward animation either holds the last frame or goes back to the loop
    // start. With 4 frames and loop start 1 it runs 0, 1, 2, 3, 1, 2, 3.
    currentFrame_ = holdLast_ ? last : loopStart_;
  }
  // A one-frame ping-pong would step outside the frames; the picture's frames bound every case.
  currentFrame_ = std::clamp(currentFrame_, 0, last);
}

// The unclipped top-left corner moved so that the anchor point stays where it is when scaled.
void CDIBSprite::AnchoredPosition(int left, int top, float& x, float& y) const {
  // For example, with width 100, scale 0.5 and a centre anchor, movedX is left + 50 - 25, that is
  // left + 25, so the centre stays put. Other anchors keep the top-left corner. The result is
  // truncated toward zero.
  const int halfWidth = width_ / 2;
  const int halfHeight = height_ / 2;
  float movedX = static_cast<float>(left);
  float movedY = static_cast<float>(top);
  if (anchor_ == kAnchorCentre || anchor_ == kAnchorCentreToo || anchor_ == kAnchorBottomCentre) {
    movedX += static_cast<float>(halfWidth) - scaleX_ * static_cast<float>(halfWidth);
  }
  if (anchor_ == kAnchorCentre || anchor_ == kAnchorCentreToo) {
    movedY += static_cast<float>(halfHeight) - scaleY_ * static_cast<float>(halfHeight);
  } else if (anchor_ == kAnchorBottomCentre) {
    movedY += static_cast<float>(height_) - scaleY_ * static_cast<float>(height_);
  }
  x = static_cast<float>(static_cast<int>(movedX));
  y = static_cast<float>(static_cast<int>(movedY));
}

// Runs the full three-call frame for one sprite, clipped only by the largest picture size; the
// target, or the renderer when the target is null, bounds it further.
bool CDIBSprite::Draw(int offsetX, int offsetY, bool advance, CDIBitmap* target) {
  Step(offsetX, offsetY, advance, target);
  const bool drawn = Render(ScreenRect{0, 0, CDIBitmap::kMaxSide, CDIBitmap::kMaxSide});
  FinishStep();
  return drawn;
}

bool CDIBSprite::DrawLayer(CDIBitmap& target) {
  // The position and frame are read before Draw, which on a software target moves and animates the
  // sprite. RaiseAlpha then works over the picture's rectangle at those values.
  const int left = x_ >> 16;
  const int top = y_ >> 16;
  const int frame = currentFrame_;
  if (!Draw(0, 0, false, &target)) return false;
  // Text sprites and particle fields have no picture pixels to raise the target's alpha with.
  if (picture_ == nullptr || text_ != nullptr) return true;
  Clip clip;
  const ScreenRect bounds{0, 0, target.GetWidth(), target.GetHeight()};
  int targetPitch = 0;
  std::uint32_t* targetPixels = nullptr;
  const std::uint32_t* source = picture_->GetBits(frame);
  if (source == nullptr || !ClipRectangle(left, top, width_, height_, bounds, clip) ||
      !target.Lock(0, targetPitch, targetPixels)) {
    return true;
  }
  RaiseAlpha(targetPixels + static_cast<std::ptrdiff_t>(clip.top) * targetPitch + clip.left,
             targetPitch, source + static_cast<std::ptrdiff_t>(clip.sourceY) * width_ + clip.sourceX,
             clip.width, clip.height, width_);
  target.UnlockArea(0, ScreenRect{clip.left, clip.top, clip.width, clip.height});
  return true;
}

SpriteFootprint CDIBSprite::Step(int offsetX, int offsetY, bool advance, CDIBitmap* target) {
  // The plan is kept until FinishStep; Render draws from it. Calling Render or FinishStep without
  // a Step first acts on a stale plan.
  stepping_ = PlanStep(offsetX, offsetY, advance, target);
  if (stepping_.kind == StepKind::kParticles) return StepParticles();
  if (stepping_.kind != StepKind::kPicture) return SpriteFootprint{};
  // A wrapping sprite keeps its targets, so it goes on scrolling.
  if (stepping_.advance) Advance(true, wrap_);
  if (wrap_) WrapPosition();
  stepping_.left = offsetX + (x_ >> 16);
  stepping_.top = offsetY + (y_ >> 16);
  const SpriteFootprint footprint = PictureFootprint(stepping_);
  // Only a software sprite with visible pixels counts as on screen; FinishStep uses this to
  // animate it, or to free it when it is off screen.
  stepping_.onScreen = !stepping_.onRenderer && !footprint.rect.IsEmpty();
  return footprint;
}

// What a Step would find before it moves anything: the picture placed where it stands now.
CDIBSprite::Stepping CDIBSprite::PlanStep(int offsetX, int offsetY, bool advance,
                                          CDIBitmap* target) const {
  Stepping plan;
  // A hidden sprite or a text sprite leaves the plan at its defaults, which Step and Render treat
  // as nothing to draw.
  if (!shown_ || text_ != nullptr) return plan;
  // With no target in accelerated mode the sprite draws onto the renderer. A software draw needs a
  // valid target, or the step fails and Render returns false.
  plan.onRenderer = context_->UseDirect3D() && target == nullptr;
  if (!plan.onRenderer && (target == nullptr || !target->IsValid())) {
    plan.kind = StepKind::kFailed;
    return plan;
  }
  plan.target = target;
  plan.offsetX = offsetX;
  plan.offsetY = offsetY;
  // Software drawing moves the sprite on every draw; the renderer only when asked to.
  plan.advance = advance || !plan.onRenderer;
  // A particle mode takes precedence over any picture.
  if (particleMode_ != 0) {
    plan.kind = StepKind::kParticles;
    return plan;
  }
  plan.kind = picture_ != nullptr ? StepKind::kPicture : StepKind::kFailed;
  plan.left = offsetX + (x_ >> 16);
  plan.top = offsetY + (y_ >> 16);
  return plan;
}

SpriteFootprint CDIBSprite::StepParticles() {
  // A mode that neither loads nor shows particles, or a field without pictures, draws nothing.
  if (!IsParticleDrawingMode(particleMode_) || !particles_.HasPictures()) {
    stepping_.kind = StepKind::kNothing;
    return SpriteFootprint{};
  }
  if (stepping_.advance) {
    particles_.Advance();
    // The step count goes into the footprint's revision, so each advancing step gives a footprint
    // that differs from the last one.
    ++particleSteps_;
  }
  SpriteFootprint footprint;
  footprint.drawn = true;
  footprint.wholeScreen = true;
  footprint.revision = particleSteps_;
  footprint.brightness = brightness_;
  footprint.opacity = opacity_;
  return footprint;
}

// Needs picture_. The fields record everything that changes the drawn pixels, so two equal
// footprints mean the same picture in the same place.
SpriteFootprint CDIBSprite::PictureFootprint(const Stepping& plan) const {
  SpriteFootprint footprint;
  footprint.originX = plan.left;
  footprint.originY = plan.top;
  footprint.picture = picture_.get();
  footprint.revision = picture_->Revision();
  footprint.frame = currentFrame_;
  footprint.brightness = brightness_;
  footprint.opacity = opacity_;
  footprint.mosaic = mosaic_;
  footprint.mono = mono_;
  footprint.alpha = picture_->HasAlpha();
  footprint.scaleX = scaleX_;
  footprint.scaleY = scaleY_;
  footprint.angle = angle_;
  footprint.anchor = anchor_;
  footprint.rotationCentre = rotationCentre_;
  // Turned, scaled, wrapping and mosaic pictures can draw outside their unscaled rectangle, so
  // they are marked as changing the whole screen.
  footprint.wholeScreen = wrap_ || angle_ != 0.0f || scaleX_ != 1.0f || scaleY_ != 1.0f ||
                          mosaic_ >= kMosaicThreshold;
  const ScreenRect picture{plan.left, plan.top, width_, height_};
  // On the renderer the rectangle is not cut to any target.
  if (plan.onRenderer) {
    footprint.drawn = true;
    footprint.rect = picture;
    return footprint;
  }
  const CDIBitmap& target = *plan.target;
  footprint.rect = picture.CutTo(ScreenRect{0, 0, target.GetWidth(), target.GetHeight()});
  // A wrapping picture counts as drawn even when its own rectangle is off screen, since its
  // repeated copies may still show.
  footprint.drawn = !footprint.rect.IsEmpty() || wrap_;
  return footprint;
}

int CDIBSprite::StillFrames(int offsetX, int offsetY, bool advance, CDIBitmap* target,
                            const SpriteFootprint& shown) const {
  // The plan is made without moving anything, so the prediction does not change the sprite.
  const Stepping plan = PlanStep(offsetX, offsetY, advance, target);
  if (plan.kind == StepKind::kParticles && IsParticleDrawingMode(particleMode_) &&
      particles_.HasPictures()) {
    return 0;
  }
  // A sprite that draws nothing stays still for good, unless it was drawn in the shown frame and
  // so now disappears.
  if (plan.kind != StepKind::kPicture) return shown.drawn ? 0 : kStillForever;
  // Any pending motion or level change makes the next advancing frame differ.
  if (plan.advance && IsMoving()) return 0;
  const SpriteFootprint next = PictureFootprint(plan);
  if (!(next == shown) && (next.drawn || shown.drawn)) return 0;
  // On the renderer the frames animate only when advancing; in software only when the picture is
  // on screen (see FinishStep).
  const bool animates = plan.onRenderer ? plan.advance : !next.rect.IsEmpty();
  // Off the screen it does not animate, and one set to be freed there goes at the next step.
  if (!animates) return freeOffScreen_ && plan.top + height_ > 0 ? 0 : kStillForever;
  return FramesToNextPicture();
}

bool CDIBSprite::IsMoving() const {
  return velocityX_ != 0 || velocityY_ != 0 || brightnessStep_ != 0 || opacityStep_ != 0 ||
         scaleStepX_ != 0.0f || scaleStepY_ != 0.0f || angleStep_ != 0.0f;
}

// The frame animation shows its next picture after countdown steps, unless it stands still:
// stopped, a single picture, or held on the picture it runs toward.
int CDIBSprite::FramesToNextPicture() const {
  // For example, a countdown of 3 means the picture changes on the third step from now. The max
  // guards against a countdown already at or below 0.
  if (!animating_ || frameCount_ <= 1) return kStillForever;
  if (holdLast_ && !pingPong_) {
    const bool heldForward = !reverse_ && frameStep_ > 0 && currentFrame_ == frameCount_ - 1;
    const bool heldBackward = reverse_ && frameStep_ < 0 && currentFrame_ == 0;
    if (heldForward || heldBackward) return kStillForever;
  }
  return std::max(countdown_, 1);
}

bool CDIBSprite::Render(const ScreenRect& clip) {
  switch (stepping_.kind) {
    case StepKind::kNothing: return true;
    case StepKind::kFailed: return false;
    case StepKind::kParticles:
      // The accelerated paths ignore the clip; only the software blends are bounded by it.
      if (stepping_.onRenderer) return DrawParticlesAccelerated(stepping_.offsetX, stepping_.offsetY);
      DrawParticlesSoftware(stepping_.offsetX, stepping_.offsetY, *stepping_.target, clip);
      return true;
    case StepKind::kPicture: break;
  }
  if (stepping_.onRenderer) return DrawAccelerated(stepping_.offsetX, stepping_.offsetY);
  DrawSoftware(*stepping_.target, clip);
  return true;
}

void CDIBSprite::FinishStep() {
  if (stepping_.kind != StepKind::kPicture) return;
  // On the renderer the animation moves only on advancing frames. In software it moves whenever
  // the picture was on screen, so the frame count ties animation pace to draws.
  if (stepping_.onRenderer) {
    if (stepping_.advance) AnimateFrames();
  } else if (stepping_.onScreen) {
    AnimateFrames();
  } else if (freeOffScreen_ && stepping_.top + height_ > 0) {
    Release();
  }
  // Clearing the kind makes a repeated Render or FinishStep do nothing until the next Step.
  stepping_.kind = StepKind::kNothing;
}

bool CDIBSprite::OpaqueLayerOver(const ScreenRect& area, OpaqueLayer& layer) const {
  // Only a plain software picture qualifies: no wrap, turn, scale, grey, mosaic or brightness
  // change.
  if (stepping_.kind != StepKind::kPicture || stepping_.onRenderer || wrap_ || angle_ != 0.0f ||
      scaleX_ != 1.0f || scaleY_ != 1.0f || mono_ || mosaic_ >= kMosaicThreshold ||
      brightness_ != 255) {
    return false;
  }
  const bool alpha = picture_->HasAlpha();
  // A picture with alpha qualifies only when it is marked opaque and the SIMD blends are there,
  // the same rule BlendOnto uses to lay it.
  if (alpha && !(picture_->IsOpaque() && HasMmx())) return false;
  const ScreenRect placed{stepping_.left, stepping_.top, width_, height_};
  // The area must lie wholly inside the placed picture; the pixels start at the area's corner
  // within the current frame, with the picture's width as pitch.
  if (area.IsEmpty() || !(area.CutTo(placed) == area)) return false;
  layer.pixels = picture_->GetBits(currentFrame_) +
                 static_cast<std::ptrdiff_t>(area.top - placed.top) * width_ +
                 (area.left - placed.left);
  layer.pitch = width_;
  // A picture without alpha is laid at full opacity, since BlendOnto never applies opacity to such
  // a picture.
  layer.opacity = alpha ? opacity_ : 255;
  return true;
}

void CDIBSprite::BlendOnto(std::uint32_t* targetPixels, int targetPitch, const Clip& clip,
                           const std::uint32_t* source, int sourcePitch, bool hasAlpha,
                           bool greyed, bool opaque) {
  std::uint32_t* destination =
      targetPixels + static_cast<std::ptrdiff_t>(clip.top) * targetPitch + clip.left;
  const int w = clip.width;
  const int h = clip.height;
  // Opacity is applied only to pictures with alpha; a picture without alpha is copied whatever
  // opacity_ holds.
  if (hasAlpha && opacity_ == 0) return;  // nothing of it shows
  // An opaque picture's alpha changes nothing in the SIMD blends: laid without looking at it.
  if (hasAlpha && opaque && brightness_ == 255 && HasMmx()) {
    LayOpaquePicture(destination, targetPitch, OpaqueLayer{source, sourcePitch, opacity_}, w, h);
    return;
  }
  // One of four alpha blends is chosen, so full opacity or full brightness skips the per-pixel
  // work it would not change.
  if (hasAlpha) {
    if (opacity_ == 255 && brightness_ == 255) {
      AlphaBlend(destination, targetPitch, source, w, h, sourcePitch);
    } else if (opacity_ == 255) {
      AlphaBlendBrightness(destination, targetPitch, source, w, h, sourcePitch, brightness_);
    } else if (brightness_ == 255) {
      AlphaBlendOpacity(destination, targetPitch, source, w, h, sourcePitch, opacity_);
    } else {
      AlphaBlendLevels(destination, targetPitch, source, w, h, sourcePitch, opacity_, brightness_);
    }
  } else if (mono_ && !greyed) {
    GreyCopy(destination, targetPitch, source, w, h, sourcePitch);
  } else if (brightness_ == 255) {
    CopyRows(destination, targetPitch, source, w, h, sourcePitch);
  } else {
    CopyBrightness(destination, targetPitch, source, w, h, sourcePitch, brightness_);
  }
}

void CDIBSprite::DrawSoftware(CDIBitmap& target, const ScreenRect& clip) {
  const ScreenRect bounds = clip.CutTo(ScreenRect{0, 0, target.GetWidth(), target.GetHeight()});
  const int left = stepping_.left;
  const int top = stepping_.top;
  // WrapPosition keeps a rightward- or downward-moving picture between minus its size and 0. For
  // example, width 800 at x -300 draws copies at -300 and 500, covering the screen.
  if (wrap_) {
    // A wrapping picture is drawn again one picture further along each moving axis, so that it
    // covers the screen while it scrolls.
    const int stepX = velocityX_ != 0 ? width_ : 0;
    const int stepY = velocityY_ != 0 ? height_ : 0;
    // The repeated copies are drawn first and the picture itself last, on top.
    if (stepX != 0) DrawPictureAt(left + stepX, top, target, bounds);
    if (stepY != 0) DrawPictureAt(left, top + stepY, target, bounds);
    if (stepX != 0 && stepY != 0) DrawPictureAt(left + stepX, top + stepY, target, bounds);
  }
  DrawPictureAt(left, top, target, bounds);
}

void CDIBSprite::DrawPictureAt(int left, int top, CDIBitmap& target, const ScreenRect& bounds) {
  if (angle_ != 0.0f) {
    DrawTurnedAt(left, top, target, bounds);
    return;
  }
  Clip clip;
  if (!ClipRectangle(left, top, width_, height_, bounds, clip)) return;
  // A loaded picture carries the alpha flag: its grey copy goes through the alpha blends.
  const bool throughEffect = mosaic_ >= kMosaicThreshold || (mono_ && picture_->HasAlpha());
  CDIBitmap* effect = throughEffect ? EffectCopy(mosaic_ >= kMosaicThreshold) : nullptr;
  // When the effect copy cannot be made, this placement is not drawn at all.
  if (throughEffect && effect == nullptr) return;
  const std::uint32_t* frame = throughEffect ? effect->GetBits(0) : picture_->GetBits(currentFrame_);
  int targetPitch = 0;
  std::uint32_t* targetPixels = nullptr;
  target.Lock(0, targetPitch, targetPixels);
  // A scaled picture is placed by its anchor and drawn against the whole target, not the clip.
  if (scaleX_ != 1.0f || scaleY_ != 1.0f) {
    float x = 0.0f;
    float y = 0.0f;
    AnchoredPosition(left, top, x, y);
    ScaledBlend(targetPixels, targetPitch, target.GetWidth(), target.GetHeight(), frame,
                static_cast<int>(x), static_cast<int>(y), scaleX_, scaleY_, width_, height_);
  } else {
    const std::uint32_t* source =
        frame + static_cast<std::ptrdiff_t>(clip.sourceY) * width_ + clip.sourceX;
    BlendOnto(targetPixels, targetPitch, clip, source, width_, picture_->HasAlpha(),
              throughEffect && mono_, !throughEffect && picture_->IsOpaque());
  }
  target.UnlockArea(0, ScreenRect{clip.left, clip.top, clip.width, clip.height});
}

void CDIBSprite::DrawTurnedAt(int left, int top, CDIBitmap& target, const ScreenRect& bounds) {
  // A turned picture goes through the effect copy for grey as well, with or without alpha.
  const bool throughEffect = mono_ || mosaic_ >= kMosaicThreshold;
  CDIBitmap* effect = throughEffect ? EffectCopy(true) : nullptr;
  if (throughEffect && effect == nullptr) return;
  const std::uint32_t* frame = throughEffect ? effect->GetBits(0) : picture_->GetBits(currentFrame_);
  const QuadPlacement quad =
      PlaceQuad(left - (x_ >> 16), top - (y_ >> 16), target.GetWidth(), target.GetHeight());
  TurnedPlacement turned;
  turned.x = quad.x;
  turned.y = quad.y;
  turned.width = quad.width;
  turned.height = quad.height;
  turned.angle = static_cast<float>(quad.angle);
  turned.centreX = quad.centreX;
  turned.centreY = quad.centreY;
  turned.opacity = opacity_;
  turned.brightness = brightness_;
  int targetPitch = 0;
  std::uint32_t* targetPixels = nullptr;
  target.Lock(0, targetPitch, targetPixels);
  TurnedBlend(targetPixels, targetPitch, bounds.left, bounds.top, bounds.width, bounds.height,
              frame, width_, height_, width_, turned);
  target.UnlockArea(0, bounds);
}

CDIBitmap* CDIBSprite::EffectCopy(bool withMosaic) {
  // The block size is even. For example, mosaic 40 gives (2 + 1) & ~1 = 2, mosaic 16 gives 2, and
  // mosaic 255 gives 16. Without mosaic the block is 0 and only grey is made.
  const int mosaicBlock =
      withMosaic && mosaic_ >= kMosaicThreshold ? (mosaic_ / kMosaicThreshold + 1) & ~1 : 0;
  // The copy is remade when the picture's size changes; a new copy forgets the key, so it is
  // always filled.
  if (effect_ == nullptr || effect_->GetWidth() != width_ || effect_->GetHeight() != height_) {
    effect_ = std::make_unique<CDIBitmap>(*context_);
    if (!effect_->Create(width_, height_, 1, false, false)) {
      effect_.reset();
      return nullptr;
    }
    effectKey_ = EffectKey{};
  }
  int pitch = 0;
  std::uint32_t* frame = nullptr;
  if (!picture_->Lock(currentFrame_, pitch, frame)) return nullptr;
  // Mosaic blocks lie on the screen's grid, wherever the picture stands.
  const auto phase = [mosaicBlock](int corner) {
    // The phase keeps blocks aligned to screen coordinates that are multiples of the block. For
    // example, block 4 at left 10 gives a phase of 2, so a block starts at screen x 12.
    return mosaicBlock == 0 ? 0 : ((-corner % mosaicBlock) + mosaicBlock) % mosaicBlock;
  };
  const EffectKey key{picture_->Revision(), currentFrame_,     mosaicBlock,
                      mono_,                phase(stepping_.left), phase(stepping_.top)};
  // An unchanged picture revision, frame, block, grey flag and phase reuse the copy as it stands.
  if (key == effectKey_) return effect_.get();
  const int count = width_ * height_;
  std::uint32_t* copy = effect_->GetBits(0);
  if (mosaicBlock != 0) {
    MosaicAverage(copy, width_, frame, width_, height_, pitch, mosaicBlock, key.phaseX, key.phaseY,
                  picture_->HasAlpha());
    if (mono_) GreyPixels(copy, copy, count);
  } else {
    GreyPixels(copy, frame, count);
  }
  effect_->Unlock(0);
  effectKey_ = key;
  return effect_.get();
}

void CDIBSprite::DrawParticlesSoftware(int offsetX, int offsetY, CDIBitmap& target,
                                       const ScreenRect& clip) {
  const ScreenRect bounds = clip.CutTo(ScreenRect{0, 0, target.GetWidth(), target.GetHeight()});
  int targetPitch = 0;
  std::uint32_t* targetPixels = nullptr;
  target.Lock(0, targetPitch, targetPixels);
  // Each particle is blended as a picture with alpha, at the sprite's opacity and brightness,
  // clipped to the bounds.
  for (int i = 0; i < particles_.Count(); ++i) {
    const ParticleField::View view = particles_.ViewOf(i);
    const int w = view.picture->GetWidth();
    const int h = view.picture->GetHeight();
    Clip clip;
    if (!ClipRectangle(offsetX + static_cast<int>(view.x), offsetY + static_cast<int>(view.y), w, h,
                       bounds, clip)) {
      continue;
    }
    const std::uint32_t* source = view.picture->GetBits(view.frame) +
                                  static_cast<std::ptrdiff_t>(clip.sourceY) * w + clip.sourceX;
    BlendOnto(targetPixels, targetPitch, clip, source, w, true, false, false);
  }
  target.Unlock(0);
}

void CDIBSprite::WrapPosition() {
  // Keeps a wrapping picture within one picture length of the screen edge it moves from.
  const std::int32_t width = PixelsToFixed(width_);
  const std::int32_t height = PixelsToFixed(height_);
  // For example, width 200 moving left at x -201: -201 + 200 < 0, so x becomes -1.
  if (velocityX_ < 0 && (x_ >> 16) + width_ < 0) x_ = AddFixed(x_, width);
  // For example, width 200 moving right at x 0: x becomes -200, and DrawSoftware's copy at x 0
  // fills the gap.
  if (velocityX_ > 0 && x_ >= 0) x_ = AddFixed(x_, -width);
  if (velocityY_ < 0 && (y_ >> 16) + height_ < 0) y_ = AddFixed(y_, height);
  if (velocityY_ > 0 && y_ >= 0) y_ = AddFixed(y_, -height);
}

QuadPlacement CDIBSprite::PlaceQuad(int offsetX, int offsetY, int screenWidth,
                                   int screenHeight) const {
  float x = 0.0f;
  float y = 0.0f;
  // The anchored corner comes from the sprite's own position; the offset is added after.
  AnchoredPosition(x_ >> 16, y_ >> 16, x, y);
  QuadPlacement quad;
  quad.x = static_cast<float>(offsetX) + x;
  quad.y = static_cast<float>(offsetY) + y;
  quad.width = static_cast<float>(width_) * scaleX_;
  quad.height = static_cast<float>(height_) * scaleY_;
  quad.angle = angle_;
  quad.brightness = static_cast<std::uint8_t>(brightness_);
  quad.opacity = static_cast<std::uint8_t>(opacity_);
  // The rotation centre is relative to the quad's top-left corner. About the screen centre, it is
  // the screen centre minus the anchored corner without the offset: on an 800-wide screen with x
  // 100, centreX is 300.
  if (rotationCentre_ == kRotateAboutBottomCentre) {
    quad.centreX = quad.width * 0.5f;
    quad.centreY = quad.height;
  } else if (rotationCentre_ == kRotateAboutCentre) {
    quad.centreX = quad.width * 0.5f;
    quad.centreY = quad.height * 0.5f;
  } else {
    quad.centreX = static_cast<float>(screenWidth / 2) - x;
    quad.centreY = static_cast<float>(screenHeight / 2) - y;
  }
  return quad;
}

bool CDIBSprite::DrawAccelerated(int offsetX, int offsetY) {
  // Grey and mosaic sprites show their effect copy, drawn as the software blends draw them.
  const bool throughEffect = mono_ || mosaic_ >= kMosaicThreshold;
  // The effect copy holds a single frame, so its texture is frame 0.
  CDIBitmap* shown = throughEffect ? EffectCopy(true) : picture_.get();
  AcceleratedTexture* texture =
      shown != nullptr ? shown->GetTexture(throughEffect ? 0 : currentFrame_) : nullptr;
  if (texture == nullptr) return false;
  AcceleratedRenderer& renderer = *context_->accelerated;
  const QuadPlacement quad =
      PlaceQuad(offsetX, offsetY, renderer.ScreenWidth(), renderer.ScreenHeight());
  renderer.DrawQuad(*texture, quad);
  // Repeats the picture one picture further along each moving axis, as the software path does.
  if (wrap_) {
    const float stepX = velocityX_ != 0 ? static_cast<float>(width_) : 0.0f;
    const float stepY = velocityY_ != 0 ? static_cast<float>(height_) : 0.0f;
    const QuadPlacement origin = quad;
    const auto drawMoved = [&](float dx, float dy) {
      QuadPlacement moved = origin;
      moved.x += dx;
      moved.y += dy;
      renderer.DrawQuad(*texture, moved);
    };
    if (stepX != 0.0f) drawMoved(stepX, 0.0f);
    if (stepY != 0.0f) drawMoved(0.0f, stepY);
    if (stepX != 0.0f && stepY != 0.0f) drawMoved(stepX, stepY);
  }
  return true;
}

bool CDIBSprite::DrawParticlesAccelerated(int offsetX, int offsetY) {
  AcceleratedRenderer& renderer = *context_->accelerated;
  for (int i = 0; i < particles_.Count(); ++i) {
    const ParticleField::View view = particles_.ViewOf(i);
    AcceleratedTexture* texture = view.picture->GetTexture(view.frame);
    // A particle whose frame has no texture is skipped, and the field still counts as drawn.
    if (texture == nullptr) continue;
    QuadPlacement quad;
    quad.x = static_cast<float>(offsetX) + view.x;
    quad.y = static_cast<float>(offsetY) + view.y;
    quad.width = static_cast<float>(view.picture->GetWidth());
    quad.height = static_cast<float>(view.picture->GetHeight());
    quad.centreX = quad.width * 0.5f;
    quad.centreY = quad.height * 0.5f;
    quad.brightness = static_cast<std::uint8_t>(brightness_);
    quad.opacity = static_cast<std::uint8_t>(opacity_);
    renderer.DrawQuad(*texture, quad);
  }
  return true;
}

bool CDIBSprite::CaptureScene(SpriteTable& table) {
  // Works only on the renderer and needs a picture with a render target surface for frame 0.
  if (!context_->UseDirect3D() || picture_ == nullptr) return false;
  AcceleratedTexture* target = picture_->GetTargetSurface(0);
  if (target == nullptr) return false;
  AcceleratedRenderer& renderer = *context_->accelerated;
  if (!renderer.BeginScene(target, kCaptureClearColour)) return false;
  // Each slot up to kLastCapturedSlot, other than this sprite, is drawn onto the capture. It
  // passes no advance and a null target, so renderer sprites neither move nor animate for it.
  for (int slot = 0; slot <= SpriteTable::kLastCapturedSlot; ++slot) {
    CDIBSprite& sprite = table.At(slot);
    if (&sprite != this) sprite.Draw(0, 0, false, nullptr);
  }
  renderer.EndScene();
  // Tells the picture its frame 0 was drawn by the renderer, not written in memory.
  picture_->MarkDrawnByRenderer(0);
  return true;
}

bool CDIBSprite::SetParticles(int mode) {
  // Mode 0 empties the sprite entirely, picture and particles alike.
  if (mode == 0) {
    Release();
    return true;
  }
  if (IsParticleLoadingMode(mode)) {
    // A loading mode starts from an empty sprite. Release leaves shown_ false, so the particles
    // show only once a showing mode is set.
    Release();
    if (!particles_.Prepare(mode)) return false;
    brightness_ = opacity_ = 255;
    particleMode_ = mode;
    return true;
  }
  // Any other mode number is stored as given; StepParticles draws nothing for a mode that neither
  // loads nor shows.
  if (IsParticleShowingMode(mode)) shown_ = true;
  particleMode_ = mode;
  return true;
}

void CDIBSprite::ReleaseDeviceObjects() {
  if (picture_ != nullptr) picture_->ReleaseTextures();
  // The effect copy is dropped entirely; EffectCopy makes it again when it is next needed.
  effect_.reset();
  particles_.ReleaseTextures();
}

// Makes the picture's and the particles' textures again after ReleaseDeviceObjects.
void CDIBSprite::RestoreDeviceObjects() {
  if (picture_ != nullptr) picture_->RestoreTextures();
  particles_.RestoreTextures();
}

}  // namespace halcyra

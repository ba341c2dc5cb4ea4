/*
 * Sets up and runs the particle field. Prepare loads numbered pictures through LoadPictures and
 * seeds each particle. Advance moves each particle by its kind and steps its frame animation, and
 * ViewOf reports what to draw. Petals start at the bottom centre, rise in a sine arc and restart.
 * Bats drift and bob, and get fresh motion when they leave their box or grow old. Every random
 * number comes from the borrowed generator through Random.
 */
#include "graphics/ParticleField.h"

#include <cmath>
#include <cstdio>

namespace halcyra {
namespace {

constexpr int kPetalCount = ParticleField::kMaxParticles;
constexpr int kPetalPictures = 5;
constexpr int kPetalFrameInterval = 1;
constexpr int kBatFrameInterval = 4;
constexpr float kScreenWidth = 800.0f;
constexpr float kPetalGround = 600.0f;
constexpr float kBatLeft = 100.0f;
constexpr float kBatRight = 700.0f;
constexpr float kBatTop = 240.0f;
constexpr float kBatBottom = 440.0f;
constexpr int kBatLifetime = 239;  // frames
constexpr float kRadiansPerDegree = 0.017453292f;

}  // namespace

// modulo must be positive; the result is 0..modulo-1 taken from the generator's raw output, e.g.
// Random(10) gives 0..9.
int ParticleField::Random(int modulo) const {
  return static_cast<int>((*random_)() % static_cast<unsigned>(modulo));
}

// The pattern gets a 1-based index, so i = 0 with "cg\\_Bara%d.psd" names "cg\\_Bara1.psd".
// pictureCount_ follows each success so that Release and the texture calls touch only loaded
// pictures; the first failure drops them all.
bool ParticleField::LoadPictures(const char* pattern, int count) {
  for (int i = 0; i < count; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, i + 1);
    auto picture = std::make_unique<CDIBitmap>(*context_);
    if (!picture->LoadPicture(name)) {
      Release();
      return false;
    }
    pictures_[static_cast<std::size_t>(i)] = std::move(picture);
    pictureCount_ = i + 1;
  }
  return true;
}

bool ParticleField::Prepare(int mode) {
  Release();
  if (mode == kPetalMode) {
    if (!LoadPictures("cg\\_Bara%d.psd", kPetalPictures)) return false;
    kind_ = Kind::kPetal;
    particleCount_ = kPetalCount;
    particles_.assign(kPetalCount, Particle{});
    for (int j = 0; j < kPetalCount; ++j) {
      Particle& petal = particles_[static_cast<std::size_t>(j)];
      // Petals cycle through the five pictures, and every odd-numbered petal drifts left.
      petal.picture = j % kPetalPictures;
      petal.leftwards = j % 2 == 1;
      petal.countdown = kPetalFrameInterval;
      ResetPetal(petal);
    }
    return true;
  }
  if (mode != kOneBatMode && mode != kThreeBatsMode) return false;
  const bool three = mode == kThreeBatsMode;
  if (!LoadPictures("cg\\_BatFly%d.psd", three ? 2 : 1)) return false;
  kind_ = Kind::kBat;
  particleCount_ = three ? 3 : 1;
  particles_.assign(static_cast<std::size_t>(particleCount_), Particle{});
  for (int i = 0; i < particleCount_; ++i) {
    Particle& bat = particles_[static_cast<std::size_t>(i)];
    // With three bats the pictures go 0, 1, 0 and only the middle bat flies left; one bat uses
    // picture 0, the only one loaded.
    bat.picture = i % 2;
    bat.leftwards = i % 2 == 1;
    bat.countdown = kBatFrameInterval;
    // The start lies inside the bat box: x in 100..699, y in 240..439. ResetBat leaves the
    // position alone, so a reset bat goes on from where it is.
    bat.x = kBatLeft + static_cast<float>(Random(static_cast<int>(kBatRight - kBatLeft)));
    bat.y = kBatTop + static_cast<float>(Random(static_cast<int>(kBatBottom - kBatTop)));
    ResetBat(bat);
  }
  return true;
}

void ParticleField::Release() {
  for (auto& picture : pictures_) picture.reset();
  pictureCount_ = 0;
  particleCount_ = 0;
  kind_ = Kind::kNone;
}

void ParticleField::ResetPetal(Particle& petal) const {
  petal.x = kScreenWidth / 2;
  petal.y = kPetalGround;
  petal.falling = false;
  // Speed is 0.5 plus 0..9 sixths, i.e. 0.5 to 2.0 pixels a frame; arcStep is 0.5 or 1 degree and
  // arcHeight 3.5 to 5.5.
  petal.speed = static_cast<float>(Random(10)) / 6.0f + 0.5f;
  petal.arcAngle = 0.0f;
  petal.arcStep = Random(2) == 0 ? 0.5f : 1.0f;
  petal.arcHeight = static_cast<float>(Random(3)) + 3.5f;
}

void ParticleField::ResetBat(Particle& bat) const {
  bat.age = 0;
  // velocityX is -1.0 to 0.9 pixels a frame in steps of 0.1.
  bat.velocityX = static_cast<float>(Random(20)) * 0.1f - 1.0f;
  bat.phase = 0.0f;
  bat.phaseStep = Random(2) == 0 ? 10.0f : 30.0f;
  bat.swing = 1.0f;
}

void ParticleField::MovePetal(Particle& petal) const {
  petal.x += petal.leftwards ? -petal.speed : petal.speed;
  if (petal.falling) {
    petal.y += petal.speed;
  } else {
    // y = 600 - sin(angle) * angle * height, e.g. 90 degrees at height 3.5 gives 600 - 315 = 285.
    // Just past 180 degrees the sine is negative, so y is already below the ground and the check
    // below resets the petal on that frame.
    petal.arcAngle += petal.arcStep;
    petal.y = kPetalGround -
              std::sin(petal.arcAngle * kRadiansPerDegree) * petal.arcAngle * petal.arcHeight;
    petal.falling = petal.arcAngle > 180.0f;
  }
  const float width =
      static_cast<float>(pictures_[static_cast<std::size_t>(petal.picture)]->GetWidth());
  // A petal also restarts once it reaches the right edge or lies wholly left of 0 by its picture's
  // width.
  if ((petal.falling && petal.y >= kPetalGround) || petal.x >= kScreenWidth || petal.x <= -width) {
    ResetPetal(petal);
  }
}

void ParticleField::MoveBat(Particle& bat) const {
  ++bat.age;
  bat.x += bat.velocityX;
  bat.phase += bat.phaseStep;
  bat.y += std::sin(bat.phase) * bat.swing;
  // Only the edge the bat moves towards is tested, so a bat with zero velocity never leaves
  // sideways; age resets it after 240 frames.
  const bool leftArea =
      (bat.velocityX < 0 && bat.x < kBatLeft) || (bat.velocityX > 0 && bat.x >= kBatRight) ||
      (bat.swing < 0 && bat.y < kBatTop) || (bat.swing > 0 && bat.y >= kBatBottom);
  if (leftArea || bat.age > kBatLifetime) ResetBat(bat);
}

void ParticleField::AnimateFrame(Particle& particle) const {
  // Petals change frame on every call, bats on every fourth; the frame wraps to 0 at the picture's
  // frame count.
  if (--particle.countdown > 0) return;
  particle.countdown = kind_ == Kind::kPetal ? kPetalFrameInterval : kBatFrameInterval;
  const int frames = pictures_[static_cast<std::size_t>(particle.picture)]->GetFrameCount();
  particle.frame = particle.frame + 1 >= frames ? 0 : particle.frame + 1;
}

void ParticleField::Advance() {
  for (int i = 0; i < particleCount_; ++i) {
    Particle& particle = particles_[static_cast<std::size_t>(i)];
    if (kind_ == Kind::kPetal) {
      MovePetal(particle);
    } else {
      MoveBat(particle);
    }
    AnimateFrame(particle);
  }
}

void ParticleField::ReleaseTextures() {
  for (int i = 0; i < pictureCount_; ++i) pictures_[static_cast<std::size_t>(i)]->ReleaseTextures();
}

void ParticleField::RestoreTextures() {
  for (int i = 0; i < pictureCount_; ++i) pictures_[static_cast<std::size_t>(i)]->RestoreTextures();
}

// index must be below Count(); the picture pointer stays owned by the field.
ParticleField::View ParticleField::ViewOf(int index) const {
  const Particle& particle = particles_[static_cast<std::size_t>(index)];
  return View{pictures_[static_cast<std::size_t>(particle.picture)].get(), particle.frame,
              particle.x, particle.y};
}

}  // namespace halcyra

#include "platform/window/GameViewport.h"

#include <algorithm>
#include <cmath>

namespace halcyra {

GameViewport GameViewport::Fit(int windowWidth, int windowHeight, int drawableWidth,
                               int drawableHeight, int gameWidth, int gameHeight,
                               bool wholeNumbers) {
  GameViewport view;
  view.gameWidth_ = gameWidth;
  view.gameHeight_ = gameHeight;
  if (windowWidth <= 0 || windowHeight <= 0 || drawableWidth <= 0 || drawableHeight <= 0 ||
      gameWidth <= 0 || gameHeight <= 0) {
    return view;
  }
  view.pixelsPerUnitX_ = static_cast<float>(drawableWidth) / static_cast<float>(windowWidth);
  view.pixelsPerUnitY_ = static_cast<float>(drawableHeight) / static_cast<float>(windowHeight);
  const float fit = std::min(static_cast<float>(drawableWidth) / static_cast<float>(gameWidth),
                             static_cast<float>(drawableHeight) / static_cast<float>(gameHeight));
  view.scale_ = wholeNumbers && fit >= 1.0f ? std::floor(fit) : fit;
  // The bars in game pixels, rounded down so that the picture never leaves the drawable area.
  view.offsetX_ = std::max(0, static_cast<int>(std::floor(
                                  (static_cast<float>(drawableWidth) / view.scale_ - gameWidth) / 2)));
  view.offsetY_ = std::max(0, static_cast<int>(std::floor(
                                  (static_cast<float>(drawableHeight) / view.scale_ - gameHeight) / 2)));
  return view;
}

void GameViewport::ToGame(int windowX, int windowY, int& gameX, int& gameY) const {
  // Through the pixel's centre, so that a pointer on the edge between two scaled game pixels
  // never lands on the wrong one by a rounding error.
  const float pixelX = (static_cast<float>(windowX) + 0.5f) * pixelsPerUnitX_;
  const float pixelY = (static_cast<float>(windowY) + 0.5f) * pixelsPerUnitY_;
  gameX = static_cast<int>(std::floor(pixelX / scale_)) - offsetX_;
  gameY = static_cast<int>(std::floor(pixelY / scale_)) - offsetY_;
}

}  // namespace halcyra

// Where the fixed-size game picture lies in a window of any size: scaled to fit with its aspect
// kept, centred between black bars, by any factor (smooth) or by whole numbers only (sharp
// pixels); and the way back from a pointer position in the window to the game pixel under it.
//
// Units: window sizes and pointer positions are in the window system's units, drawable sizes in
// the renderer's pixels (twice as many on a HiDPI screen at 200 %). The picture's offset is kept
// in game pixels so that the renderer (which scales a viewport given in game pixels) places it
// exactly where ToGame expects it.
#pragma once

namespace halcyra {

class GameViewport {
 public:
  // Fits a gameWidth x gameHeight picture into the drawable area of a window. wholeNumbers: the
  // largest whole factor that fits (a window smaller than the picture shrinks it to fit anyway).
  // Sizes that are not positive give the picture at one to one in the corner.
  static GameViewport Fit(int windowWidth, int windowHeight, int drawableWidth,
                          int drawableHeight, int gameWidth, int gameHeight, bool wholeNumbers);

  // Drawable pixels per game pixel.
  float Scale() const { return scale_; }
  // The picture's top-left corner, in game pixels from the drawable area's corner.
  int OffsetX() const { return offsetX_; }
  int OffsetY() const { return offsetY_; }
  int GameWidth() const { return gameWidth_; }
  int GameHeight() const { return gameHeight_; }

  // The game pixel under a window position (rounded down); positions over the bars give
  // coordinates outside the picture, as a pointer outside the window would.
  void ToGame(int windowX, int windowY, int& gameX, int& gameY) const;

 private:
  float scale_ = 1.0f;
  float pixelsPerUnitX_ = 1.0f;  // drawable pixels per window unit
  float pixelsPerUnitY_ = 1.0f;
  int offsetX_ = 0;
  int offsetY_ = 0;
  int gameWidth_ = 0;
  int gameHeight_ = 0;
};

}  // namespace halcyra

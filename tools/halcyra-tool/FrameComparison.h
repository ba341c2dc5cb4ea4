// A frame set against its golden one: how many pixels differ beyond a channel tolerance, whether
// that stays within the share allowed, and the picture that shows it.
#pragma once

#include <string>

#include "platform/codecs/PngFile.h"

namespace halcyra {

class FrameComparison {
 public:
  // The figures the two renderers themselves differ by: a pixel differs when a colour channel
  // moves by more than 8, and up to 0.2 % of a frame's pixels may differ.
  static constexpr int kChannelTolerance = 8;
  static constexpr double kDifferingShare = 0.002;
  // The tolerance in words, as the runner prints it.
  static std::string ToleranceText();

  FrameComparison(const PngImage& golden, const PngImage& frame);

  bool Within() const;
  // "312 of 480000 pixels (0.07 %) differ", or the two sizes when they are not the same.
  std::string Summary() const;
  // The golden frame, the new frame and the changes (the new frame darkened, every differing
  // pixel red) side by side; two frames of different sizes are set side by side as they are.
  PngImage SideBySide() const;

 private:
  void CountDifferences();
  bool SameSize() const;

  const PngImage& golden_;
  const PngImage& frame_;
  std::vector<std::uint8_t> changed_;  // per pixel, 1 where it differs (same sizes only)
  int differing_ = 0;
};

}  // namespace halcyra

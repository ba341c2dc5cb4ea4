// The part of the screen that changed since it was last drawn: a few rectangles inside fixed
// bounds, or the whole of them. Rectangles that meet are merged, and once the list is full a new
// rectangle is merged into the one it grows least, so the region only ever grows to cover more
// than was added, never less. Rectangles may overlap; redrawing a pixel twice from scratch gives
// the same picture.
#pragma once

#include <array>
#include <span>

#include "platform/window/ScreenRect.h"

namespace halcyra {

class DirtyRegion {
 public:
  static constexpr int kMaxRects = 8;

  explicit DirtyRegion(ScreenRect bounds) : bounds_(bounds) {}

  // Adds rect cut to the bounds; an empty or outside one adds nothing.
  void Add(const ScreenRect& rect);
  void AddRegion(const DirtyRegion& other);
  void MarkWhole();
  void Clear() { count_ = 0; }

  bool IsEmpty() const { return count_ == 0; }
  bool IsWhole() const { return count_ == 1 && rects_[0] == bounds_; }
  const ScreenRect& Bounds() const { return bounds_; }
  std::span<const ScreenRect> Rects() const {
    return std::span<const ScreenRect>(rects_.data(), static_cast<std::size_t>(count_));
  }

 private:
  void MergeInto(int index, const ScreenRect& rect);

  ScreenRect bounds_;
  std::array<ScreenRect, kMaxRects> rects_{};
  int count_ = 0;
};

}  // namespace halcyra

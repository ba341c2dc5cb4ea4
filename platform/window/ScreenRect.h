// A rectangle of pixels on a screen or surface: left and top inclusive, width and height in
// pixels; empty when either size is 0 or less.
#pragma once

#include <algorithm>

namespace halcyra {

struct ScreenRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  int Right() const { return left + width; }
  int Bottom() const { return top + height; }
  bool IsEmpty() const { return width <= 0 || height <= 0; }
  bool Intersects(const ScreenRect& other) const {
    return !IsEmpty() && !other.IsEmpty() && left < other.Right() && other.left < Right() &&
           top < other.Bottom() && other.top < Bottom();
  }
  // The part that lies inside bounds (empty when none does).
  ScreenRect CutTo(const ScreenRect& bounds) const {
    const int l = std::max(left, bounds.left);
    const int t = std::max(top, bounds.top);
    const int r = std::min(Right(), bounds.Right());
    const int b = std::min(Bottom(), bounds.Bottom());
    if (r <= l || b <= t) return ScreenRect{};
    return ScreenRect{l, t, r - l, b - t};
  }
  // The smallest rectangle holding both; an empty one adds nothing.
  ScreenRect Union(const ScreenRect& other) const {
    if (IsEmpty()) return other;
    if (other.IsEmpty()) return *this;
    const int l = std::min(left, other.left);
    const int t = std::min(top, other.top);
    return ScreenRect{l, t, std::max(Right(), other.Right()) - l,
                      std::max(Bottom(), other.Bottom()) - t};
  }
  long long Area() const {
    return IsEmpty() ? 0 : static_cast<long long>(width) * static_cast<long long>(height);
  }
  bool operator==(const ScreenRect&) const = default;
};

}  // namespace halcyra

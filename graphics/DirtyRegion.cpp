/*
 * Keeps the changed area as at most kMaxRects rectangles inside bounds: Add cuts each to the
 * bounds, merges it into the first held rectangle it meets, stores it while there is room, and
 * otherwise merges it into the one that grows least. MergeInto re-adds each union, so merges
 * cascade.
 */
#include "graphics/DirtyRegion.h"

namespace halcyra {

void DirtyRegion::Add(const ScreenRect& rect) {
  const ScreenRect cut = rect.CutTo(bounds_);
  if (cut.IsEmpty()) return;
  for (int i = 0; i < count_; ++i) {
    if (rects_[static_cast<std::size_t>(i)].Intersects(cut)) return MergeInto(i, cut);
  }
  if (count_ < kMaxRects) {
    rects_[static_cast<std::size_t>(count_++)] = cut;
    return;
  }
  int cheapest = 0;
  long long leastGrowth = -1;
  for (int i = 0; i < count_; ++i) {
    const ScreenRect& held = rects_[static_cast<std::size_t>(i)];
    const long long growth = held.Union(cut).Area() - held.Area();
    if (leastGrowth < 0 || growth < leastGrowth) {
      leastGrowth = growth;
      cheapest = i;
    }
  }
  MergeInto(cheapest, cut);
}

// The grown rectangle is taken out and added again, so that it swallows the others it now meets.
void DirtyRegion::MergeInto(int index, const ScreenRect& rect) {
  const ScreenRect grown = rects_[static_cast<std::size_t>(index)].Union(rect);
  // The last rectangle fills the freed slot, so the order of Rects() changes after a merge.
  rects_[static_cast<std::size_t>(index)] = rects_[static_cast<std::size_t>(count_ - 1)];
  --count_;
  Add(grown);
}

void DirtyRegion::AddRegion(const DirtyRegion& other) {
  for (const ScreenRect& rect : other.Rects()) Add(rect);
}

void DirtyRegion::MarkWhole() {
  // Empty bounds leave the region empty rather than holding one empty rectangle.
  rects_[0] = bounds_;
  count_ = bounds_.IsEmpty() ? 0 : 1;
}

}  // namespace halcyra

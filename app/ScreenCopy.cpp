/*
 * Turns the back buffer into the window image in one of four ways chosen by
 * CopyBackBufferToWindow: a vertical shift, a horizontal shift, a zoomed stretch or a straight
 * copy. The shifts fill the rows or columns the picture uncovers with black. The stretch samples a
 * centred cut-out through per-column and per-row index tables computed once per call. Both buffers
 * are 800 x 600 pixels with a pitch of one screen width.
 */
#include "app/ScreenCopy.h"

#include <algorithm>
#include <cstring>

namespace halcyra {
namespace {

constexpr std::uint32_t kBlack = 0;
constexpr std::size_t kRowBytes = kScreenWidth * sizeof(std::uint32_t);

void FillRows(std::uint32_t* window, int firstRow, int rowCount) {
  std::fill_n(window + static_cast<std::ptrdiff_t>(firstRow) * kScreenWidth,
              static_cast<std::ptrdiff_t>(rowCount) * kScreenWidth, kBlack);
}

void CopyRows(const std::uint32_t* backBuffer, int sourceRow, std::uint32_t* window,
              int targetRow, int rowCount) {
  // A shake of 600 rows or more leaves nothing to copy, and FillRows has then made the whole
  // picture black.
  if (rowCount <= 0) return;
  std::memcpy(window + static_cast<std::ptrdiff_t>(targetRow) * kScreenWidth,
              backBuffer + static_cast<std::ptrdiff_t>(sourceRow) * kScreenWidth,
              static_cast<std::size_t>(rowCount) * kRowBytes);
}

void ShiftVertically(const std::uint32_t* backBuffer, int v, std::uint32_t* window) {
  // The distance is clamped to the height, so a shake of 700 acts as 600 and no row count goes
  // negative. For v = -5, rows 5..599 move up to 0..594 and rows 595..599 turn black; for v = 5,
  // rows 0..4 turn black and source rows 0..594 land on 5..599.
  const int moved = std::min(v < 0 ? -v : v, kScreenHeight);
  if (v < 0) {
    CopyRows(backBuffer, moved, window, 0, kScreenHeight - moved);
    FillRows(window, kScreenHeight - moved, moved);
  } else {
    FillRows(window, 0, moved);
    CopyRows(backBuffer, 0, window, moved, kScreenHeight - moved);
  }
}

void ShiftHorizontally(const std::uint32_t* backBuffer, int h, std::uint32_t* window) {
  // The same clamp per row: a shake of -3 copies source columns 3..799 to 0..796 and blackens
  // columns 797..799.
  const int moved = std::min(h < 0 ? -h : h, kScreenWidth);
  const int kept = kScreenWidth - moved;
  const std::size_t keptBytes = static_cast<std::size_t>(kept) * sizeof(std::uint32_t);
  for (int y = 0; y < kScreenHeight; ++y) {
    const std::uint32_t* source = backBuffer + static_cast<std::ptrdiff_t>(y) * kScreenWidth;
    std::uint32_t* target = window + static_cast<std::ptrdiff_t>(y) * kScreenWidth;
    if (h < 0) {
      std::memcpy(target, source + moved, keptBytes);
      std::fill_n(target + kept, moved, kBlack);
    } else {
      std::fill_n(target, moved, kBlack);
      std::memcpy(target + moved, source, keptBytes);
    }
  }
}

// The source pixel under the centre of each of count window pixels over a source span of
// length pixels from origin, in 16.16 fixed point as the accelerated renderer samples a
// stretched texture, so that both renderers zoom pixel for pixel alike.
void CentreSamples(int origin, int length, int count, int* samples) {
  // The source span per window pixel, in 16.16. Starting half a step in puts each sample at the
  // pixel's centre. For length 400 over 800 pixels the step is 0x8000 (half a pixel), and
  // positions 0x4000, 0xC000, 0x14000, 0x1C000 give offsets 0, 0, 1, 1.
  const std::uint32_t step =
      (static_cast<std::uint32_t>(length) << 16) / static_cast<std::uint32_t>(count);
  std::uint32_t position = step / 2;
  for (int i = 0; i < count; ++i, position += step) {
    samples[i] = origin + static_cast<int>(position >> 16);
  }
}

// Nearest-pixel stretch of the centred cut-out; the source column of every window column is
// worked out once per copy, so the pixel loop is a plain gather.
void StretchZoomed(const std::uint32_t* backBuffer, int zoom, std::uint32_t* window) {
  // zoom/256 of each side is cut away. Zoom 128 cuts 400 columns and 300 rows, leaving a 400 x 300
  // source whose origin (200, 150) keeps it centred. At the cap of 255 only 4 x 3 source pixels
  // remain.
  const int cutWidth = zoom * kScreenWidth / 256;
  const int cutHeight = zoom * kScreenHeight / 256;
  const int sourceWidth = kScreenWidth - cutWidth;
  const int sourceHeight = kScreenHeight - cutHeight;
  const int originX = kScreenWidth / 2 - sourceWidth / 2;
  const int originY = kScreenHeight / 2 - sourceHeight / 2;
  // The index tables, 800 and 600 ints, are built on the stack for each call.
  int sourceColumn[kScreenWidth];
  int sourceRow[kScreenHeight];
  CentreSamples(originX, sourceWidth, kScreenWidth, sourceColumn);
  CentreSamples(originY, sourceHeight, kScreenHeight, sourceRow);
  for (int y = 0; y < kScreenHeight; ++y) {
    const std::uint32_t* source =
        backBuffer + static_cast<std::ptrdiff_t>(sourceRow[y]) * kScreenWidth;
    std::uint32_t* target = window + static_cast<std::ptrdiff_t>(y) * kScreenWidth;
    for (int x = 0; x < kScreenWidth; ++x) target[x] = source[sourceColumn[x]];
  }
}

}  // namespace

void CopyBackBufferToWindow(const std::uint32_t* backBuffer, int shakeX, int shakeY, int zoom,
                            std::uint32_t* window) {
  // Only one effect applies per call: a vertical shake hides a horizontal one and any zoom, and a
  // zoom of 16 or less copies unchanged.
  if (shakeY != 0) {
    ShiftVertically(backBuffer, shakeY, window);
  } else if (shakeX != 0) {
    ShiftHorizontally(backBuffer, shakeX, window);
  } else if (zoom > 16) {
    // Capping at 255 keeps at least a few source pixels in each dimension.
    StretchZoomed(backBuffer, std::min(zoom, 255), window);
  } else {
    CopyRows(backBuffer, 0, window, 0, kScreenHeight);
  }
}

}  // namespace halcyra

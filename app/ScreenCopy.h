// The copy of the finished back buffer to the window: the screen shake moves the whole picture
// (uncovered rows or columns turn black) and the screen zoom stretches a centred cut-out.
#pragma once

#include <cstdint>
#include <span>

#include "platform/window/ScreenRect.h"

namespace halcyra {

inline constexpr int kScreenWidth = 800;
inline constexpr int kScreenHeight = 600;

// Copies an 800 x 600 back buffer into an 800 x 600 window image. A vertical shake (shakeY)
// wins over a horizontal one; with neither, a zoom above 16 (of 0..255) cuts zoom/256 of each
// dimension away around the centre and stretches the rest over the window, each window pixel
// taking the source pixel under its centre.
void CopyBackBufferToWindow(const std::uint32_t* backBuffer, int shakeX, int shakeY, int zoom,
                            std::uint32_t* window);

// The copy when neither shake nor zoom moves the picture: only the given rectangles of the back
// buffer, each to the same place of the window image (the rest of it is left as it is).
void CopyBackBufferAreas(const std::uint32_t* backBuffer, std::span<const ScreenRect> areas,
                         std::uint32_t* window);

}  // namespace halcyra

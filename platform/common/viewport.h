// Fitting the 1022 x 760 frame into a window (or canvas) of any size, and mapping pointer
// positions in that window back to surface pixels. Every platform shows the frame through these.
#pragma once

#include <algorithm>
#include <cstdint>

#include "shell/surface.h"

namespace voranka {

struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

// Floor division, also for negative numerators (the pointer can lie left of or above the window).
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// The frame scaled up or down to fill a client area of any size with its aspect kept, centred on
// what is left over: a web page on a whiteboard, a projector or a phone.
constexpr Rect ZoomedFrameView(int clientW, int clientH) {
  clientW = std::max(clientW, 1);
  clientH = std::max(clientH, 1);
  int w = clientW;
  int h = clientH;
  if (static_cast<std::int64_t>(clientW) * SurfaceHeight <=
      static_cast<std::int64_t>(clientH) * SurfaceWidth)
    h = std::max(
        1, static_cast<int>(static_cast<std::int64_t>(clientW) * SurfaceHeight / SurfaceWidth));
  else
    w = std::max(
        1, static_cast<int>(static_cast<std::int64_t>(clientH) * SurfaceWidth / SurfaceHeight));
  return {(clientW - w) / 2, (clientH - h) / 2, w, h};
}

// Where the frame is shown inside a client area of the given size: 1:1 at the top-left corner
// when it fits, otherwise scaled down to fit with its aspect kept and centred.
constexpr Rect FrameView(int clientW, int clientH) {
  if (clientW >= SurfaceWidth && clientH >= SurfaceHeight)
    return {0, 0, SurfaceWidth, SurfaceHeight};
  return ZoomedFrameView(clientW, clientH);
}

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend constexpr bool operator==(Point, Point) = default;
};

// The surface pixel under the centre of the client-area pixel (x, y): signed and unclipped, so a
// position outside the window maps to a position outside the surface. 1:1 it is (x, y) itself.
constexpr Point ToSurface(Rect view, int x, int y) {
  const auto map = [](int offset, int shown, int full) {
    return static_cast<std::int32_t>(FloorDiv((2 * static_cast<std::int64_t>(offset) + 1) * full,
                                              2 * static_cast<std::int64_t>(shown)));
  };
  return {map(x - view.x, view.w, SurfaceWidth), map(y - view.y, view.h, SurfaceHeight)};
}

}  // namespace voranka

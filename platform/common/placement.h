// Where the game's window goes on a desktop: the rule every desktop platform places its window by.
// No window system in here, so the arithmetic is tested on its own.
//
// The window's outer frame sits at (304, 125) with a client area of exactly 1022 x 760. On a
// display that the system scales (a `dpi` above 96: 125 % is 120, 200 % is 192), both grow as the
// system grows every program's window, and the frame is shown scaled up to fill the client area
// (ZoomedFrameView). Where that would put part of the window off the display's usable area, the
// window moves just far enough to be wholly visible; where the usable area is too small for it,
// the client area shrinks to the largest size that fits with the frame's aspect kept, and the
// frame is shown scaled down. Pointer positions are mapped back to surface pixels (ToSurface), so
// every button stays reachable.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/common/viewport.h"

namespace voranka {

constexpr int DesignedFrameLeft = 304;
constexpr int DesignedFrameTop = 125;
// The pixels per inch of a display shown at 100 %.
constexpr int StandardDpi = 96;

// A length of the design at a display's scale, rounded to the nearest pixel.
constexpr int ScaledForDpi(int length, int dpi) {
  return static_cast<int>(
      FloorDiv(static_cast<std::int64_t>(length) * dpi + StandardDpi / 2, StandardDpi));
}

// The widths of the window's decorations around the client area.
struct Borders {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
};

// The client area for an outer frame wanted with its top-left corner at `frame`: as large as the
// display scale makes it, or scaled down to fit the usable area with the frame's aspect kept, and
// moved only as far as keeps the whole window on the usable area.
constexpr Rect PlaceClientNear(Rect usable, Borders borders, int dpi, Point frame) {
  const int roomW = usable.w - borders.left - borders.right;
  const int roomH = usable.h - borders.top - borders.bottom;
  int w = ScaledForDpi(SurfaceWidth, dpi);
  int h = ScaledForDpi(SurfaceHeight, dpi);
  if (roomW < w || roomH < h) {
    // Scale down, aspect kept: whichever side is the tighter fit decides.
    if (static_cast<std::int64_t>(roomW) * SurfaceHeight <=
        static_cast<std::int64_t>(roomH) * SurfaceWidth) {
      w = roomW;
      h = static_cast<int>(static_cast<std::int64_t>(roomW) * SurfaceHeight / SurfaceWidth);
    } else {
      h = roomH;
      w = static_cast<int>(static_cast<std::int64_t>(roomH) * SurfaceWidth / SurfaceHeight);
    }
    w = std::max(w, 1);
    h = std::max(h, 1);
  }
  const int outerW = w + borders.left + borders.right;
  const int outerH = h + borders.top + borders.bottom;
  const int frameX = std::max(std::min(frame.x, usable.x + usable.w - outerW), usable.x);
  const int frameY = std::max(std::min(frame.y, usable.y + usable.h - outerH), usable.y);
  return {frameX + borders.left, frameY + borders.top, w, h};
}

// The client area (position on the desktop and size) for the given usable area, borders and
// display scale: the designed position, moved only as far as needed to keep the window on the
// usable area.
constexpr Rect PlaceClient(Rect usable, Borders borders, int dpi = StandardDpi) {
  return PlaceClientNear(
      usable, borders, dpi,
      {ScaledForDpi(DesignedFrameLeft, dpi), ScaledForDpi(DesignedFrameTop, dpi)});
}

}  // namespace voranka

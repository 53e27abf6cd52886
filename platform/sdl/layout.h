// Where the window goes on the desktop. No SDL in here, so the arithmetic is tested on its own.
//
// The window's outer frame sits at (304, 125) with a client area of exactly 1022 x 760. Where that
// would put part of the window off the display's usable area, the window moves just far enough to
// be wholly visible; where the usable area is too small for it, the client area shrinks to the
// largest size that fits with the frame's aspect kept, and the frame is shown scaled down
// (FrameView). Pointer positions are mapped back to surface pixels, so every button stays
// reachable.
#pragma once

#include <algorithm>
#include <cstdint>

#include "shell/viewport.h"

namespace voranka::desktop {

constexpr int DesignedFrameLeft = 304;
constexpr int DesignedFrameTop = 125;

// The widths of the window manager's decorations around the client area.
struct Borders {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
};

// The client area (position on the desktop and size) for the given usable area and borders.
constexpr Rect PlaceClient(Rect usable, Borders borders) {
  const int roomW = usable.w - borders.left - borders.right;
  const int roomH = usable.h - borders.top - borders.bottom;
  int w = SurfaceWidth;
  int h = SurfaceHeight;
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
  // The designed position, moved only as far as needed to keep the window on the usable area.
  int frameX = std::min(DesignedFrameLeft, usable.x + usable.w - outerW);
  int frameY = std::min(DesignedFrameTop, usable.y + usable.h - outerH);
  frameX = std::max(frameX, usable.x);
  frameY = std::max(frameY, usable.y);
  return {frameX + borders.left, frameY + borders.top, w, h};
}

}  // namespace voranka::desktop

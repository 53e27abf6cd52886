// Which parts of a finished frame differ from the frame last presented, so that a platform puts
// only those on the screen. The frame is still painted whole; this only spares the presenting.
//
//   FrameDamage damage;
//   for (const Rect& r : damage.take(surface)) put r of damage.frame() on the screen;
//
// take() keeps its own copy of the frame it was last given: that copy is what the screen shows,
// and what a repaint puts back. Of a frame painted over the same background as the last one, only
// the tiles (16 x 16 pixels) that either frame painted on are compared, pixel by pixel: the
// surface's paint record tells which, and everywhere else both show that background. Any other
// frame is compared whole. The rectangles are whole tiles and cover exactly the tiles in which a
// pixel changed.
//
// The copy is kept as the surface's pixels (0x00RRGGBB), or, for a screen that takes the bytes R,
// G, B, A (a browser's canvas), in that form: then the copy is itself what the screen is given,
// a rectangle's rows read straight out of it, and no other frame is needed.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/common/viewport.h"
#include "shell/surface.h"

namespace voranka {

// A pixel as the bytes R, G, B, 255 (in a little-endian word: 0xffBBGGRR).
constexpr std::uint32_t RgbaOf(Pixel p) {
  return 0xff000000u | static_cast<std::uint32_t>(BlueOf(p)) << 16 |
         static_cast<std::uint32_t>(GreenOf(p)) << 8 | static_cast<std::uint32_t>(RedOf(p));
}

class FrameDamage {
 public:
  enum class Layout { Surface, Rgba };  // how the copy of the frame keeps its pixels

  // Nothing presented yet: the screen is taken to show black, and the first frame is changed
  // wherever it is not black.
  explicit FrameDamage(Layout layout = Layout::Surface);

  // Takes `surface`'s frame as the one presented now. Returns the rectangles, disjoint and in
  // surface pixels, that differ from the frame taken before; none when nothing changed. The
  // list stays valid until the next call.
  const std::vector<Rect>& take(const Surface& surface);
  // The same for a bare frame of SurfaceWidth x SurfaceHeight pixels with no paint record:
  // compared whole.
  const std::vector<Rect>& take(const Pixel* frame);

  // The frame last taken (black before the first), row-major, SurfaceWidth pixels a row, in the
  // layout asked for.
  const std::uint32_t* frame() const { return last_.data(); }
  // The screen no longer shows the last frame (it was lost, or shows black): the next take
  // reports the whole surface.
  void forget() { forgotten_ = true; }

 private:
  using TileRowsMask = std::array<std::uint64_t, TileRows>;
  // The tiles of `candidates` in which `frame` differs from the last frame.
  TileRowsMask compare(const Pixel* frame, const TileRowsMask& candidates) const;
  const std::vector<Rect>& send(const Pixel* frame, const TileRowsMask& changed);

  Layout layout_;
  std::vector<std::uint32_t> last_;
  PaintRecord lastRecord_;
  bool forgotten_ = false;
  std::vector<Rect> rects_;
  std::vector<size_t> open_, stillOpen_;  // rectangles that the next tile row may lengthen
};

}  // namespace voranka

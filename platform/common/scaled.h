// The frame shown at another size than its own, smoothly: each pixel of the view is a bilinear
// blend of the four surface pixels around the place on the surface that its centre maps to, as
// ToSurface maps the pointer. The view is kept up to date rectangle by rectangle: only the view
// pixels that a changed surface rectangle reaches are made again, so a window shown scaled (on a
// display at 125 %, or shrunk to a small screen) costs little more than one shown 1:1, and the
// pixels come out the same as if the whole view were made afresh.
//
//   ScaledFrame scaled;
//   scaled.resize(view.w, view.h);
//   for (const Rect& r : scaled.update(damage.frame(), damage.take(surface))) put r of scaled
#pragma once

#include <cstdint>
#include <vector>

#include "platform/common/viewport.h"
#include "shell/surface.h"

namespace voranka {

class ScaledFrame {
 public:
  // The view's size in pixels. Every pixel is made afresh at the next update.
  void resize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  // Makes again the view pixels that the surface rectangles `changed` reach in `frame`
  // (SurfaceWidth x SurfaceHeight pixels, row-major), or every pixel after a resize. Returns the
  // view rectangles made again, in view pixels; neighbouring ones may share a row or column. The
  // list stays valid until the next call.
  const std::vector<Rect>& update(const Pixel* frame, const std::vector<Rect>& changed);

  // The view, width() x height() pixels, row-major.
  const Pixel* pixels() const { return pixels_.data(); }

 private:
  // For each view column (row): the surface column (row) at or before its centre's place, and
  // the weight, out of 256, of the one after it.
  struct Axis {
    std::vector<int> first;
    std::vector<int> weight;
  };
  static Axis MakeAxis(int shown, int full);
  // The view columns (rows) [begin, end) whose pixels read the surface's [from, to).
  static std::pair<int, int> Reach(const Axis& axis, int from, int to);
  void make(const Pixel* frame, Rect area);

  int width_ = 0;
  int height_ = 0;
  Axis columns_, rows_;
  std::vector<Pixel> pixels_;
  bool whole_ = true;
  std::vector<Rect> made_;
};

}  // namespace voranka

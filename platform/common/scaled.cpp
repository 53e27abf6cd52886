#include "platform/common/scaled.h"

#include <algorithm>

namespace voranka {

namespace {

// a and b mixed, b weighing w out of 256: red and blue together, then green.
Pixel Mix(Pixel a, Pixel b, std::uint32_t w) {
  const std::uint32_t v = 256 - w;
  const std::uint32_t redBlue = (((a & 0xff00ffu) * v + (b & 0xff00ffu) * w) >> 8) & 0xff00ffu;
  const std::uint32_t green = (((a & 0x00ff00u) * v + (b & 0x00ff00u) * w) >> 8) & 0x00ff00u;
  return redBlue | green;
}

}  // namespace

ScaledFrame::Axis ScaledFrame::MakeAxis(int shown, int full) {
  Axis axis;
  axis.first.resize(static_cast<size_t>(shown));
  axis.weight.resize(static_cast<size_t>(shown));
  for (int i = 0; i < shown; ++i) {
    // The centre of view pixel i on the surface, in 256ths of a pixel, less half a pixel: the
    // place between the two surface pixels whose centres lie either side of it.
    std::int64_t at = (2 * static_cast<std::int64_t>(i) + 1) * full * 256 / (2 * shown) - 128;
    at = std::clamp<std::int64_t>(at, 0, static_cast<std::int64_t>(full - 1) * 256);
    axis.first[static_cast<size_t>(i)] = static_cast<int>(at >> 8);
    axis.weight[static_cast<size_t>(i)] = static_cast<int>(at & 255);
  }
  return axis;
}

std::pair<int, int> ScaledFrame::Reach(const Axis& axis, int from, int to) {
  // View pixel i reads surface pixels first[i] and first[i] + 1; first only grows along the axis.
  const auto begin = std::lower_bound(axis.first.begin(), axis.first.end(), from - 1);
  const auto end = std::lower_bound(begin, axis.first.end(), to);
  return {static_cast<int>(begin - axis.first.begin()), static_cast<int>(end - axis.first.begin())};
}

void ScaledFrame::resize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  columns_ = MakeAxis(width_, SurfaceWidth);
  rows_ = MakeAxis(height_, SurfaceHeight);
  pixels_.assign(static_cast<size_t>(width_) * height_, Black);
  whole_ = true;
}

void ScaledFrame::make(const Pixel* frame, Rect area) {
  for (int y = area.y; y < area.y + area.h; ++y) {
    const int row = rows_.first[static_cast<size_t>(y)];
    const Pixel* upper = frame + static_cast<size_t>(row) * SurfaceWidth;
    const Pixel* lower = upper + (row + 1 < SurfaceHeight ? SurfaceWidth : 0);
    const auto down = static_cast<std::uint32_t>(rows_.weight[static_cast<size_t>(y)]);
    Pixel* out = pixels_.data() + static_cast<size_t>(y) * width_;
    for (int x = area.x; x < area.x + area.w; ++x) {
      const int column = columns_.first[static_cast<size_t>(x)];
      const int next = column + 1 < SurfaceWidth ? column + 1 : column;
      const auto across = static_cast<std::uint32_t>(columns_.weight[static_cast<size_t>(x)]);
      out[x] = Mix(Mix(upper[column], upper[next], across), Mix(lower[column], lower[next], across),
                   down);
    }
  }
}

const std::vector<Rect>& ScaledFrame::update(const Pixel* frame, const std::vector<Rect>& changed) {
  made_.clear();
  if (width_ == 0) resize(SurfaceWidth, SurfaceHeight);
  if (whole_) {
    made_.push_back({0, 0, width_, height_});
    whole_ = false;
  } else {
    for (const Rect& r : changed) {
      const auto [left, right] = Reach(columns_, r.x, r.x + r.w);
      const auto [top, bottom] = Reach(rows_, r.y, r.y + r.h);
      if (right > left && bottom > top) made_.push_back({left, top, right - left, bottom - top});
    }
  }
  for (const Rect& r : made_) make(frame, r);
  return made_;
}

}  // namespace voranka

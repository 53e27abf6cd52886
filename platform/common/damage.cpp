#include "platform/common/damage.h"

#include <algorithm>
#include <cstring>

namespace voranka {
namespace {

constexpr std::uint64_t AllColumns = ~std::uint64_t{0} >> (64 - TileColumns);

int TileLeft(int c) {
  return c * TileSize;
}
int TileRight(int c) {
  return std::min((c + 1) * TileSize, SurfaceWidth);
}
int TileTop(int r) {
  return r * TileSize;
}
int TileBottom(int r) {
  return std::min((r + 1) * TileSize, SurfaceHeight);
}

// Whether `n` pixels of a frame are those a copy in `layout` keeps.
bool SameRow(const Pixel* frame, const std::uint32_t* kept, size_t n, FrameDamage::Layout layout) {
  if (layout == FrameDamage::Layout::Surface)
    return std::memcmp(frame, kept, n * sizeof(Pixel)) == 0;
  std::uint32_t differs = 0;  // no early way out: a row's worth is short, and this loop is quick
  for (size_t i = 0; i < n; ++i) differs |= RgbaOf(frame[i]) ^ kept[i];
  return differs == 0;
}

void CopyRow(const Pixel* frame, std::uint32_t* kept, size_t n, FrameDamage::Layout layout) {
  if (layout == FrameDamage::Layout::Surface) {
    std::memcpy(kept, frame, n * sizeof(Pixel));
    return;
  }
  for (size_t i = 0; i < n; ++i) kept[i] = RgbaOf(frame[i]);
}

}  // namespace

FrameDamage::FrameDamage(Layout layout)
    : layout_(layout),
      last_(static_cast<size_t>(SurfaceWidth) * SurfaceHeight,
            layout == Layout::Rgba ? RgbaOf(Black) : Black) {
  rects_.reserve(64);
  open_.reserve(TileColumns);
  stillOpen_.reserve(TileColumns);
}

const std::vector<Rect>& FrameDamage::take(const Surface& surface) {
  const PaintRecord& record = surface.paintRecord();
  const bool sameBackground = !forgotten_ && record.background &&
                              record.background == lastRecord_.background &&
                              record.pictureSet == lastRecord_.pictureSet;
  TileRowsMask candidates;
  for (int r = 0; r < TileRows; ++r)
    candidates[r] = sameBackground ? record.touched[r] | lastRecord_.touched[r] : AllColumns;
  const TileRowsMask changed = compare(surface.pixels(), candidates);
  lastRecord_ = record;
  return send(surface.pixels(), changed);
}

const std::vector<Rect>& FrameDamage::take(const Pixel* frame) {
  TileRowsMask all;
  all.fill(AllColumns);
  const TileRowsMask changed = compare(frame, all);
  lastRecord_.background = nullptr;
  return send(frame, changed);
}

// Row by row: where a candidate run of tiles is the same in both frames all the way across, one
// comparison settles it; only a row that differs there is looked at tile by tile, and only in the
// tiles not yet known to have changed. A forgotten screen has changed everywhere.
FrameDamage::TileRowsMask FrameDamage::compare(const Pixel* frame,
                                               const TileRowsMask& candidates) const {
  TileRowsMask changed{};
  for (int r = 0; r < TileRows; ++r) {
    if (forgotten_) {
      changed[r] = AllColumns;
      continue;
    }
    ForEachRun(candidates[r], [&](int c0, int c1) {
      const int left = TileLeft(c0), right = TileRight(c1 - 1);
      const std::uint64_t run =
          (c1 - c0 == 64 ? ~std::uint64_t{0} : ((std::uint64_t{1} << (c1 - c0)) - 1)) << c0;
      for (int y = TileTop(r); y < TileBottom(r) && (changed[r] & run) != run; ++y) {
        const size_t row = static_cast<size_t>(y) * SurfaceWidth;
        if (SameRow(frame + row + left, last_.data() + row + left,
                    static_cast<size_t>(right - left), layout_))
          continue;
        for (int c = c0; c < c1; ++c) {
          if (changed[r] >> c & 1) continue;
          const int l = TileLeft(c);
          if (!SameRow(frame + row + l, last_.data() + row + l,
                       static_cast<size_t>(TileRight(c) - l), layout_))
            changed[r] |= std::uint64_t{1} << c;
        }
      }
    });
  }
  return changed;
}

// Copies the changed tiles into the last frame and joins them into rectangles: a run of changed
// tiles in a tile row lengthens the rectangle above it that spans the same columns, or opens a
// new one.
const std::vector<Rect>& FrameDamage::send(const Pixel* frame, const TileRowsMask& changed) {
  forgotten_ = false;
  rects_.clear();
  open_.clear();
  for (int r = 0; r < TileRows; ++r) {
    const int top = TileTop(r), bottom = TileBottom(r);
    stillOpen_.clear();
    ForEachRun(changed[r], [&](int c0, int c1) {
      const int left = TileLeft(c0), right = TileRight(c1 - 1);
      for (int y = top; y < bottom; ++y) {
        const size_t row = static_cast<size_t>(y) * SurfaceWidth;
        CopyRow(frame + row + left, last_.data() + row + left, static_cast<size_t>(right - left),
                layout_);
      }
      const auto above = std::find_if(open_.begin(), open_.end(), [&](size_t i) {
        return rects_[i].x == left && rects_[i].x + rects_[i].w == right;
      });
      if (above != open_.end()) {
        rects_[*above].h = bottom - rects_[*above].y;
        stillOpen_.push_back(*above);
      } else {
        rects_.push_back({left, top, right - left, bottom - top});
        stillOpen_.push_back(rects_.size() - 1);
      }
    });
    open_.swap(stillOpen_);
  }
  return rects_;
}

}  // namespace voranka

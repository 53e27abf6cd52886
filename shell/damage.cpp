#include "shell/damage.h"

#include <algorithm>
#include <bit>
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

// The runs of set bits in `mask` as [first, end) column pairs, lowest first.
template <typename Visit>
void ForEachRun(std::uint64_t mask, Visit visit) {
  while (mask) {
    const int first = std::countr_zero(mask);
    const std::uint64_t shifted = mask >> first;
    const int length = shifted == ~std::uint64_t{0} ? 64 : std::countr_one(shifted);
    visit(first, first + length);
    if (first + length >= 64) break;
    mask &= ~std::uint64_t{0} << (first + length);
  }
}

}  // namespace

FrameDamage::FrameDamage() : last_(static_cast<size_t>(SurfaceWidth) * SurfaceHeight, Black) {
  rects_.reserve(64);
}

const std::vector<Rect>& FrameDamage::take(const Surface& surface) {
  const PaintRecord& record = surface.paintRecord();
  TileRowsMask candidates;
  const bool sameBackground = !forgotten_ && record.background &&
                              record.background == lastRecord_.background &&
                              record.pictureSet == lastRecord_.pictureSet;
  for (int r = 0; r < TileRows; ++r)
    candidates[r] = sameBackground ? (record.touched[r] | lastRecord_.touched[r]) : AllColumns;
  lastRecord_ = record;
  return compare(surface.pixels(), candidates);
}

const std::vector<Rect>& FrameDamage::take(const Pixel* frame) {
  TileRowsMask all;
  all.fill(AllColumns);
  lastRecord_ = {};
  return compare(frame, all);
}

const std::vector<Rect>& FrameDamage::compare(const Pixel* frame, const TileRowsMask& candidates) {
  const bool everything = forgotten_;
  forgotten_ = false;
  rects_.clear();
  // Rectangles still open below the previous tile row, which a run of the same columns in this
  // row lengthens: rects_[open[i]] for open i.
  std::vector<size_t> open, stillOpen;
  for (int r = 0; r < TileRows; ++r) {
    const int top = TileTop(r), bottom = TileBottom(r);
    std::uint64_t changed = everything ? AllColumns : 0;
    if (!everything) {
      // Row by row, each run of candidate tiles in one comparison; only a run that differs is
      // looked at tile by tile.
      ForEachRun(candidates[r], [&](int c0, int c1) {
        const int left = TileLeft(c0), right = TileRight(c1 - 1);
        const std::uint64_t run =
            (c1 - c0 == 64 ? ~std::uint64_t{0} : ((std::uint64_t{1} << (c1 - c0)) - 1) << c0);
        for (int y = top; y < bottom && (changed & run) != run; ++y) {
          const size_t row = static_cast<size_t>(y) * SurfaceWidth;
          if (std::memcmp(frame + row + left, last_.data() + row + left,
                          static_cast<size_t>(right - left) * sizeof(Pixel)) == 0)
            continue;
          for (int c = c0; c < c1; ++c) {
            if (changed >> c & 1) continue;
            const int l = TileLeft(c);
            if (std::memcmp(frame + row + l, last_.data() + row + l,
                            static_cast<size_t>(TileRight(c) - l) * sizeof(Pixel)) != 0)
              changed |= std::uint64_t{1} << c;
          }
        }
      });
    }
    stillOpen.clear();
    ForEachRun(changed, [&](int c0, int c1) {
      const int left = TileLeft(c0), right = TileRight(c1 - 1);
      for (int y = top; y < bottom; ++y) {
        const size_t row = static_cast<size_t>(y) * SurfaceWidth;
        std::memcpy(last_.data() + row + left, frame + row + left,
                    static_cast<size_t>(right - left) * sizeof(Pixel));
      }
      const auto above = std::find_if(open.begin(), open.end(), [&](size_t i) {
        return rects_[i].x == left && rects_[i].x + rects_[i].w == right;
      });
      if (above != open.end()) {
        rects_[*above].h = bottom - rects_[*above].y;
        stillOpen.push_back(*above);
      } else {
        rects_.push_back({left, top, right - left, bottom - top});
        stillOpen.push_back(rects_.size() - 1);
      }
    });
    open.swap(stillOpen);
  }
  return rects_;
}

}  // namespace voranka

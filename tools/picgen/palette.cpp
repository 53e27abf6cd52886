#include "palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <unordered_map>

namespace picgen {

namespace {

constexpr int kMost = 256;

// How far apart two colours look, roughly: green counts most, blue least.
constexpr std::array<double, 3> kWeight = {3.0, 4.0, 2.0};

struct Entry {
  Pixel colour;
  double weight;  // how much the colour counts: its pixels' count
  double channel(int c) const { return (colour >> (16 - 8 * c)) & 0xFF; }
};

using Point = std::array<double, 3>;

double Distance(const Point& a, const Entry& e) {
  double d = 0;
  for (int c = 0; c < 3; ++c) {
    const double v = a[c] - e.channel(c);
    d += kWeight[c] * v * v;
  }
  return d;
}

Pixel Round(const Point& p) {
  Pixel out = 0;
  for (int c = 0; c < 3; ++c) {
    const int v = std::clamp(static_cast<int>(p[c] + 0.5), 0, 255);
    out |= static_cast<Pixel>(v) << (16 - 8 * c);
  }
  return out;
}

Point Of(Pixel colour) {
  const Entry e{colour, 1.0};
  return {e.channel(0), e.channel(1), e.channel(2)};
}

// A run of entries standing for one colour while the palette is cut from them.
struct Box {
  size_t begin, end;
  double error = 0;  // the weighted squared distance of its entries from their mean
  int axis = 0;      // the channel it spreads most along
};

void Measure(const std::vector<Entry>& entries, Box& box) {
  Point sum{}, sumSq{};
  double n = 0;
  for (size_t i = box.begin; i < box.end; ++i)
    for (int c = 0; c < 3; ++c) {
      const double v = entries[i].channel(c);
      sum[c] += v * entries[i].weight;
      sumSq[c] += v * v * entries[i].weight;
    }
  for (size_t i = box.begin; i < box.end; ++i) n += entries[i].weight;
  box.error = 0;
  double widest = -1;
  for (int c = 0; c < 3; ++c) {
    const double spread = kWeight[c] * (sumSq[c] - sum[c] * sum[c] / n);
    box.error += spread;
    if (spread > widest) widest = spread, box.axis = c;
  }
  if (box.end - box.begin < 2) box.error = 0;  // cannot be cut
}

// The colours by median cut: the box with the most error is cut in two at the weighted median of
// its widest channel, until there are `most` boxes or none can be cut.
std::vector<Point> MedianCut(std::vector<Entry>& entries, int most) {
  std::vector<Box> boxes{{0, entries.size()}};
  Measure(entries, boxes[0]);
  while (static_cast<int>(boxes.size()) < most) {
    const auto worst = std::max_element(boxes.begin(), boxes.end(),
                                        [](const Box& a, const Box& b) { return a.error < b.error; });
    if (worst->error <= 0) break;
    Box box = *worst;
    const int axis = box.axis;
    std::sort(entries.begin() + static_cast<std::ptrdiff_t>(box.begin),
              entries.begin() + static_cast<std::ptrdiff_t>(box.end),
              [axis](const Entry& a, const Entry& b) {
                return a.channel(axis) != b.channel(axis) ? a.channel(axis) < b.channel(axis)
                                                          : a.colour < b.colour;
              });
    double total = 0, seen = 0;
    for (size_t i = box.begin; i < box.end; ++i) total += entries[i].weight;
    size_t cut = box.begin + 1;
    for (size_t i = box.begin; i < box.end - 1; ++i) {
      seen += entries[i].weight;
      cut = i + 1;
      if (seen * 2 >= total) break;
    }
    Box low{box.begin, cut}, high{cut, box.end};
    Measure(entries, low);
    Measure(entries, high);
    *worst = low;
    boxes.push_back(high);
  }
  std::vector<Point> centres;
  for (const Box& box : boxes) {
    Point sum{};
    double n = 0;
    for (size_t i = box.begin; i < box.end; ++i) {
      for (int c = 0; c < 3; ++c) sum[c] += entries[i].channel(c) * entries[i].weight;
      n += entries[i].weight;
    }
    centres.push_back({sum[0] / n, sum[1] / n, sum[2] / n});
  }
  return centres;
}

size_t Nearest(const std::vector<Point>& centres, const Entry& e) {
  size_t best = 0;
  double bestDistance = std::numeric_limits<double>::max();
  for (size_t i = 0; i < centres.size(); ++i) {
    const double d = Distance(centres[i], e);
    if (d < bestDistance) bestDistance = d, best = i;
  }
  return best;
}

// Moves every colour to the mean of the entries nearest to it, a few times over.
void Refine(const std::vector<Entry>& entries, std::vector<Point>& centres) {
  for (int pass = 0; pass < 6; ++pass) {
    std::vector<Point> sum(centres.size(), Point{});
    std::vector<double> n(centres.size(), 0);
    for (const Entry& e : entries) {
      const size_t k = Nearest(centres, e);
      for (int c = 0; c < 3; ++c) sum[k][c] += e.channel(c) * e.weight;
      n[k] += e.weight;
    }
    for (size_t k = 0; k < centres.size(); ++k)
      if (n[k] > 0) centres[k] = {sum[k][0] / n[k], sum[k][1] / n[k], sum[k][2] / n[k]};
  }
}

// The palette's colours, and the nearest of them to any colour, remembered once found.
class Palette {
 public:
  Palette(const std::vector<Pixel>& colours, size_t shared) : colours_(colours) {
    for (size_t i = 0; i < shared; ++i) points_.push_back(Of(colours[i]));
  }
  std::uint8_t nearest(Pixel colour) {
    const auto found = nearest_.find(colour);
    if (found != nearest_.end()) return found->second;
    const auto index = static_cast<std::uint8_t>(Nearest(points_, Entry{colour, 1.0}));
    nearest_.emplace(colour, index);
    return index;
  }
  Pixel operator[](size_t i) const { return colours_[i]; }
  size_t size() const { return colours_.size(); }

 private:
  const std::vector<Pixel>& colours_;  // the reduced palette, which outlives this
  std::vector<Point> points_;
  std::unordered_map<Pixel, std::uint8_t> nearest_;
};

// A colour this close to its palette colour on every channel simply becomes it: flat areas stay
// flat, and so stay runs.
constexpr int kClose = 1;

bool Close(Pixel a, Pixel b) {
  for (int shift : {16, 8, 0})
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) >
        kClose)
      return false;
  return true;
}

// The picture in the palette's colours. Where its colour is not close to any of them (a gradient
// between two palette colours), the error is carried on to the pixels not yet done (Floyd and
// Steinberg's weights, row by row in alternating directions), so that an area shows its colour on
// average instead of bands.
Indexed Dither(const Image& image, Palette& palette, std::optional<Pixel> exact) {
  Indexed out{image.width, image.height,
              std::vector<std::uint8_t>(static_cast<size_t>(image.width) * image.height)};
  const int w = image.width;
  std::vector<Point> here(static_cast<size_t>(w) + 2), next(static_cast<size_t>(w) + 2);
  for (int y = 0; y < image.height; ++y) {
    const int step = y % 2 ? -1 : 1;
    for (int i = 0; i < w; ++i) {
      const int x = step > 0 ? i : w - 1 - i;
      const Pixel colour = image.at(x, y);
      std::uint8_t& index = out.indices[static_cast<size_t>(y) * w + x];
      const size_t at = static_cast<size_t>(x) + 1;
      if (exact && colour == *exact) {
        index = static_cast<std::uint8_t>(palette.size() - 1);
        continue;
      }
      index = palette.nearest(colour);
      if (Close(colour, palette[index])) continue;
      Point wanted = Of(colour);
      for (int c = 0; c < 3; ++c) wanted[c] = std::clamp(wanted[c] + here[at][c], 0.0, 255.0);
      index = palette.nearest(Round(wanted));
      const Point got = Of(palette[index]);
      for (int c = 0; c < 3; ++c) {
        const double error = wanted[c] - got[c];
        here[static_cast<size_t>(static_cast<int>(at) + step)][c] += error * 7 / 16;
        next[static_cast<size_t>(static_cast<int>(at) - step)][c] += error * 3 / 16;
        next[at][c] += error * 5 / 16;
        next[static_cast<size_t>(static_cast<int>(at) + step)][c] += error * 1 / 16;
      }
    }
    std::swap(here, next);
    std::fill(next.begin(), next.end(), Point{});
  }
  return out;
}

}  // namespace

Reduced ReduceColours(const std::vector<const Image*>& images, std::optional<Pixel> exact) {
  std::unordered_map<Pixel, std::uint32_t> counts;
  bool exactUsed = false;
  for (const Image* image : images)
    for (Pixel p : image->pixels) {
      if (exact && p == *exact)
        exactUsed = true;
      else
        ++counts[p];
    }
  std::vector<Entry> entries;
  entries.reserve(counts.size());
  for (const auto& [colour, count] : counts) entries.push_back({colour, static_cast<double>(count)});
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.colour < b.colour; });

  const int room = kMost - (exactUsed ? 1 : 0);
  Reduced out;
  if (static_cast<int>(entries.size()) <= room) {
    for (const Entry& e : entries) out.palette.push_back(e.colour);
  } else {
    std::vector<Entry> work = entries;
    std::vector<Point> centres = MedianCut(work, room);
    Refine(entries, centres);
    for (const Point& p : centres) out.palette.push_back(Round(p));
  }
  const size_t shared = out.palette.size();  // the colours the others may become
  if (exactUsed) out.palette.push_back(*exact);
  Palette palette(out.palette, shared);
  for (const Image* image : images) out.pictures.push_back(Dither(*image, palette, exact));
  return out;
}

void Agree(const Image& base, const Indexed& baseIndices, const Image& over, Indexed& overIndices,
           int x, int y) {
  for (int row = 0; row < over.height; ++row)
    for (int column = 0; column < over.width; ++column) {
      const int bx = x + column, by = y + row;
      if (bx < 0 || by < 0 || bx >= base.width || by >= base.height) continue;
      if (over.at(column, row) == base.at(bx, by))
        overIndices.indices[static_cast<size_t>(row) * over.width + column] =
            baseIndices.indices[static_cast<size_t>(by) * base.width + bx];
    }
}

}  // namespace picgen

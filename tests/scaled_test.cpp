// The frame shown scaled: a smooth blend of the surface pixels around each view pixel's place, and
// updates of changed rectangles that leave the view exactly as making it afresh would.
#include "platform/common/scaled.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace voranka {
namespace {

std::vector<Pixel> NoiseFrame(std::mt19937& random) {
  std::vector<Pixel> frame(static_cast<size_t>(SurfaceWidth) * SurfaceHeight);
  for (Pixel& p : frame) p = random() & 0xffffffu;
  return frame;
}

TEST(ScaledFrame, OneToOneIsTheFrameItself) {
  std::mt19937 random(7);
  const std::vector<Pixel> frame = NoiseFrame(random);
  ScaledFrame scaled;
  scaled.resize(SurfaceWidth, SurfaceHeight);
  const std::vector<Rect>& made = scaled.update(frame.data(), {});
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].w * made[0].h, SurfaceWidth * SurfaceHeight);
  EXPECT_TRUE(std::equal(frame.begin(), frame.end(), scaled.pixels()));
}

// Twice as large, over an edge from black (columns 0..510) to white: the view columns either side
// of the edge blend the two by how far their centres lie from the surface pixels' centres.
TEST(ScaledFrame, BlendsTheNeighboursOfEachPlace) {
  std::vector<Pixel> frame(static_cast<size_t>(SurfaceWidth) * SurfaceHeight, Black);
  for (int y = 0; y < SurfaceHeight; ++y)
    for (int x = 511; x < SurfaceWidth; ++x)
      frame[static_cast<size_t>(y) * SurfaceWidth + x] = RGB(255, 255, 255);
  ScaledFrame scaled;
  scaled.resize(2 * SurfaceWidth, 2 * SurfaceHeight);
  scaled.update(frame.data(), {});
  struct Case {
    int x;
    int grey;
  };
  const std::vector<Case> cases = {{0, 0},      {1020, 0},   {1021, 63},
                                   {1022, 191}, {1023, 255}, {2043, 255}};
  for (const Case& c : cases) {
    const Pixel p = scaled.pixels()[static_cast<size_t>(700) * scaled.width() + c.x];
    EXPECT_EQ(p, RGB(c.grey, c.grey, c.grey)) << "view column " << c.x;
  }
}

// After any changes, made again only where they reach, the view is what a fresh one would be: up
// to 200 %, and down to a small screen's size.
TEST(ScaledFrame, UpdatesOfChangedRectanglesMatchAFreshView) {
  std::mt19937 random(11);
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{
           {1278, 950}, {1533, 1140}, {2044, 1520}, {1004, 746}, {917, 682}, {500, 372}}) {
    std::vector<Pixel> frame = NoiseFrame(random);
    ScaledFrame kept;
    kept.resize(w, h);
    kept.update(frame.data(), {});
    for (int round = 0; round < 5; ++round) {
      std::vector<Rect> changed;
      for (int n = 0; n < 4; ++n) {
        Rect r{static_cast<int>(random() % SurfaceWidth),
               static_cast<int>(random() % SurfaceHeight), 1 + static_cast<int>(random() % 120),
               1 + static_cast<int>(random() % 90)};
        r.w = std::min(r.w, SurfaceWidth - r.x);
        r.h = std::min(r.h, SurfaceHeight - r.y);
        for (int y = r.y; y < r.y + r.h; ++y)
          for (int x = r.x; x < r.x + r.w; ++x)
            frame[static_cast<size_t>(y) * SurfaceWidth + x] = random() & 0xffffffu;
        changed.push_back(r);
      }
      // The corners too, where the blend reads past the last row and column.
      frame.back() = random() & 0xffffffu;
      changed.push_back({SurfaceWidth - 1, SurfaceHeight - 1, 1, 1});
      for (const Rect& r : kept.update(frame.data(), changed)) {
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.w, w);
        EXPECT_LE(r.y + r.h, h);
      }
      ScaledFrame fresh;
      fresh.resize(w, h);
      fresh.update(frame.data(), {});
      ASSERT_TRUE(
          std::equal(fresh.pixels(), fresh.pixels() + static_cast<size_t>(w) * h, kept.pixels()))
          << w << "x" << h << ", round " << round;
    }
  }
}

}  // namespace
}  // namespace voranka

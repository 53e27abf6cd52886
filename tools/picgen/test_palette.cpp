// Fewer colours: a picture of few colours keeps them all, a gradient of many keeps its colour
// area by area without bands while its flat parts stay flat, and a key colour stays itself alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "palette.h"

namespace picgen {
namespace {

constexpr Pixel Rgb24(int r, int g, int b) {
  return static_cast<Pixel>(r << 16 | g << 8 | b);
}
int Channel(Pixel p, int c) {
  return static_cast<int>(p >> (16 - 8 * c) & 0xFF);
}

TEST(Palette, FewColoursAreKeptExactly) {
  Image image{20, 10, {}};
  for (int i = 0; i < 200; ++i) image.pixels.push_back(Rgb24(i, 255 - i, i / 2));
  const Reduced reduced = ReduceColours({&image}, std::nullopt);
  for (size_t i = 0; i < image.pixels.size(); ++i)
    ASSERT_EQ(reduced.palette[reduced.pictures[0].indices[i]], image.pixels[i]) << i;
}

// 1024 x 80: eight ramps of 256 levels each, 8 rows apiece (2048 colours, eight times what a
// palette holds, so that each ramp gets about one colour for eight of its levels), and one flat
// colour below them.
TEST(Palette, GradientsKeepTheirColourAndFlatAreasStayFlat) {
  constexpr int kWidth = 1024, kRamps = 64;
  Image image{kWidth, 80, {}};
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const int v = x / 4;
      const int ramp = y / 8;  // its channels: bit 0 red, bit 1 green, bit 2 blue; 0 grey
      image.pixels.push_back(ramp >= 8   ? Rgb24(90, 140, 200)
                             : ramp == 0 ? Rgb24(v, v, v)
                                         : Rgb24(ramp & 1 ? v : 0, ramp & 2 ? v : 0, ramp & 4 ? v : 0));
    }
  const Reduced reduced = ReduceColours({&image}, std::nullopt);
  ASSERT_LE(reduced.palette.size(), 256u);
  const Indexed& out = reduced.pictures[0];
  const auto shown = [&](int x, int y) { return reduced.palette[out.indices[y * kWidth + x]]; };
  // The ramps, 8 x 8 pixels at a time: nearest colours alone would be off by up to four levels,
  // in bands; dithered, a block is off by a quarter of a level at most.
  int worst = 0;
  for (int by = 0; by < kRamps; by += 8)
    for (int bx = 64; bx < kWidth - 64; bx += 32)
      for (int c = 0; c < 3; ++c) {
        int drawn = 0, got = 0;
        for (int y = by; y < by + 8; ++y)
          for (int x = bx; x < bx + 32; ++x) {
            drawn += Channel(image.pixels[y * kWidth + x], c);
            got += Channel(shown(x, y), c);
          }
        worst = std::max(worst, std::abs(drawn - got));
      }
  EXPECT_LE(worst, 64) << "a block of a ramp is off by " << worst / 256.0 << " levels";
  std::set<std::uint8_t> flat(out.indices.begin() + kWidth * (kRamps + 2), out.indices.end());
  EXPECT_EQ(flat.size(), 1u) << "the flat part is dithered";
}

TEST(Palette, TheKeyStaysItselfAlone) {
  const Pixel key = Rgb24(0, 255, 0);
  Image image{300, 20, {}};
  for (int i = 0; i < 6000; ++i)
    image.pixels.push_back(i % 3 == 0 ? key : Rgb24((i * 7) % 256, 250 - i % 40, (i * 13) % 90));
  const Reduced reduced = ReduceColours({&image}, key);
  ASSERT_LE(reduced.palette.size(), 256u);
  for (size_t i = 0; i < image.pixels.size(); ++i)
    ASSERT_EQ(reduced.palette[reduced.pictures[0].indices[i]] == key, image.pixels[i] == key) << i;
}

}  // namespace
}  // namespace picgen

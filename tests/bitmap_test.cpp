// Bitmap files: the variants the game accepts, and broken files, each of which is refused with
// the same error and without a huge allocation.
#include "shell/bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "shell/host.h"
#include "tests/bitmap_cases.h"

namespace voranka {
namespace {

struct Header {
  int width = 2;
  int height = 2;  // negative: top-down
  int bits = 24;
  int compression = 0;
  int paletteColours = 0;
};

using testing::Put16;
using testing::Put32;

// A bitmap file with the given header, a palette of grey levels and `pixelBytes` of pixel data.
std::vector<std::uint8_t> Bmp(const Header& h, const std::vector<std::uint8_t>& pixelBytes) {
  const size_t offset = 54 + static_cast<size_t>(h.paletteColours) * 4;
  std::vector<std::uint8_t> f(offset, 0);
  f[0] = 'B';
  f[1] = 'M';
  Put32(f, 10, static_cast<std::uint32_t>(offset));
  Put32(f, 14, 40);
  Put32(f, 18, static_cast<std::uint32_t>(h.width));
  Put32(f, 22, static_cast<std::uint32_t>(h.height));
  Put16(f, 26, 1);
  Put16(f, 28, static_cast<std::uint32_t>(h.bits));
  Put32(f, 30, static_cast<std::uint32_t>(h.compression));
  Put32(f, 46, static_cast<std::uint32_t>(h.paletteColours));
  for (int i = 0; i < h.paletteColours; ++i) {
    const auto level = static_cast<std::uint8_t>(i * 50);
    f[54 + i * 4] = level;                                     // blue
    f[54 + i * 4 + 1] = static_cast<std::uint8_t>(level / 2);  // green
    f[54 + i * 4 + 2] = 7;                                     // red
  }
  Put32(f, 2, static_cast<std::uint32_t>(offset + pixelBytes.size()));
  f.insert(f.end(), pixelBytes.begin(), pixelBytes.end());
  return f;
}

// Rows of a 2 x 2 picture as stored (bottom row first unless top-down).
const std::vector<std::uint8_t> Pixels24 = {
    3, 2, 1, 6,  5,  4,  0, 0,  // stored first: blue, green, red per pixel; 2 bytes of padding
    9, 8, 7, 12, 11, 10, 0, 0};

TEST(Bitmap, DecodesTheAcceptedVariants) {
  // Bottom-up 24-bit: the first stored row is the bottom one.
  Bitmap b = DecodeBmp(Bmp({}, Pixels24));
  ASSERT_EQ(b.width, 2);
  ASSERT_EQ(b.height, 2);
  EXPECT_EQ(b.pixels,
            (std::vector<Pixel>{RGB(7, 8, 9), RGB(10, 11, 12), RGB(1, 2, 3), RGB(4, 5, 6)}));

  b = DecodeBmp(Bmp({.height = -2}, Pixels24));
  EXPECT_EQ(b.pixels,
            (std::vector<Pixel>{RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9), RGB(10, 11, 12)}));

  b = DecodeBmp(Bmp({.bits = 32}, {3, 2, 1, 0, 6, 5, 4, 0, 9, 8, 7, 0, 12, 11, 10, 0}));
  EXPECT_EQ(b.pixels,
            (std::vector<Pixel>{RGB(7, 8, 9), RGB(10, 11, 12), RGB(1, 2, 3), RGB(4, 5, 6)}));

  b = DecodeBmp(Bmp({.height = -2, .bits = 8, .paletteColours = 4}, {0, 3, 0, 0, 2, 1, 0, 0}));
  EXPECT_EQ(b.pixels,
            (std::vector<Pixel>{RGB(7, 0, 0), RGB(7, 75, 150), RGB(7, 50, 100), RGB(7, 25, 50)}));
}

TEST(Bitmap, DecodesEveryAcceptedVariant) {
  for (const testing::BmpCase& c : testing::ValidBmpCases()) {
    try {
      const Bitmap b = DecodeBmp(c.file);
      EXPECT_EQ(b.width, c.decoded.width) << c.name;
      EXPECT_EQ(b.height, c.decoded.height) << c.name;
      EXPECT_EQ(b.pixels, c.decoded.pixels) << c.name;
      const BitmapSize checked = CheckBmp(c.file);
      EXPECT_EQ(std::pair(checked.width, checked.height), std::pair(b.width, b.height)) << c.name;
    } catch (const GameError& e) {
      ADD_FAILURE() << c.name << ": " << e.what();
    }
  }
}

// An old OS/2 bitmap, written out by hand: 8 x 2 pixels at 1 bit, a palette of two 3-byte entries.
TEST(Bitmap, OldOs2BitmapTakesItsColoursFromItsOwnPalette) {
  const std::vector<std::uint8_t> file = {
      'B',        'M', 40, 0,   0,   0,  0, 0, 0, 0, 32, 0, 0, 0,  // file header: pixels at 32
      12,         0,   0,  0,   8,   0,  2, 0, 1, 0, 1,  0,        // 8 x 2, one plane, 1 bit
      10,         20,  30, 200, 100, 50,  // blue, green, red of entries 0 and 1
      0b10100000, 0,   0,  0,             // bottom row
      0b00001111, 0,   0,  0};            // top row
  const Pixel a = RGB(30, 20, 10), b = RGB(50, 100, 200);
  EXPECT_EQ(DecodeBmp(file).pixels,
            (std::vector<Pixel>{a, a, a, a, b, b, b, b, b, a, b, a, a, a, a, a}));
}

TEST(Bitmap, SidesUpTo16384AndPixelsUpToTheLimit) {
  EXPECT_EQ(DecodeBmp(testing::EncodeBmp({.width = 16384, .height = 1, .bits = 1},
                                         Bitmap{16384, 1, std::vector<Pixel>(16384, 1)}))
                .pixels.back(),
            testing::PaletteColour(1));
  // Refused from the header alone: the pixel data is not even there.
  const auto header = [](int width, int height) {
    std::vector<std::uint8_t> f =
        testing::EncodeBmp({.width = 1, .height = 1, .bits = 1}, Bitmap{1, 1, {0}});
    for (int i = 0; i < 4; ++i) {
      f[18 + i] = static_cast<std::uint8_t>(width >> (8 * i));
      f[22 + i] = static_cast<std::uint8_t>(height >> (8 * i));
    }
    return f;
  };
  for (auto [w, h] : {std::pair{16385, 1}, {1, 16385}, {8193, 4096}, {4096, -8193}}) {
    EXPECT_THROW(DecodeBmp(header(w, h)), GameError) << w << " x " << h;
  }
  // A caller's smaller limit.
  const auto small =
      testing::EncodeBmp({.width = 4, .height = 4}, Bitmap{4, 4, std::vector<Pixel>(16)});
  EXPECT_EQ(DecodeBmp(small, 16).pixels.size(), 16u);
  EXPECT_THROW(DecodeBmp(small, 15), GameError);
}

// Every broken file is refused with the one error, or decodes to the size its header gives with
// every pixel set from the file alone: a second decode of the same bytes gives the same pixels,
// each 0x00RRGGBB. (Under valgrind, a pixel the decoder never wrote shows up in these compares.)
// The check without the decode refuses the same files and gives the same sizes.
TEST(Bitmap, MalformedMatrixIsRefusedOrDecodedWhole) {
  int refused = 0;
  const auto cases = testing::MalformedBmpCases();
  for (const testing::BmpCase& c : cases) {
    std::optional<BitmapSize> checked;
    try {
      checked = CheckBmp(c.file);
    } catch (const GameError& e) {
      EXPECT_STREQ(e.what(), "Bitmap image is not valid") << c.name;
    }
    try {
      const Bitmap b = DecodeBmp(c.file);
      EXPECT_GT(b.width, 0) << c.name;
      EXPECT_GT(b.height, 0) << c.name;
      EXPECT_EQ(b.pixels.size(), static_cast<size_t>(b.width) * static_cast<size_t>(b.height))
          << c.name;
      const Bitmap again = DecodeBmp(c.file);
      EXPECT_TRUE(
          again.pixels.size() == b.pixels.size() &&
          std::memcmp(again.pixels.data(), b.pixels.data(), b.pixels.size() * sizeof(Pixel)) == 0)
          << c.name << ": two decodes differ";
      EXPECT_TRUE(std::none_of(b.pixels.begin(), b.pixels.end(),
                               [](Pixel p) { return (p & 0xff000000u) != 0; }))
          << c.name << ": a pixel beyond 0x00RRGGBB";
      EXPECT_TRUE(checked && checked->width == b.width && checked->height == b.height)
          << c.name << ": the check refused it or gave another size";
    } catch (const GameError& e) {
      EXPECT_STREQ(e.what(), "Bitmap image is not valid") << c.name;
      EXPECT_FALSE(checked) << c.name << ": the check let it pass";
      ++refused;
    }
  }
  EXPECT_GT(refused, static_cast<int>(cases.size()) / 2);
}

TEST(Bitmap, EncoderAndDecoderAgree) {
  Bitmap original;
  original.width = 5;  // rows need padding
  original.height = 3;
  for (int i = 0; i < 15; ++i) original.pixels.push_back(RGB(i * 10, 255 - i, i));
  const Bitmap decoded = DecodeBmp(EncodeBmp24(original));
  EXPECT_EQ(decoded.width, 5);
  EXPECT_EQ(decoded.height, 3);
  EXPECT_EQ(decoded.pixels, original.pixels);
}

// Each named file is refused with the loader's one error, by the decode and by the check alone.
void ExpectAllNotValid(
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>>& cases) {
  for (const auto& [name, bytes] : cases) {
    for (const bool decode : {true, false}) {
      try {
        if (decode) {
          DecodeBmp(bytes);
        } else {
          CheckBmp(bytes);
        }
        ADD_FAILURE() << name << " was accepted" << (decode ? "" : " by the check");
      } catch (const GameError& e) {
        EXPECT_STREQ(e.what(), "Bitmap image is not valid") << name;
      }
    }
  }
}

// 8-bit runs, written by hand: every kind of step, and what a run must not reach.
TEST(Bitmap, RunsFillTheRowsFromTheBottomUp) {
  const Pixel c0 = RGB(7, 0, 0), c1 = RGB(7, 25, 50), c2 = RGB(7, 50, 100), c3 = RGB(7, 75, 150);
  const std::vector<std::uint8_t> runs = {
      2, 1,              // bottom row: two of 1,
      0, 3, 2, 3, 0, 0,  // three as they are (2, 3, 0), padded to an even count,
      9, 2,              // and a run past the row's end, cut at it (one pixel of 2 fits)
      0, 0,              // the next row
      0, 2, 2, 1,        // moves two right and one up: row 2's first two pixels stay black
      1, 3, 1, 9,        // one of 3, one of an index past the palette (black)
      0, 1,              // the end: the rest of row 2 and row 3 stay black
  };
  const Bitmap b = DecodeBmp(
      Bmp({.width = 6, .height = 4, .bits = 8, .compression = 1, .paletteColours = 4}, runs));
  const Pixel k = Black;
  EXPECT_EQ(b.pixels, (std::vector<Pixel>{k,  k,  k,  k,  k,  k,  //
                                          k,  k,  c3, k,  k,  k,  //
                                          k,  k,  k,  k,  k,  k,  //
                                          c1, c1, c2, c3, c0, c2}));

  // Without the end's marker, the data must fill the top row.
  EXPECT_EQ(
      DecodeBmp(Bmp({.width = 1, .height = 2, .bits = 8, .compression = 1, .paletteColours = 4},
                    {1, 1, 0, 0, 1, 2, 0, 0}))
          .pixels,
      (std::vector<Pixel>{c2, c1}));
}

TEST(Bitmap, RunEncoderAndDecoderAgree) {
  // Rows wider than the longest run and stretch, with runs of one, two and more, and a palette
  // shorter than 256.
  const int width = 700, height = 3;
  std::vector<std::uint8_t> indices;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      indices.push_back(static_cast<std::uint8_t>(x < 300   ? y
                                                  : x < 600 ? (x * 7 + y) % 10
                                                            : (x / 2) % 10));
  std::vector<Pixel> palette;
  for (int i = 0; i < 10; ++i) palette.push_back(RGB(i * 20, 255 - i, 3 * i));
  const std::vector<std::uint8_t> file = EncodeBmpRuns(width, height, palette, indices.data());
  EXPECT_LT(file.size(), indices.size());
  const Bitmap decoded = DecodeBmp(file);
  ASSERT_EQ(decoded.width, width);
  ASSERT_EQ(decoded.height, height);
  for (size_t i = 0; i < indices.size(); ++i)
    ASSERT_EQ(decoded.pixels[i], palette[indices[i]]) << "pixel " << i;
}

TEST(Bitmap, BrokenRunsAreNotValid) {
  const auto runs = [](int height, std::vector<std::uint8_t> data) {
    return Bmp({.width = 4, .height = height, .bits = 8, .compression = 1, .paletteColours = 4},
               data);
  };
  const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
      {"no end: a row is missing", runs(2, {4, 1, 0, 0})},
      {"an odd byte at the end", runs(1, {4, 1, 0})},
      {"stretch past the end", runs(1, {0, 4, 1, 2})},
      {"stretch's padding past the end", runs(1, {0, 3, 1, 2, 3})},
      {"move past the end", runs(1, {0, 2, 1})},
      {"stored top-down", runs(-1, {4, 1, 0, 1})},
      {"more than 128 pixels a byte",
       Bmp({.width = 257, .height = 1, .bits = 8, .compression = 1, .paletteColours = 4}, {0, 1})},
  };
  ExpectAllNotValid(cases);
}

TEST(Bitmap, BrokenFilesAreNotValid) {
  const std::vector<std::uint8_t> good = Bmp({}, Pixels24);
  std::vector<std::uint8_t> truncated(good.begin(), good.end() - 3);
  std::vector<std::uint8_t> headerOnly(good.begin(), good.begin() + 20);
  std::vector<std::uint8_t> notBitmap = good;
  notBitmap[0] = 'P';
  std::vector<std::uint8_t> badOffset = good;
  Put32(badOffset, 10, 1u << 30);
  std::vector<std::uint8_t> badPlanes = good;
  Put16(badPlanes, 26, 3);
  const std::string png = "\x89PNG\r\n\x1a\n plus some bytes to make it long enough";

  const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
      {"empty", {}},
      {"truncated pixel data", truncated},
      {"header only", headerOnly},
      {"not a bitmap", notBitmap},
      {"a PNG", std::vector<std::uint8_t>(png.begin(), png.end())},
      {"pixel data offset past the end", badOffset},
      {"three planes", badPlanes},
      {"100000 x 100000", Bmp({.width = 100000, .height = 100000}, Pixels24)},
      {"negative width", Bmp({.width = -2}, Pixels24)},
      {"zero width", Bmp({.width = 0}, Pixels24)},
      {"zero height", Bmp({.height = 0}, Pixels24)},
      {"most negative height", Bmp({.height = INT32_MIN}, Pixels24)},
      {"12 bits per pixel", Bmp({.bits = 12}, Pixels24)},
      {"4-bit runs", Bmp({.bits = 4, .compression = 2, .paletteColours = 4}, {0, 1})},
      {"pixel data past the end", Bmp({.width = 2, .height = 3000}, Pixels24)},
  };
  ExpectAllNotValid(cases);
}

}  // namespace
}  // namespace voranka

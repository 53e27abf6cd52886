#include "shell/bitmap.h"

#include <algorithm>
#include <array>
#include <bit>
#include <stdexcept>

#include "shell/host.h"

namespace voranka {

namespace {

[[noreturn]] void Invalid() {
  throw GameError("Bitmap image is not valid");
}

std::uint32_t U16(std::span<const std::uint8_t> f, size_t at) {
  return static_cast<std::uint32_t>(f[at] | f[at + 1] << 8);
}
std::uint32_t U32(std::span<const std::uint8_t> f, size_t at) {
  return U16(f, at) | U16(f, at + 2) << 16;
}

constexpr std::uint32_t Uncompressed = 0;
constexpr std::uint32_t RunLength8 = 1;
constexpr std::uint32_t BitFields = 3;

// A run-length picture may claim at most this many pixels for each byte of its pixel data. Its
// longest run, two bytes, gives 255 pixels; so no encoder that writes every pixel needs more, and
// the memory a file can make the decoder take stays in proportion to the file.
constexpr std::int64_t MostRunPixelsPerByte = 128;

// One colour channel of a 16- or 32-bit pixel: its bits under the mask, widened to 0..255.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint32_t top = 0;  // the largest value under the mask

  explicit Channel(std::uint32_t m) : mask(m) {
    if (mask == 0) return;
    shift = std::countr_zero(mask);
    top = mask >> shift;
  }
  std::uint32_t operator()(std::uint32_t value) const {
    if (top == 0) return 0;
    const std::uint64_t v = (value & mask) >> shift;
    return static_cast<std::uint32_t>((v * 255 + top / 2) / top);
  }
};

struct Layout {
  std::int64_t width = 0;
  std::int64_t height = 0;
  bool topDown = false;
  std::uint32_t bits = 0;
  bool runLength = false;  // 8-bit indices in runs
  std::uint32_t dataOffset = 0;
  size_t rowBytes = 0;
  // Palettised: the colours in file order; an index past them is black.
  std::array<Pixel, 256> palette{};
  // 16 and 32 bits: the channels' masks.
  std::uint32_t masks[3] = {0, 0, 0};
};

// Reads and checks every header field against the file's real size, so that nothing is
// allocated for a header that promises more pixels than the file holds.
Layout ReadLayout(std::span<const std::uint8_t> file, std::int64_t maxPixels) {
  if (file.size() < 26 || file[0] != 'B' || file[1] != 'M') Invalid();
  Layout l;
  l.dataOffset = U32(file, 10);
  const std::uint32_t infoSize = U32(file, 14);
  const bool core = infoSize == 12;  // the old OS/2 header: 16-bit sizes, 3-byte palette entries
  std::uint32_t planes = 0, compression = Uncompressed, colours = 0;
  if (core) {
    l.width = U16(file, 18);
    l.height = U16(file, 20);
    planes = U16(file, 22);
    l.bits = U16(file, 24);
    if (l.bits != 1 && l.bits != 4 && l.bits != 8 && l.bits != 24) Invalid();
  } else if (infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize == 108 ||
             infoSize == 124) {
    if (file.size() < 14 + static_cast<size_t>(infoSize)) Invalid();
    l.width = static_cast<std::int32_t>(U32(file, 18));
    l.height = static_cast<std::int32_t>(U32(file, 22));
    planes = U16(file, 26);
    l.bits = U16(file, 28);
    compression = U32(file, 30);
    colours = U32(file, 46);
    if (l.bits != 1 && l.bits != 4 && l.bits != 8 && l.bits != 16 && l.bits != 24 && l.bits != 32)
      Invalid();
  } else {
    Invalid();
  }
  if (planes != 1) Invalid();
  l.runLength = compression == RunLength8 && l.bits == 8;
  if (compression != Uncompressed && !l.runLength &&
      !(compression == BitFields && (l.bits == 16 || l.bits == 32)))
    Invalid();
  if (l.height < 0) {
    if (l.runLength) Invalid();  // runs are stored from the bottom row up only
    l.topDown = true;
    l.height = -l.height;
  }
  if (l.width <= 0 || l.height <= 0 || l.width > MaxBitmapSide || l.height > MaxBitmapSide)
    Invalid();
  if (l.width * l.height > std::min(maxPixels, MaxBitmapPixels)) Invalid();

  size_t tables = 14 + static_cast<size_t>(infoSize);  // what follows the header
  if (compression == BitFields) {
    if (infoSize == 40) {
      tables += 12;  // the three masks follow the header
      if (file.size() < tables) Invalid();
    }
    for (int i = 0; i < 3; ++i) l.masks[i] = U32(file, 54 + 4 * static_cast<size_t>(i));
  } else if (l.bits == 16) {
    l.masks[0] = 0x7c00, l.masks[1] = 0x03e0, l.masks[2] = 0x001f;
  } else if (l.bits == 32) {
    l.masks[0] = 0xff0000, l.masks[1] = 0x00ff00, l.masks[2] = 0x0000ff;
  }
  if (l.dataOffset < tables || l.dataOffset > file.size()) Invalid();

  if (l.bits <= 8) {
    const size_t most = size_t{1} << l.bits;
    const size_t entry = core ? 3 : 4;
    size_t count = colours == 0 ? most : std::min<size_t>(colours, most);
    count = std::min(count, (l.dataOffset - tables) / entry);
    for (size_t i = 0; i < count; ++i) {
      const size_t at = tables + i * entry;
      l.palette[i] = RGB(file[at + 2], file[at + 1], file[at]);
    }
  }

  const auto dataBytes = static_cast<std::int64_t>(file.size() - l.dataOffset);
  if (l.runLength) {
    if (l.width * l.height > MostRunPixelsPerByte * dataBytes) Invalid();
    return l;
  }
  l.rowBytes = static_cast<size_t>((l.width * l.bits + 31) / 32 * 4);
  if (static_cast<std::int64_t>(l.rowBytes) * l.height > dataBytes) Invalid();
  return l;
}

// 8-bit runs, from the bottom row up: a pair (n > 0, i) is n pixels of index i; (0, 0) ends the
// row, (0, 1) the picture, (0, 2, dx, dy) moves right and up; (0, n >= 3) is followed by n indices
// as they are, padded to an even count of bytes. Pixels no run reaches stay black, and what a run
// puts past a row's end or above the top row is dropped. The data must reach the end of the
// picture (its marker, or the end of the top row): a file cut short is not valid.
// Each run reaches `fill(x, row, n, index)` and each stretch `copy(x, row, n, indices)`, cut at
// the row's end; nothing reaches them for a run wholly past it. Row 0 is the bottom one.
template <typename Fill, typename Copy>
void WalkRuns(std::span<const std::uint8_t> file, const Layout& l, Fill&& fill, Copy&& copy) {
  const std::uint8_t* at = file.data() + l.dataOffset;
  const std::uint8_t* const end = file.data() + file.size();
  const std::int64_t width = l.width, height = l.height;
  std::int64_t x = 0, row = 0;
  const auto fitting = [&](unsigned n) {
    return x < width ? std::min<std::int64_t>(n, width - x) : 0;
  };
  while (row < height) {
    if (end - at < 2) Invalid();
    const unsigned count = at[0], value = at[1];
    at += 2;
    if (count > 0) {
      const std::int64_t n = fitting(count);
      if (n > 0) fill(x, row, n, value);
      x += n;
    } else if (value == 0) {
      x = 0;
      ++row;
    } else if (value == 1) {
      return;
    } else if (value == 2) {
      if (end - at < 2) Invalid();
      x += at[0];
      row += at[1];
      at += 2;
    } else {
      const size_t stored = (value + 1) & ~1u;
      if (static_cast<size_t>(end - at) < stored) Invalid();
      const std::int64_t n = fitting(value);
      if (n > 0) copy(x, row, n, at);
      x += n;
      at += stored;
    }
  }
}

void DecodeRuns(std::span<const std::uint8_t> file, const Layout& l, Bitmap& bitmap) {
  const auto start = [&](std::int64_t x, std::int64_t row) {
    return bitmap.pixels.data() + (l.height - 1 - row) * l.width + x;
  };
  WalkRuns(
      file, l,
      [&](std::int64_t x, std::int64_t row, std::int64_t n, unsigned index) {
        std::fill_n(start(x, row), n, l.palette[index]);
      },
      [&](std::int64_t x, std::int64_t row, std::int64_t n, const std::uint8_t* indices) {
        Pixel* dst = start(x, row);
        for (std::int64_t i = 0; i < n; ++i) dst[i] = l.palette[indices[i]];
      });
}

}  // namespace

BitmapSize CheckBmp(std::span<const std::uint8_t> file, std::int64_t maxPixels) {
  const Layout l = ReadLayout(file, maxPixels);
  const auto nothing = [](auto...) {};
  if (l.runLength) WalkRuns(file, l, nothing, nothing);
  return {static_cast<int>(l.width), static_cast<int>(l.height)};
}

Bitmap DecodeBmp(std::span<const std::uint8_t> file, std::int64_t maxPixels) {
  const Layout l = ReadLayout(file, maxPixels);
  Bitmap bitmap;
  bitmap.width = static_cast<int>(l.width);
  bitmap.height = static_cast<int>(l.height);
  bitmap.pixels.resize(static_cast<size_t>(l.width * l.height));
  const size_t width = static_cast<size_t>(l.width);
  if (l.runLength) {
    DecodeRuns(file, l, bitmap);
    return bitmap;
  }
  const Channel red(l.masks[0]), green(l.masks[1]), blue(l.masks[2]);
  for (size_t r = 0; r < static_cast<size_t>(l.height); ++r) {
    const std::uint8_t* src = file.data() + l.dataOffset + r * l.rowBytes;
    const size_t y = l.topDown ? r : static_cast<size_t>(l.height) - 1 - r;
    Pixel* dst = bitmap.pixels.data() + y * width;
    switch (l.bits) {
      case 1:
      case 4:
      case 8: {
        // Indices are packed from the byte's high bits down.
        const unsigned bits = l.bits;
        const unsigned perByte = 8 / bits;
        const unsigned mask = (1u << bits) - 1;
        for (size_t x = 0; x < width; ++x) {
          const unsigned slot = static_cast<unsigned>(x % perByte);
          const unsigned index = (src[x / perByte] >> (8 - bits * (slot + 1))) & mask;
          dst[x] = l.palette[index];
        }
        break;
      }
      case 16:
        for (size_t x = 0; x < width; ++x) {
          const std::uint32_t v = static_cast<std::uint32_t>(src[2 * x] | src[2 * x + 1] << 8);
          dst[x] =
              RGB(static_cast<int>(red(v)), static_cast<int>(green(v)), static_cast<int>(blue(v)));
        }
        break;
      case 24:
        for (size_t x = 0; x < width; ++x, src += 3) dst[x] = RGB(src[2], src[1], src[0]);
        break;
      default:  // 32
        if (l.masks[0] == 0xff0000 && l.masks[1] == 0x00ff00 && l.masks[2] == 0x0000ff) {
          for (size_t x = 0; x < width; ++x, src += 4) dst[x] = RGB(src[2], src[1], src[0]);
        } else {
          for (size_t x = 0; x < width; ++x, src += 4) {
            const std::uint32_t v =
                static_cast<std::uint32_t>(src[0]) | static_cast<std::uint32_t>(src[1]) << 8 |
                static_cast<std::uint32_t>(src[2]) << 16 | static_cast<std::uint32_t>(src[3]) << 24;
            dst[x] = RGB(static_cast<int>(red(v)), static_cast<int>(green(v)),
                         static_cast<int>(blue(v)));
          }
        }
        break;
    }
  }
  return bitmap;
}

namespace {

// The file header and a 40-byte header at 72 dots per inch, for `dataSize` bytes of pixel data
// after `paletteColours` entries of four bytes; the rest is for the caller to fill.
std::vector<std::uint8_t> Headers(int width, int height, int bits, std::uint32_t compression,
                                  size_t paletteColours, size_t dataSize) {
  const size_t offset = 54 + 4 * paletteColours;
  std::vector<std::uint8_t> out(offset + dataSize, 0);
  auto put16 = [&](size_t at, std::uint32_t v) {
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
  };
  auto put32 = [&](size_t at, std::uint32_t v) {
    put16(at, v & 0xffff);
    put16(at + 2, v >> 16);
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, static_cast<std::uint32_t>(out.size()));
  put32(10, static_cast<std::uint32_t>(offset));
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(width));
  put32(22, static_cast<std::uint32_t>(height));
  put16(26, 1);
  put16(28, static_cast<std::uint32_t>(bits));
  put32(30, compression);
  put32(34, static_cast<std::uint32_t>(dataSize));
  put32(38, 2835);  // 72 dpi
  put32(42, 2835);
  put32(46, static_cast<std::uint32_t>(paletteColours));
  return out;
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp24(const Bitmap& bitmap) {
  const int width = bitmap.width, height = bitmap.height;
  const Pixel* const pixels = bitmap.pixels.data();
  const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
  std::vector<std::uint8_t> out =
      Headers(width, height, 24, Uncompressed, 0, rowBytes * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = out.data() + 54 + rowBytes * static_cast<size_t>(height - 1 - y);
    const Pixel* src = pixels + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      row[x * 3 + 0] = static_cast<std::uint8_t>(BlueOf(src[x]));
      row[x * 3 + 1] = static_cast<std::uint8_t>(GreenOf(src[x]));
      row[x * 3 + 2] = static_cast<std::uint8_t>(RedOf(src[x]));
    }
  }
  return out;
}

std::vector<std::uint8_t> EncodeBmpRuns(int width, int height, std::span<const Pixel> palette,
                                        const std::uint8_t* indices) {
  if (palette.size() > 256) throw std::invalid_argument("a palette holds at most 256 colours");
  std::vector<std::uint8_t> data;
  const size_t w = static_cast<size_t>(width);
  for (int y = height - 1; y >= 0; --y) {
    const std::uint8_t* row = indices + static_cast<size_t>(y) * w;
    size_t i = 0;
    while (i < w) {
      size_t run = 1;
      while (i + run < w && run < 255 && row[i + run] == row[i]) ++run;
      if (run >= 2) {
        data.insert(data.end(), {static_cast<std::uint8_t>(run), row[i]});
        i += run;
        continue;
      }
      // Indices as they are, up to where three alike begin.
      size_t n = 0;
      while (i + n < w && n < 255 &&
             !(i + n + 2 < w && row[i + n] == row[i + n + 1] && row[i + n] == row[i + n + 2]))
        ++n;
      if (n < 3) {
        for (size_t k = 0; k < n; ++k) data.insert(data.end(), {1, row[i + k]});
      } else {
        data.insert(data.end(), {0, static_cast<std::uint8_t>(n)});
        data.insert(data.end(), row + i, row + i + n);
        if (n % 2) data.push_back(0);
      }
      i += n;
    }
    data.insert(data.end(), {0, static_cast<std::uint8_t>(y == 0 ? 1 : 0)});
  }
  std::vector<std::uint8_t> out =
      Headers(width, height, 8, RunLength8, palette.size(), data.size());
  for (size_t i = 0; i < palette.size(); ++i) {
    out[54 + 4 * i] = static_cast<std::uint8_t>(BlueOf(palette[i]));
    out[54 + 4 * i + 1] = static_cast<std::uint8_t>(GreenOf(palette[i]));
    out[54 + 4 * i + 2] = static_cast<std::uint8_t>(RedOf(palette[i]));
  }
  std::copy(data.begin(), data.end(), out.end() - static_cast<std::ptrdiff_t>(data.size()));
  return out;
}

}  // namespace voranka

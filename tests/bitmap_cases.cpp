#include "tests/bitmap_cases.h"

#include <algorithm>
#include <bit>
#include <climits>

namespace voranka::testing {

void Put16(std::vector<std::uint8_t>& f, size_t at, std::uint32_t v) {
  f[at] = static_cast<std::uint8_t>(v);
  f[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::vector<std::uint8_t>& f, size_t at, std::uint32_t v) {
  Put16(f, at, v & 0xffff);
  Put16(f, at + 2, v >> 16);
}

namespace {

// A channel of 0..255 packed under a mask, rounded to the mask's width.
std::uint32_t Pack(int value, std::uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const std::uint64_t top = mask >> shift;
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(value) * top + 127) / 255) << shift;
}

Bitmap Picture(int width, int height, Pixel (*at)(int x, int y)) {
  Bitmap b;
  b.width = width;
  b.height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) b.pixels.push_back(at(x, y));
  return b;
}

// Colours any mask of the cases shows exactly: every channel 0 or 255.
Pixel Stark(int x, int y) {
  return RGB(x & 1 ? 255 : 0, (x + y) & 1 ? 255 : 0, y & 1 ? 255 : 0);
}
Pixel Rich(int x, int y) {
  return RGB(x * 40 + y, y * 60 + x, 200 - x * 10);
}

}  // namespace

Pixel PaletteColour(int i) {
  return RGB(i * 3 + 1, 255 - i, (i * 7) & 0xff);
}

std::vector<std::uint8_t> EncodeBmp(const BmpLayout& l, const Bitmap& picture) {
  if (l.compression == 1) {  // 8-bit runs: the game's own encoder, with a whole palette
    std::vector<Pixel> palette;
    for (int i = 0; i < 256; ++i) palette.push_back(PaletteColour(i));
    const std::vector<std::uint8_t> indices(picture.pixels.begin(), picture.pixels.end());
    return voranka::EncodeBmpRuns(picture.width, picture.height, palette, indices.data());
  }
  const bool core = l.header == 12;
  const bool palettised = l.bits <= 8;
  const int entries = palettised ? (l.paletteEntries < 0 ? 1 << l.bits : l.paletteEntries) : 0;
  const size_t entrySize = core ? 3 : 4;
  const size_t masksAfter = l.compression == 3 && l.header == 40 ? 12 : 0;
  const size_t offset =
      14 + static_cast<size_t>(l.header) + masksAfter + entrySize * static_cast<size_t>(entries);
  const int width = l.width, height = std::abs(l.height);
  const size_t rowBytes = (static_cast<size_t>(width) * static_cast<size_t>(l.bits) + 31) / 32 * 4;
  std::vector<std::uint8_t> f(offset + rowBytes * static_cast<size_t>(height), 0);
  f[0] = 'B';
  f[1] = 'M';
  Put32(f, 2, static_cast<std::uint32_t>(f.size()));
  Put32(f, 10, static_cast<std::uint32_t>(offset));
  Put32(f, 14, static_cast<std::uint32_t>(l.header));
  if (core) {
    Put16(f, 18, static_cast<std::uint32_t>(width));
    Put16(f, 20, static_cast<std::uint32_t>(height));
    Put16(f, 22, 1);
    Put16(f, 24, static_cast<std::uint32_t>(l.bits));
  } else {
    Put32(f, 18, static_cast<std::uint32_t>(width));
    Put32(f, 22, static_cast<std::uint32_t>(l.height));
    Put16(f, 26, 1);
    Put16(f, 28, static_cast<std::uint32_t>(l.bits));
    Put32(f, 30, static_cast<std::uint32_t>(l.compression));
    Put32(f, 34, static_cast<std::uint32_t>(rowBytes * static_cast<size_t>(height)));
    Put32(f, 46, l.colours);
    for (int i = 0; i < 3 && l.header >= 52; ++i)
      Put32(f, 54 + 4 * static_cast<size_t>(i), l.masks[i]);
    for (int i = 0; i < 3 && masksAfter; ++i) Put32(f, 54 + 4 * static_cast<size_t>(i), l.masks[i]);
  }
  const size_t palette = 14 + static_cast<size_t>(l.header) + masksAfter;
  for (int i = 0; i < entries; ++i) {
    const Pixel c = PaletteColour(i);
    const size_t at = palette + static_cast<size_t>(i) * entrySize;
    f[at] = static_cast<std::uint8_t>(BlueOf(c));
    f[at + 1] = static_cast<std::uint8_t>(GreenOf(c));
    f[at + 2] = static_cast<std::uint8_t>(RedOf(c));
  }
  std::uint32_t masks[3] = {l.masks[0], l.masks[1], l.masks[2]};
  if (l.compression != 3 && l.bits == 16) masks[0] = 0x7c00, masks[1] = 0x03e0, masks[2] = 0x001f;
  if (l.compression != 3 && l.bits == 32) masks[0] = 0xff0000, masks[1] = 0xff00, masks[2] = 0xff;
  for (int y = 0; y < height; ++y) {
    const int stored = l.height < 0 ? y : height - 1 - y;
    std::uint8_t* row = f.data() + offset + rowBytes * static_cast<size_t>(stored);
    for (int x = 0; x < width; ++x) {
      const Pixel p =
          picture
              .pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
      if (palettised) {
        const int perByte = 8 / l.bits;
        const int shift = 8 - l.bits * (x % perByte + 1);
        row[x / perByte] = static_cast<std::uint8_t>(row[x / perByte] | (p << shift));
      } else if (l.bits == 24) {
        row[x * 3] = static_cast<std::uint8_t>(BlueOf(p));
        row[x * 3 + 1] = static_cast<std::uint8_t>(GreenOf(p));
        row[x * 3 + 2] = static_cast<std::uint8_t>(RedOf(p));
      } else {
        const std::uint32_t v =
            Pack(RedOf(p), masks[0]) | Pack(GreenOf(p), masks[1]) | Pack(BlueOf(p), masks[2]);
        for (int b = 0; b < l.bits / 8; ++b)
          row[x * (l.bits / 8) + b] = static_cast<std::uint8_t>(v >> (8 * b));
      }
    }
  }
  return f;
}

std::vector<BmpCase> ValidBmpCases() {
  struct Variant {
    const char* name;
    BmpLayout layout;
    Pixel (*colour)(int x, int y);  // colour pictures; nullptr: palette indices
  };
  constexpr std::uint32_t R565 = 0xf800, G565 = 0x07e0, B565 = 0x001f;
  const std::vector<Variant> variants = {
      {"OS/2 1-bit", {.header = 12, .width = 13, .bits = 1}, nullptr},
      {"OS/2 4-bit", {.header = 12, .bits = 4}, nullptr},
      {"OS/2 8-bit", {.header = 12, .bits = 8}, nullptr},
      {"OS/2 8-bit, palette of 5", {.header = 12, .bits = 8, .paletteEntries = 5}, nullptr},
      {"OS/2 24-bit", {.header = 12}, Rich},
      {"1-bit", {.width = 19, .bits = 1}, nullptr},
      {"4-bit", {.bits = 4}, nullptr},
      {"8-bit", {.bits = 8}, nullptr},
      {"8-bit top-down", {.height = -3, .bits = 8}, nullptr},
      {"8-bit, 3 colours used", {.bits = 8, .paletteEntries = 3, .colours = 3}, nullptr},
      {"4-bit, 300 colours used", {.bits = 4, .colours = 300}, nullptr},
      {"16-bit 5-5-5", {.bits = 16}, Stark},
      {"16-bit 5-6-5 bit fields",
       {.bits = 16, .compression = 3, .masks = {R565, G565, B565}},
       Stark},
      {"24-bit", {}, Rich},
      {"24-bit top-down", {.height = -3}, Rich},
      {"32-bit", {.bits = 32}, Rich},
      {"32-bit bit fields, blue first",
       {.bits = 32, .compression = 3, .masks = {0xff, 0xff00, 0xff0000}},
       Rich},
      {"52-byte header, 16-bit 5-6-5",
       {.header = 52, .bits = 16, .compression = 3, .masks = {R565, G565, B565}},
       Stark},
      {"56-byte header, 32-bit bit fields",
       {.header = 56, .bits = 32, .compression = 3, .masks = {0xff000000, 0xff0000, 0xff00}},
       Rich},
      {"V4 header, 24-bit", {.header = 108}, Rich},
      {"V4 header, 16-bit 4-4-4 bit fields",
       {.header = 108, .bits = 16, .compression = 3, .masks = {0xf00, 0xf0, 0xf}},
       Stark},
      {"V5 header, 8-bit", {.header = 124, .bits = 8}, nullptr},
      {"V5 header, 32-bit", {.header = 124, .bits = 32}, Rich},
      {"8-bit runs", {.width = 300, .bits = 8, .compression = 1}, nullptr},
  };
  std::vector<BmpCase> cases;
  for (const Variant& v : variants) {
    const BmpLayout& l = v.layout;
    Bitmap picture;
    Bitmap decoded;
    if (v.colour) {
      picture = Picture(l.width, std::abs(l.height), v.colour);
      decoded = picture;
    } else {
      // Indices run over the whole range the depth allows, past the palette where it is short.
      picture.width = decoded.width = l.width;
      picture.height = decoded.height = std::abs(l.height);
      const int span = 1 << l.bits;
      const int written = l.paletteEntries < 0 ? span : l.paletteEntries;
      const int used =
          l.colours == 0 ? written : std::min<int>(written, static_cast<int>(l.colours));
      for (int i = 0; i < l.width * std::abs(l.height); ++i) {
        // Runs: a long one (split at 255 pixels), then indices unlike their neighbours.
        const int x = i % l.width, y = i / l.width;
        const int index = l.compression == 1
                              ? (x < 260 ? y * 90 : (x * 7 + y) % 8)
                              : (i * 7) % std::min(span, 8) + (l.bits == 8 && i % 5 == 4 ? 200 : 0);
        picture.pixels.push_back(static_cast<Pixel>(index));
        decoded.pixels.push_back(index < used ? PaletteColour(index) : Black);
      }
    }
    cases.push_back({v.name, EncodeBmp(l, picture), std::move(decoded), l});
  }
  return cases;
}

std::vector<BmpCase> MalformedBmpCases() {
  std::vector<BmpCase> cases;
  const auto add = [&](const BmpCase& base, const std::string& what, std::vector<std::uint8_t> f) {
    cases.push_back({base.name + ": " + what, std::move(f), {}, {}});
  };
  for (const BmpCase& base : ValidBmpCases()) {
    const std::vector<std::uint8_t>& good = base.file;
    const bool core = good[14] == 12;
    const size_t headerEnd = 14 + good[14];
    const size_t dataOffset = good[10] | good[11] << 8;
    for (size_t cut : {size_t{0}, size_t{1}, size_t{13}, size_t{14}, size_t{25}, size_t{26},
                       headerEnd - 1, headerEnd, dataOffset - 1, dataOffset, good.size() - 1}) {
      if (cut < good.size())
        add(base, "cut to " + std::to_string(cut) + " bytes",
            std::vector<std::uint8_t>(good.begin(),
                                      good.begin() + static_cast<std::ptrdiff_t>(cut)));
    }
    const auto field = [&](const std::string& what, size_t at, int bytes, std::uint32_t value) {
      std::vector<std::uint8_t> f = good;
      if (bytes == 2)
        Put16(f, at, value);
      else
        Put32(f, at, value);
      add(base, what + " " + std::to_string(static_cast<std::int32_t>(value)), std::move(f));
    };
    for (std::uint32_t v : {0u, 13u, static_cast<std::uint32_t>(headerEnd - 1),
                            static_cast<std::uint32_t>(good.size()),
                            static_cast<std::uint32_t>(good.size() + 1), 0xffffffffu})
      field("pixel data at", 10, 4, v);
    for (std::uint32_t v : {0u, 11u, 13u, 16u, 39u, 64u, 0xffffffffu})
      field("header size", 14, 4, v);
    if (core) {
      for (std::uint32_t v : {0u, 0xffffu, 16385u, 8193u}) field("width", 18, 2, v);
      for (std::uint32_t v : {0u, 0xffffu, 16385u}) field("height", 20, 2, v);
      for (std::uint32_t v : {0u, 2u}) field("planes", 22, 2, v);
      for (std::uint32_t v : {0u, 2u, 16u, 32u, 0xffffu}) field("bits", 24, 2, v);
    } else {
      for (std::int32_t v : {0, -1, -5, 16385, 8193, INT32_MAX, INT32_MIN})
        field("width", 18, 4, static_cast<std::uint32_t>(v));
      for (std::int32_t v : {0, 1000, -1000, 16385, -16385, 4097, INT32_MAX, INT32_MIN})
        field("height", 22, 4, static_cast<std::uint32_t>(v));
      for (std::uint32_t v : {0u, 2u}) field("planes", 26, 2, v);
      for (std::uint32_t v : {0u, 2u, 7u, 12u, 48u, 64u, 0xffffu}) field("bits", 28, 2, v);
      for (std::uint32_t v : {1u, 2u, 3u, 4u, 5u, 6u, 0xffffffffu}) field("compression", 30, 4, v);
      for (std::uint32_t v : {1u, 255u, 256u, 257u, 0x40000000u, 0xffffffffu})
        field("colours used", 46, 4, v);
      if (good[30] == 3) {
        for (std::uint32_t v : {0u, 1u, 0x80000001u, 0xffffffffu}) {
          field("red mask", 54, 4, v);
          field("blue mask", 62, 4, v);
        }
      }
    }
  }
  return cases;
}

}  // namespace voranka::testing

// Bitmap files for the tests and the fuzzers: every variant the decoder accepts, each built from
// a small picture whose decoded pixels are known, and a matrix of broken files made from them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/bitmap.h"

namespace voranka::testing {

// Little-endian fields of a file being built.
void Put16(std::vector<std::uint8_t>& f, size_t at, std::uint32_t v);
void Put32(std::vector<std::uint8_t>& f, size_t at, std::uint32_t v);

// A file's layout: header size (12 is the old OS/2 header), size, depth, compression, bit-field
// masks and palette.
struct BmpLayout {
  int header = 40;
  int width = 5;
  int height = 3;  // negative: stored top row first
  int bits = 24;
  int compression = 0;  // 1: 8-bit runs (written by the game's own encoder), 3: bit fields
  std::uint32_t masks[3] = {0, 0, 0};
  int paletteEntries = -1;    // entries written; -1: all 2^bits
  std::uint32_t colours = 0;  // the header's count of palette entries used; 0: all
};

// The colour of palette entry i in every palettised case.
Pixel PaletteColour(int i);

// Writes `picture` in the layout. For a palettised layout the picture's pixels are palette
// indices (0..255), not colours.
std::vector<std::uint8_t> EncodeBmp(const BmpLayout& layout, const Bitmap& picture);

struct BmpCase {
  std::string name;
  std::vector<std::uint8_t> file;
  Bitmap decoded;    // what the decoder must make of it (valid cases only)
  BmpLayout layout;  // the layout the file was written in (valid cases only)
};

// One case per accepted variant, with the pixels it decodes to.
std::vector<BmpCase> ValidBmpCases();

// Broken and borderline files made from the valid ones: cut short, offsets, sizes, depths,
// compressions, planes, header sizes and palette counts out of range. Each must be refused with
// "Bitmap image is not valid" or decode to a picture of the size its header gives.
std::vector<BmpCase> MalformedBmpCases();

}  // namespace voranka::testing

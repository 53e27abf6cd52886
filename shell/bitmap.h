// Windows bitmap files: decoding (checked against the file's real size before anything is
// allocated) and the 24-bit and 8-bit run-length encoders of the picture generator and the tests.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "shell/surface.h"

namespace voranka {

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;  // row-major, top row first, 0x00RRGGBB
};

// The largest picture the decoder accepts: 2^25 pixels, and at most 16384 on either side.
constexpr std::int64_t MaxBitmapPixels = std::int64_t{1} << 25;
constexpr int MaxBitmapSide = 16384;

// Decodes a Windows bitmap straight into 32-bit pixels. Accepted: the Windows headers (40, 52,
// 56, 108 and 124 bytes) with uncompressed 1-, 4-, 8-, 16-, 24- and 32-bit pixels or 16- and
// 32-bit bit fields, stored bottom-up or (with a negative height) top-down, or with 8-bit pixels in
// runs, bottom-up, where pixels no run reaches are black; and the old 12-byte OS/2 header with 1-,
// 4-, 8- and 24-bit pixels, whose height is unsigned: always bottom-up. A palette index past the
// palette's end is black. Anything else, a picture of more than `maxPixels` pixels (and never more
// than MaxBitmapPixels), any file whose pixel data does not fit in it, and runs that claim more
// than 128 pixels for each of their bytes throw GameError("Bitmap image is not valid") before the
// pixels are allocated; runs cut short throw it once they are read.
Bitmap DecodeBmp(std::span<const std::uint8_t> file, std::int64_t maxPixels = MaxBitmapPixels);

struct BitmapSize {
  int width = 0;
  int height = 0;
};

// Checks a file as DecodeBmp does, without making its pixels: throws the same error for exactly
// the files DecodeBmp refuses (runs are read to their end), and gives the picture's size.
BitmapSize CheckBmp(std::span<const std::uint8_t> file, std::int64_t maxPixels = MaxBitmapPixels);

// A 24-bit uncompressed bottom-up bitmap file: a 14-byte file header, a 40-byte BITMAPINFOHEADER
// at 72 dots per inch, then the rows from the bottom up, each in blue-green-red order and padded to
// a multiple of four bytes. Nothing in it depends on the time or the machine.
std::vector<std::uint8_t> EncodeBmp24(const Bitmap& bitmap);

// An 8-bit run-length bottom-up bitmap file of `width` x `height` palette indices (top row first),
// with the palette's colours (at most 256). A row's alike neighbours go into runs and the rest
// into stretches of indices as they are, so that a picture of large single-coloured areas takes a
// small part of its 24-bit size. Nothing in it depends on the time or the machine.
std::vector<std::uint8_t> EncodeBmpRuns(int width, int height, std::span<const Pixel> palette,
                                        const std::uint8_t* indices);

}  // namespace voranka

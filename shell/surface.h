// The drawing surface: one 1022 x 760 frame of 32-bit pixels and the verbs every screen paints
// it with. Text and outlines go through one canvas whose font, pen and brush settings persist
// from call to call, frame to frame and screen to screen until a screen sets them again.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace voranka {

constexpr int SurfaceWidth = 1022;
constexpr int SurfaceHeight = 760;

// 0x00RRGGBB
using Pixel = std::uint32_t;

constexpr Pixel RGB(int r, int g, int b) {
  return (static_cast<Pixel>(r & 0xff) << 16) | (static_cast<Pixel>(g & 0xff) << 8) |
         static_cast<Pixel>(b & 0xff);
}
constexpr int RedOf(Pixel p) {
  return static_cast<int>((p >> 16) & 0xff);
}
constexpr int GreenOf(Pixel p) {
  return static_cast<int>((p >> 8) & 0xff);
}
constexpr int BlueOf(Pixel p) {
  return static_cast<int>(p & 0xff);
}

constexpr Pixel Black = RGB(0, 0, 0);
constexpr Pixel Yellow = RGB(255, 255, 0);
constexpr Pixel DarkGreen = RGB(0, 128, 0);
constexpr Pixel KeyColour = RGB(0, 255, 0);

// A picture prepared for the surface: its pixels in the surface's format, with its colour key.
struct PreparedPicture {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;  // row-major, top row first
  bool keyed = false;
  Pixel key = KeyColour;
};

struct FontSettings {
  std::string name = "MS Sans Serif";
  int height = 13;  // whole cell height in pixels
  bool bold = false;
  Pixel color = Black;
};

struct PenSettings {
  Pixel color = Black;
  int width = 1;
};

enum class BrushStyle { Solid, Clear };

struct BrushSettings {
  BrushStyle style = BrushStyle::Solid;
  Pixel color = RGB(255, 255, 255);
};

class FontLibrary;

// The surface in tiles of 16 x 16 pixels: 64 columns (the last one 14 pixels wide) and 48 rows
// (the last one 8 pixels tall).
constexpr int TileSize = 16;
constexpr int TileColumns = (SurfaceWidth + TileSize - 1) / TileSize;
constexpr int TileRows = (SurfaceHeight + TileSize - 1) / TileSize;
static_assert(TileColumns <= 64, "one tile row is one 64-bit mask");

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

// What the verbs have painted since the frame's background: the opaque picture last drawn over
// the whole surface at (0, 0), and the tiles that every later verb touched. Two frames painted
// over the same background can differ only in tiles that one of them touched.
struct PaintRecord {
  const PreparedPicture* background = nullptr;    // none: nothing is known of what lies below
  std::uint64_t pictureSet = 0;                   // which load of the pictures `background` is of
  std::array<std::uint64_t, TileRows> touched{};  // bit c of row r: tile column c, tile row r
};

class Surface {
 public:
  // The fonts are looked up by name through `fonts` when text is first written in them.
  explicit Surface(FontLibrary& fonts);

  // Copies the picture unscaled with its top-left corner at (x, y), clipped to the surface.
  // An opaque picture that covers the whole surface is copied when the pixels are next painted
  // on or looked at, so it must live until then (or until picturesReplaced); the game's
  // pictures live as long as their catalogue.
  void draw(const PreparedPicture& picture, int x, int y);
  // Scales the whole picture (nearest pixel) into (left, top, right, bottom), clipped; nothing
  // when right <= left or bottom <= top.
  void stretch(const PreparedPicture& picture, int left, int top, int right, int bottom);
  // Paints the rectangle's border with the pen: lines centred on column left, column right - 1,
  // row top and row bottom - 1. A solid brush fills the inside first.
  void outline(int left, int top, int right, int bottom);
  // Writes one line of UTF-8 text with its line's top-left corner at (x, y).
  void write(std::string_view text, int x, int y);
  // Ends the canvas's hold on the surface; paints nothing.
  void release() { held_ = false; }
  // True while a write or an outline holds the surface and no release has come since. While it
  // is held, picture draws paint nothing and the frame cannot be presented.
  bool held() const { return held_; }

  // Width in pixels that `text` takes in the current font.
  int textWidth(std::string_view text);

  FontSettings font;
  PenSettings pen;
  BrushSettings brush;

  const Pixel* pixels() const {
    lay();
    return pixels_.data();
  }
  Pixel pixel(int x, int y) const { return pixels()[static_cast<size_t>(y) * SurfaceWidth + x]; }
  void fill(Pixel colour);

  // What has been painted since the current background (see PaintRecord).
  const PaintRecord& paintRecord() const { return record_; }
  // The pictures are about to be loaded anew: a picture at a known address may then hold other
  // pixels, or none.
  void picturesReplaced();

 private:
  // The pixels a verb may paint: rows top .. bottom - 1, columns left .. right - 1 of the surface,
  // already clipped to it. Only Surface::paint() makes one, having marked the tiles it reaches,
  // so no verb can change a pixel that the paint record does not know of.
  class Area {
   public:
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return left >= right || top >= bottom; }
    Pixel* row(int y) const { return pixels_ + static_cast<size_t>(y) * SurfaceWidth; }

   private:
    friend class Surface;
    Pixel* pixels_ = nullptr;
  };
  // Clips the rectangle (left, top, right, bottom) to the surface, lays the pending background,
  // marks the tiles the rectangle reaches and hands out its pixels.
  Area paint(int left, int top, int right, int bottom);

  void fillRect(int left, int top, int right, int bottom, Pixel colour);
  void newBackground(const PreparedPicture* picture);
  // Copies a background drawn since the pixels were last needed into them: all of it, or where
  // they hold that very background already, only the tiles painted on since it was laid.
  void lay() const;

  // The pixels, with a background drawn over the whole surface laid only when they are next
  // painted on or looked at: a screen that draws one background and then another copies only
  // the last, and a frame over the background of the frame before copies only where that
  // frame painted. The pixels hold `laid_` (of the load `laidSet_`) everywhere but in the tiles
  // of `painted_`; nothing is known of them when it is null.
  mutable std::vector<Pixel> pixels_;
  mutable const PreparedPicture* pending_ = nullptr;
  mutable const PreparedPicture* laid_ = nullptr;
  mutable std::uint64_t laidSet_ = 0;
  mutable std::array<std::uint64_t, TileRows> painted_{};
  FontLibrary& fonts_;
  bool held_ = false;
  PaintRecord record_;
  std::uint64_t pictureSet_ = 0;
};

}  // namespace voranka

#include "icon.h"

#include <stdexcept>

#include "scenery.h"

namespace picgen {

namespace {

constexpr double kDesign = 512;  // the icon is laid out on a 512 x 512 grid and scaled

void DrawIcon(Studio& studio, cairo_t* cr) {
  const auto tile = [](cairo_t* c) { RoundRect(c, 16, 16, 480, 480, 96); };
  SoftShadow(cr, tile, 0, 6, 10, Rgb(0, 0, 0), 0.25);
  cairo_save(cr);
  cairo_new_path(cr);
  tile(cr);
  cairo_clip(cr);
  Sky(cr, static_cast<int>(kDesign), 400);
  Ground(cr, static_cast<int>(kDesign), static_cast<int>(kDesign), 400, 470);
  Emoji(studio, cr, U'\u267B', 256, 150, 200);
  BinLook look;
  look.label = false;
  for (int i = 0; i < 4; ++i)
    DrawBin(studio, cr, BinFor(i + 1), {40.0 + i * 110.0, 268, 102, 196}, look);
  cairo_restore(cr);
  // A thin rim keeps the tile apart from a light or a dark background alike.
  cairo_new_path(cr);
  tile(cr);
  SetColour(cr, palette::Ink, 0.55);
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
}

}  // namespace

void WriteIconPng(Studio& studio, int size, const std::filesystem::path& path) {
  Canvas canvas(size, size);
  cairo_scale(canvas.cr, size / kDesign, size / kDesign);
  DrawIcon(studio, canvas.cr);
  cairo_surface_flush(canvas.surface);
  if (cairo_surface_write_to_png(canvas.surface, path.c_str()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write " + path.string());
}

}  // namespace picgen

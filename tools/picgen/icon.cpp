#include "icon.h"

#include <cstdint>
#include <fstream>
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

void DrawIconAt(Studio& studio, Canvas& canvas, int size) {
  cairo_scale(canvas.cr, size / kDesign, size / kDesign);
  DrawIcon(studio, canvas.cr);
  cairo_surface_flush(canvas.surface);
}

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// One size as an icon's bitmap: the header, the pixels bottom-up in blue, green, red, alpha
// (cairo's are premultiplied; an icon's are not), then the mask, set where nothing shows.
std::vector<std::uint8_t> IconBitmap(const Canvas& canvas) {
  const int size = canvas.width;
  const unsigned char* data = cairo_image_surface_get_data(canvas.surface);
  const int stride = cairo_image_surface_get_stride(canvas.surface);
  const auto pixel = [&](int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(y) * stride)[x];
  };
  const int maskRow = (size + 31) / 32 * 4;
  std::vector<std::uint8_t> out;
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(size));
  Put32(out, static_cast<std::uint32_t>(size * 2));  // the pixels and the mask
  Put16(out, 1);
  Put16(out, 32);
  Put32(out, 0);
  Put32(out, static_cast<std::uint32_t>(size * size * 4 + maskRow * size));
  for (int i = 0; i < 4; ++i) Put32(out, 0);
  for (int y = size - 1; y >= 0; --y) {
    for (int x = 0; x < size; ++x) {
      const std::uint32_t p = pixel(x, y);
      const std::uint32_t a = p >> 24;
      const auto straight = [&](int shift) {
        const std::uint32_t c = (p >> shift) & 0xFF;
        return static_cast<std::uint8_t>(a ? std::min<std::uint32_t>(255, (c * 255 + a / 2) / a)
                                           : 0);
      };
      out.push_back(straight(0));
      out.push_back(straight(8));
      out.push_back(straight(16));
      out.push_back(static_cast<std::uint8_t>(a));
    }
  }
  for (int y = size - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(static_cast<size_t>(maskRow), 0);
    for (int x = 0; x < size; ++x)
      if ((pixel(x, y) >> 24) == 0) row[static_cast<size_t>(x / 8)] |= 0x80 >> (x % 8);
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

std::vector<std::uint8_t> IconPng(const Canvas& canvas) {
  std::vector<std::uint8_t> out;
  const auto append = [](void* closure, const unsigned char* bytes, unsigned int length) {
    auto* to = static_cast<std::vector<std::uint8_t>*>(closure);
    to->insert(to->end(), bytes, bytes + length);
    return CAIRO_STATUS_SUCCESS;
  };
  if (cairo_surface_write_to_png_stream(canvas.surface, append, &out) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot encode the icon");
  return out;
}

}  // namespace

void WriteIconPng(Studio& studio, int size, const std::filesystem::path& path) {
  Canvas canvas(size, size);
  DrawIconAt(studio, canvas, size);
  if (cairo_surface_write_to_png(canvas.surface, path.c_str()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write " + path.string());
}

void WriteIconIco(Studio& studio, const std::filesystem::path& path) {
  std::vector<std::vector<std::uint8_t>> images;
  for (int size : kWindowsIconSizes) {
    Canvas canvas(size, size);
    DrawIconAt(studio, canvas, size);
    images.push_back(size >= 256 ? IconPng(canvas) : IconBitmap(canvas));
  }
  std::vector<std::uint8_t> file;
  Put16(file, 0);
  Put16(file, 1);  // an icon
  Put16(file, static_cast<std::uint32_t>(images.size()));
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    const int size = kWindowsIconSizes[i];
    file.push_back(static_cast<std::uint8_t>(size >= 256 ? 0 : size));  // 0 is 256
    file.push_back(static_cast<std::uint8_t>(size >= 256 ? 0 : size));
    file.push_back(0);  // no palette
    file.push_back(0);
    Put16(file, 1);   // planes
    Put16(file, 32);  // bits per pixel
    Put32(file, static_cast<std::uint32_t>(images[i].size()));
    Put32(file, offset);
    offset += static_cast<std::uint32_t>(images[i].size());
  }
  for (const auto& image : images) file.insert(file.end(), image.begin(), image.end());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace picgen

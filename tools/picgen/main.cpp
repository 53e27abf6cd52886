// voranka_picgen [FOLDER] [--png PREVIEWS]
// voranka_picgen --icons ICONS
// voranka_picgen --ico FILE
//
// Draws the game's 35 pictures and writes them into FOLDER (default "obr") as Windows bitmaps of
// 8-bit runs, with at most 256 colours each: 0.bmp .. 21.bmp and v1.bmp .. v13.bmp. With --png it
// also writes each picture, in the colours its file holds, as a PNG file into PREVIEWS, for
// looking at them. With --icons it draws only the game's icon, as
// ICONS/voranka-SIZE.png for each size that menus and home screens use; with --ico, as one Windows
// icon file holding every size Windows shows a program's icon at.
#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "icon.h"
#include "palette.h"
#include "pictures.h"
#include "shell/bitmap.h"

namespace {

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void WritePng(const std::filesystem::path& path, const picgen::Image& image) {
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height);
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < image.height; ++y)
    std::memcpy(data + static_cast<size_t>(y) * stride,
                &image.pixels[static_cast<size_t>(y) * image.width],
                static_cast<size_t>(image.width) * 4);
  cairo_surface_mark_dirty(surface);
  const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path folder = "obr";
  std::filesystem::path previews;
  std::filesystem::path icons;
  std::filesystem::path ico;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--png" && i + 1 < argc) {
      previews = argv[++i];
    } else if (arg == "--icons" && i + 1 < argc) {
      icons = argv[++i];
    } else if (arg == "--ico" && i + 1 < argc) {
      ico = argv[++i];
    } else if (arg == "-h" || arg == "--help") {
      std::puts(
          "usage: voranka_picgen [FOLDER] [--png PREVIEWS]\n       voranka_picgen --icons ICONS\n"
          "       voranka_picgen --ico FILE");
      return 0;
    } else {
      folder = arg;
    }
  }
  try {
    picgen::Studio studio;
    if (!ico.empty()) {
      if (ico.has_parent_path()) std::filesystem::create_directories(ico.parent_path());
      picgen::WriteIconIco(studio, ico);
      return 0;
    }
    if (!icons.empty()) {
      std::filesystem::create_directories(icons);
      for (int size : picgen::kIconSizes)
        picgen::WriteIconPng(studio, size, icons / ("voranka-" + std::to_string(size) + ".png"));
      return 0;
    }
    const std::vector<picgen::Picture> pictures = picgen::MakeAllPictures(studio);
    std::filesystem::create_directories(folder);
    if (!previews.empty()) std::filesystem::create_directories(previews);
    for (const picgen::PaletteSet& set : picgen::PaletteSets(static_cast<int>(pictures.size()))) {
      std::vector<int> members = {set.base};
      for (const picgen::Overlay& o : set.over) members.push_back(o.picture);
      std::vector<const picgen::Image*> images;
      for (int k : members) images.push_back(&pictures[static_cast<size_t>(k)].image);
      picgen::Reduced reduced = picgen::ReduceColours(
          images, picgen::Keyed(set.base) ? std::optional(picgen::kKey) : std::nullopt);
      for (size_t i = 0; i < set.over.size(); ++i)
        picgen::Agree(*images[0], reduced.pictures[0], *images[i + 1], reduced.pictures[i + 1],
                      set.over[i].x, set.over[i].y);
      for (size_t i = 0; i < members.size(); ++i) {
        const picgen::Picture& picture = pictures[static_cast<size_t>(members[i])];
        const picgen::Indexed& indexed = reduced.pictures[i];
        WriteFile(folder / picture.file,
                  voranka::EncodeBmpRuns(indexed.width, indexed.height, reduced.palette,
                                         indexed.indices.data()));
        if (previews.empty()) continue;
        picgen::Image shown{indexed.width, indexed.height, {}};
        for (std::uint8_t index : indexed.indices) shown.pixels.push_back(reduced.palette[index]);
        WritePng(previews / std::filesystem::path(picture.file).replace_extension(".png"), shown);
      }
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "voranka_picgen: %s\n", error.what());
    return 1;
  }
  return 0;
}

// The bitmap loader from any bytes: the header checks, the check alone, the decode, the prepared
// copy (made at once or from the kept file) and its draws at the surface's edges. A file is either
// refused with the one error, by the check and the decode alike, or decodes whole.
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "shell/catalogue.h"
#include "shell/host.h"
#include "shell/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace voranka;
  static FontLibrary fonts(nullptr);
  static Surface surface(fonts);
  const std::span<const std::uint8_t> file(data, size);
  // The check alone refuses exactly the files the decode refuses, and gives the decode's size.
  std::optional<BitmapSize> checked;
  try {
    checked = CheckBmp(file);
  } catch (const GameError& e) {
    if (std::strcmp(e.what(), "Bitmap image is not valid") != 0) std::abort();
  }
  Bitmap bitmap;
  try {
    bitmap = DecodeBmp(file);
  } catch (const GameError& e) {
    if (std::strcmp(e.what(), "Bitmap image is not valid") != 0 || checked) std::abort();
    return 0;
  }
  if (!checked || checked->width != bitmap.width || checked->height != bitmap.height) std::abort();
  if (bitmap.width <= 0 || bitmap.height <= 0 || bitmap.width > MaxBitmapSide ||
      bitmap.height > MaxBitmapSide ||
      bitmap.pixels.size() !=
          static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height))
    std::abort();
  PictureCollectionItem entry;
  entry.Transparent = size % 2 == 0;
  entry.TransparentColor = KeyColour;
  // Half of the files as the loader keeps a small one, their pixels made when first asked for.
  const std::vector<Pixel> decoded = bitmap.pixels;
  if (size % 4 < 2) {
    entry.Prepare(std::move(bitmap));
  } else {
    entry.Prepare(*checked, std::vector<std::uint8_t>(data, data + size));
  }
  const PreparedPicture& picture = entry.Picture();
  if (picture.pixels != decoded) std::abort();
  // Near every edge and corner of the surface, and stretched into small rectangles of odd sizes
  // there: the clipping is what a broken size could break.
  const int x = static_cast<int>(size % 1100) - 60, y = static_cast<int>((size * 7) % 840) - 60;
  surface.draw(picture, x, y);
  surface.draw(picture, SurfaceWidth - picture.width / 2, SurfaceHeight - picture.height / 2);
  surface.draw(picture, -picture.width + 1, -picture.height + 1);
  surface.stretch(picture, x, y, x + 1 + static_cast<int>(size % 97),
                  y + 1 + static_cast<int>(size % 61));
  surface.stretch(picture, -5, -5, 40, 3);
  surface.stretch(picture, SurfaceWidth - 7, SurfaceHeight - 3, SurfaceWidth + 9,
                  SurfaceHeight + 2);
  return 0;
}

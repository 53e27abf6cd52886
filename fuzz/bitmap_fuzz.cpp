// The bitmap loader from any bytes: the header checks, the decode, the prepared copy and its
// draws at the surface's edges. A file is either refused with the one error or decodes whole.
#include <cstdlib>
#include <cstring>

#include "shell/catalogue.h"
#include "shell/host.h"
#include "shell/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace voranka;
  static FontLibrary fonts(nullptr);
  static Surface surface(fonts);
  Bitmap bitmap;
  try {
    bitmap = DecodeBmp(std::span<const std::uint8_t>(data, size));
  } catch (const GameError& e) {
    if (std::strcmp(e.what(), "Bitmap image is not valid") != 0) std::abort();
    return 0;
  }
  if (bitmap.width <= 0 || bitmap.height <= 0 || bitmap.width > MaxBitmapSide ||
      bitmap.height > MaxBitmapSide ||
      bitmap.pixels.size() !=
          static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height))
    std::abort();
  PictureCollectionItem entry;
  entry.Transparent = size % 2 == 0;
  entry.TransparentColor = KeyColour;
  entry.Prepare(std::move(bitmap));
  const PreparedPicture& picture = *entry.prepared;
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

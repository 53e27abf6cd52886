// The picture list and the loading of the game's 35 pictures from the folder obr.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shell/bitmap.h"
#include "shell/pictures.h"
#include "shell/surface.h"

namespace voranka {

// The whole catalogue holds at most this many bytes of decoded pixels; the picture that would
// take the pictures loaded so far in its run past it is refused as not valid.
constexpr std::int64_t CatalogueBudgetBytes = std::int64_t{256} << 20;

struct PictureCollectionItem {
  bool Transparent = true;  // a new entry starts keyed
  Pixel TransparentColor = Black;
  // The picture with the key in force when it was loaded. Its pixels may still wait in `file`:
  // Picture() makes them.
  std::optional<PreparedPicture> prepared;
  // A checked picture file whose pixels are made when the picture is first drawn; empty once
  // they are, or when they were made at once.
  std::vector<std::uint8_t> file;

  // Makes the prepared copy from the loaded bitmap, with the key in force now. The bitmap's
  // pixels move into it: this surface is never lost, so nothing needs the bitmap again and each
  // picture is held once.
  void Prepare(Bitmap&& picture);
  // The same for a checked file of a picture of `size`: the file is kept, and the pixels made
  // from it the first time Picture() is asked for.
  void Prepare(BitmapSize size, std::vector<std::uint8_t>&& checked);
  // The prepared picture with its pixels, which are made now if they waited in the file.
  // Throws GameError("Surface cannot be made") when there is no memory for them.
  const PreparedPicture& Picture();
};

struct PictureList {
  std::vector<PictureCollectionItem> Items;
};

// How the loader's errors name a picture: below the folder that holds obr ("obr/0.bmp"), as for
// the working directory, or with that folder in front of it ("D:/Hry/obr/0.bmp"), for any other.
enum class ShownNames : std::uint8_t { BelowRoot, WithRoot };

// Fills entries 0..34 of `list` from the folder obr below `root`, in index order. Each run adds
// one entry per picture it reaches and then loads picture k into entry k, so a run after a failed
// one puts every picture in its own entry again. Throws GameError with "Cannot open file <name>"
// or "Bitmap image is not valid" at the first picture that cannot be had, and with "Surface
// cannot be made" when there is no memory for one. Every file is read and checked whole here;
// a picture's pixels are made when it is first drawn, from its file kept until then, when the
// file is no larger than they will be (each of the game's is a small part of it), so that the
// start takes the memory of the pictures it shows alone, and the catalogue never holds more than
// its budget either way. A larger file is decoded at once.
void LoadPictureCatalogue(PictureList& list, const std::filesystem::path& root,
                          ShownNames shown = ShownNames::BelowRoot);

// Reads and decodes one bitmap file of at most `maxPixels` pixels; `shownName` is the name the
// open error reports. Only a regular file is opened: a folder, a named pipe or a device is
// "Cannot open file", never waited on. A file of more than 64 MiB is refused as not valid before
// it is read, which at 16 bits per pixel and more allows fewer pixels than MaxBitmapPixels.
Bitmap LoadBitmapFile(const std::filesystem::path& path, const std::string& shownName,
                      std::int64_t maxPixels = MaxBitmapPixels);

}  // namespace voranka

#include "shell/catalogue.h"

#include <new>

#include "shell/file.h"
#include "shell/host.h"

namespace voranka {

namespace {
// No picture file of the game comes near this; a larger file is not a picture of ours.
constexpr std::uintmax_t MaxFileBytes = 64u << 20;

// Reads a picture file whole into `bytes`, or throws the loader's error for it.
void ReadPictureFile(const std::filesystem::path& path, const std::string& shownName,
                     std::vector<std::uint8_t>& bytes) {
  switch (ReadWholeFile(path, MaxFileBytes, bytes)) {
    case FileRead::Read:
      return;
    case FileRead::TooLarge:
      throw GameError("Bitmap image is not valid");
    case FileRead::CannotOpen:
      break;
  }
  throw GameError("Cannot open file " + shownName);
}
}  // namespace

Bitmap LoadBitmapFile(const std::filesystem::path& path, const std::string& shownName,
                      std::int64_t maxPixels) {
  std::vector<std::uint8_t> bytes;
  ReadPictureFile(path, shownName, bytes);
  return DecodeBmp(bytes, maxPixels);
}

void PictureCollectionItem::Prepare(Bitmap&& picture) {
  PreparedPicture copy;
  copy.width = picture.width;
  copy.height = picture.height;
  copy.pixels = std::move(picture.pixels);
  copy.keyed = Transparent;
  copy.key = TransparentColor;
  prepared = std::move(copy);
  file = std::vector<std::uint8_t>();
}

void PictureCollectionItem::Prepare(BitmapSize size, std::vector<std::uint8_t>&& checked) {
  Prepare(Bitmap{size.width, size.height, {}});
  file = std::move(checked);
}

const PreparedPicture& PictureCollectionItem::Picture() {
  if (!file.empty()) {
    try {
      prepared->pixels = DecodeBmp(file).pixels;
    } catch (const std::bad_alloc&) {
      throw GameError("Surface cannot be made");
    }
    file = std::vector<std::uint8_t>();
  }
  return *prepared;
}

void LoadPictureCatalogue(PictureList& list, const std::filesystem::path& root, ShownNames shown) {
  std::vector<std::uint8_t> buffer;  // each file's bytes in turn, unless an entry keeps them
  // The pixels of pictures 0..k-1 as this run loaded them: what the finished catalogue will hold
  // besides picture k. An earlier failed run's pictures in entries k and on are replaced before
  // the run completes, so they do not count.
  std::int64_t loaded = 0;
  for (int k = 0; k < PictureCount; ++k) {
    list.Items.emplace_back();
    PictureCollectionItem& entry = list.Items[static_cast<size_t>(k)];
    entry.prepared.reset();  // replaced by this run's picture k
    entry.file = std::vector<std::uint8_t>();
    const std::int64_t room =
        CatalogueBudgetBytes / static_cast<std::int64_t>(sizeof(Pixel)) - loaded;
    const std::string name = PictureFileName(k);
    const std::filesystem::path path = root / name;
    try {
      ReadPictureFile(path, shown == ShownNames::WithRoot ? PathText(path) : name, buffer);
      const BitmapSize size = CheckBmp(buffer, room);
      const std::int64_t pixels = std::int64_t{size.width} * size.height;
      const bool keep =
          static_cast<std::int64_t>(buffer.size()) <= pixels * std::int64_t{sizeof(Pixel)};
      Bitmap picture = keep ? Bitmap{} : DecodeBmp(buffer, room);
      if (IsKeyed(k)) {
        entry.TransparentColor = KeyColour;
      } else {
        entry.Transparent = false;
      }
      if (keep) {
        entry.Prepare(size, std::move(buffer));
        buffer = std::vector<std::uint8_t>();
      } else {
        entry.Prepare(std::move(picture));
      }
      loaded += pixels;
    } catch (const std::bad_alloc&) {
      throw GameError("Surface cannot be made");
    }
  }
}

}  // namespace voranka

#include "tests/harness.h"

#include <fstream>
#include <random>

#include "platform/common/fonts.h"

namespace voranka::testing {

Pixel FixtureColour(int k) {
  // Spread over the colour cube, away from pure green.
  return RGB(40 + (k * 53) % 200, 30 + (k * 97) % 180, 20 + (k * 31) % 220);
}

Size FixtureSize(int k) {
  if (k <= SortIntroBackground || k == SortGameBackground) return {SurfaceWidth, SurfaceHeight};
  if (k == UnusedPicture) return {1, 1};
  if (k <= CardBack) return {96, 90};
  if (k == NewGamePicture) return {240, 61};
  if (k == BackButtonLit) return {118, 86};
  return {107, 107};
}

TempDir::TempDir() {
  std::random_device seed;
  const auto base = std::filesystem::temp_directory_path();
  for (;;) {
    path_ = base / ("voranka-" + std::to_string(seed()));
    if (std::filesystem::create_directory(path_)) break;
  }
}

TempDir::~TempDir() {
  std::error_code error;
  std::filesystem::remove_all(path_, error);
}

Bitmap FlatBitmap(int width, int height, Pixel colour) {
  Bitmap bitmap;
  bitmap.width = width;
  bitmap.height = height;
  bitmap.pixels.assign(static_cast<size_t>(width) * height, colour);
  return bitmap;
}

void WriteBitmap(const std::filesystem::path& file, const Bitmap& bitmap) {
  const auto bytes = EncodeBmp24(bitmap);
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

void WriteFixturePictures(const std::filesystem::path& root) {
  std::filesystem::create_directories(root / "obr");
  for (int k = 0; k < PictureCount; ++k) {
    const Size size = FixtureSize(k);
    Bitmap bitmap = FlatBitmap(size.width, size.height, FixtureColour(k));
    if (IsKeyed(k)) {
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
          bitmap.pixels[static_cast<size_t>(y) * size.width + x] = KeyColour;
    }
    WriteBitmap(root / PictureFileName(k), bitmap);
  }
}

void RecordingHost::present(const Surface& surface) {
  ++flips;
  if (!keepLast && !keepFrames && !onPresent) return;
  lastFrame.assign(surface.pixels(),
                   surface.pixels() + static_cast<size_t>(SurfaceWidth) * SurfaceHeight);
  if (keepFrames) frames.push_back(lastFrame);
  if (onPresent) onPresent(surface);
}

const std::filesystem::path& FixturePictures() {
  static TempDir dir;
  static const bool written = (WriteFixturePictures(dir.path()), true);
  (void)written;
  return dir.path();
}

Harness::Harness() : Harness(FixturePictures()) {}

Harness::Harness(const std::filesystem::path& root) : game(host, FindFontFile, root) {}

int Harness::tick() {
  const int before = host.flips;
  ++host.ticks;
  game.DXTimer1Timer(1);
  return host.flips - before;
}

void Harness::forceRandom(std::vector<std::int32_t> numbers) {
  forced_ = std::move(numbers);
  next_ = 0;
  game.randomSource().forced = [this](std::int32_t) {
    return next_ < forced_.size() ? forced_[next_++] : 0;
  };
}

}  // namespace voranka::testing

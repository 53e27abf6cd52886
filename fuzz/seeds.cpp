// Writes the fuzzers' seed corpora: voranka_fuzz_seeds DIR MAX_BYTES [ROOT] writes DIR/bitmap,
// DIR/clip and DIR/game. The bitmap seeds are one file of every accepted variant and the malformed
// matrix, the fixture pictures at a sixteenth of their size and, when ROOT holds the game's
// pictures in ROOT/obr, each of those shrunk to at most 48 pixels a side and written in the
// accepted variants in turn. No bitmap seed is longer than MAX_BYTES, the bitmap fuzzer's -max_len:
// the fuzzer would cut a longer one short of its pixel data, and the decoder would only ever refuse
// it. The clip seeds are the fixture clips, the broken ones made from them and, when ROOT holds the
// voice's clips in ROOT/hlas, those of them within MAX_BYTES. The game seeds are short event
// scripts that reach every screen.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "shell/catalogue.h"
#include "tests/bitmap_cases.h"
#include "tests/clip_cases.h"
#include "tests/harness.h"
#include "tests/player.h"

namespace {

void Write(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// One event of the game fuzzer: its kind, and a position in the fuzzer's coarse steps.
void Event(std::vector<std::uint8_t>& script, int kind, int x = 0, int y = 0) {
  script.push_back(static_cast<std::uint8_t>(kind));
  script.push_back(static_cast<std::uint8_t>((x + 100) / 5));
  script.push_back(static_cast<std::uint8_t>((y + 100) / 4));
}

// A key of the accessible mode, as the fuzzer reads it off an event's x.
void KeyEvent(std::vector<std::uint8_t>& script, voranka::Key key) {
  int step = 0;
  while (((step * 5 - 100) % 8 + 8) % 8 != static_cast<int>(key)) ++step;
  script.push_back(static_cast<std::uint8_t>(voranka::testing::PlayerEvent::Key));
  script.push_back(static_cast<std::uint8_t>(step));
  script.push_back(0);
}

void Click(std::vector<std::uint8_t>& s, int x, int y, int ticks = 1) {
  using E = voranka::testing::PlayerEvent;
  Event(s, E::Move, x, y);
  Event(s, E::PressLeft);
  for (int i = 0; i < ticks; ++i) Event(s, E::Tick);
  Event(s, E::ReleaseLeft);
  Event(s, E::Tick);
}

// The picture at most `side` pixels on its longer side, every pixel taken from the original.
voranka::Bitmap Shrink(const voranka::Bitmap& picture, int side) {
  const int step = std::max((std::max(picture.width, picture.height) + side - 1) / side, 1);
  voranka::Bitmap small;
  small.width = std::max(picture.width / step, 1);
  small.height = std::max(picture.height / step, 1);
  for (int y = 0; y < small.height; ++y)
    for (int x = 0; x < small.width; ++x)
      small.pixels.push_back(
          picture.pixels[static_cast<size_t>(y * step) * static_cast<size_t>(picture.width) +
                         static_cast<size_t>(x * step)]);
  return small;
}

// A colour picture in the given variant; palettised variants take each pixel's brightness as
// its palette index.
std::vector<std::uint8_t> EncodeAs(voranka::testing::BmpLayout layout, voranka::Bitmap picture) {
  layout.width = picture.width;
  layout.height = layout.height < 0 ? -picture.height : picture.height;
  if (layout.bits <= 8) {
    for (voranka::Pixel& p : picture.pixels) {
      const int light = (voranka::RedOf(p) * 3 + voranka::GreenOf(p) * 6 + voranka::BlueOf(p)) / 10;
      p = static_cast<voranka::Pixel>(light >> (8 - layout.bits));
    }
  }
  return voranka::testing::EncodeBmp(layout, picture);
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  using E = voranka::testing::PlayerEvent;
  if (argc < 3 || argc > 4 || std::atol(argv[2]) <= 0) {
    std::fprintf(stderr, "usage: voranka_fuzz_seeds DIR MAX_BYTES [ROOT]\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  const size_t maxBytes = static_cast<size_t>(std::atol(argv[2]));
  std::filesystem::create_directories(dir / "bitmap");
  std::filesystem::create_directories(dir / "game");
  std::filesystem::create_directories(dir / "clip");
  int n = 0, clips = 0;
  const auto clipSeed = [&](const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() <= maxBytes) Write(dir / "clip" / ("clip-" + std::to_string(clips++)), bytes);
  };
  for (const auto& [name, bytes] : voranka::testing::ClipFixtures()) clipSeed(bytes);
  for (const auto& c : voranka::testing::MalformedClipCases()) clipSeed(c.file);
  std::error_code none;
  if (argc == 4 && std::filesystem::is_directory(argv[3] / std::filesystem::path("hlas"), none))
    for (const auto& entry :
         std::filesystem::directory_iterator(argv[3] / std::filesystem::path("hlas")))
      if (entry.path().extension() == ".ogg") clipSeed(ReadFile(entry.path()));
  // A seed that is a picture must also decode, or it would only test the refusals.
  const auto seed = [&](const std::string& name, const std::vector<std::uint8_t>& bytes,
                        bool picture) {
    if (bytes.size() > maxBytes) {
      std::fprintf(stderr, "bitmap seed %s has %zu bytes, more than %zu\n", name.c_str(),
                   bytes.size(), maxBytes);
      std::exit(1);
    }
    try {
      if (picture) voranka::DecodeBmp(bytes);
    } catch (const voranka::GameError& e) {
      std::fprintf(stderr, "bitmap seed %s: %s\n", name.c_str(), e.what());
      std::exit(1);
    }
    Write(dir / "bitmap" / name, bytes);
    ++n;
  };
  try {
    const std::vector<voranka::testing::BmpCase> variants = voranka::testing::ValidBmpCases();
    for (const auto& c : variants) seed("case-" + std::to_string(n) + ".bmp", c.file, true);
    for (const auto& c : voranka::testing::MalformedBmpCases())
      seed("case-" + std::to_string(n) + ".bmp", c.file, false);
    voranka::testing::TempDir fixtures;
    voranka::testing::WriteSmallFixturePictures(fixtures.path(), 16);
    for (int k = 0; k < voranka::PictureCount; ++k)
      seed("fixture-" + std::to_string(k) + ".bmp",
           ReadFile(fixtures.path() / voranka::PictureFileName(k)), true);
    for (int k = 0; argc == 4 && k < voranka::PictureCount; ++k) {
      const std::string name = voranka::PictureFileName(k);
      const voranka::Bitmap picture =
          voranka::LoadBitmapFile(argv[3] / std::filesystem::path(name), name);
      const auto& variant = variants[static_cast<size_t>(k) % variants.size()];
      seed("picture-" + std::to_string(k) + ".bmp", EncodeAs(variant.layout, Shrink(picture, 48)),
           true);
    }
  } catch (const voranka::GameError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }

  // Each script opens with its mode: 0 the default game, 1 the accessible mode.
  std::vector<std::uint8_t> memory{0}, sorting{0}, failing{0}, accessible{1};
  Event(failing, E::FailingTick);
  Event(failing, E::Focus);
  Event(failing, E::Tick);
  Event(failing, E::Focus);
  Event(failing, E::Tick);
  Event(memory, E::Tick);
  Click(memory, 500, 340);
  Click(memory, 98, 345);
  Click(memory, 218, 345);
  for (int i = 0; i < 100; ++i) Event(memory, E::Tick);
  Click(memory, 60, 725);
  Event(sorting, E::Tick);
  Click(sorting, 500, 545);
  Click(sorting, 520, 722);
  for (int i = 0; i < 200; ++i) Event(sorting, E::Tick);
  Click(sorting, 453, 150, 20);
  Click(sorting, 900, 47);
  // The accessible mode: into the memory game by keys, a card turned, back by a tap; into the
  // sorting game by taps, an item taken by a key and dropped by a digit, another by two taps.
  using voranka::Key;
  Event(accessible, E::Tick);
  for (Key key : {Key::Next, Key::Activate}) KeyEvent(accessible, key);
  for (int i = 0; i < 3; ++i) Event(accessible, E::Tick);
  for (Key key : {Key::Activate, Key::Next, Key::Activate}) KeyEvent(accessible, key);
  for (int i = 0; i < 100; ++i) Event(accessible, E::Tick);
  for (int xy : {0, 1}) {
    Event(accessible, E::Move, xy ? 500 : 60, xy ? 545 : 725);
    Event(accessible, E::PressTouch);
    Event(accessible, E::ReleaseTouch);
    Event(accessible, E::Tick);
  }
  Event(accessible, E::Move, 520, 722);
  Event(accessible, E::PressLeft);
  Event(accessible, E::ReleaseLeft);
  for (int i = 0; i < 200; ++i) Event(accessible, E::Tick);
  for (Key key : {Key::Previous, Key::Previous, Key::Drop2, Key::Pause, Key::Pause})
    KeyEvent(accessible, key);
  for (int i = 0; i < 100; ++i) Event(accessible, E::Tick);
  Event(accessible, E::Move, 453, 200);
  Event(accessible, E::PressTouch);
  Event(accessible, E::ReleaseTouch);
  Event(accessible, E::Tick);
  Event(accessible, E::Move, 98, 312);
  Event(accessible, E::PressTouch);
  Event(accessible, E::ReleaseTouch);
  Event(accessible, E::Tick);
  Write(dir / "game" / "memory", memory);
  Write(dir / "game" / "sorting", sorting);
  Write(dir / "game" / "failing", failing);
  Write(dir / "game" / "accessible", accessible);
  std::printf("%d bitmap seeds, %d clip seeds, 4 game seeds in %s\n", n, clips, dir.c_str());
  return 0;
}

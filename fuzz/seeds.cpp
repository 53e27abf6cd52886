// Writes the fuzzers' seed corpora: voranka_fuzz_seeds DIR writes DIR/bitmap (the fixture
// pictures, one file of every accepted variant and the malformed matrix) and DIR/game (short
// event scripts that reach every screen).
#include <cstdio>
#include <fstream>

#include "tests/bitmap_cases.h"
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

void Click(std::vector<std::uint8_t>& s, int x, int y, int ticks = 1) {
  using E = voranka::testing::PlayerEvent;
  Event(s, E::Move, x, y);
  Event(s, E::PressLeft);
  for (int i = 0; i < ticks; ++i) Event(s, E::Tick);
  Event(s, E::ReleaseLeft);
  Event(s, E::Tick);
}

}  // namespace

int main(int argc, char** argv) {
  using E = voranka::testing::PlayerEvent;
  if (argc != 2) {
    std::fprintf(stderr, "usage: voranka_fuzz_seeds DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir / "bitmap");
  std::filesystem::create_directories(dir / "game");
  voranka::testing::TempDir fixtures;
  voranka::testing::WriteFixturePictures(fixtures.path());
  for (const auto& entry : std::filesystem::directory_iterator(fixtures.path() / "obr"))
    std::filesystem::copy_file(entry.path(),
                               dir / "bitmap" / ("fixture-" + entry.path().filename().string()),
                               std::filesystem::copy_options::overwrite_existing);
  int n = 0;
  for (const auto& cases :
       {voranka::testing::ValidBmpCases(), voranka::testing::MalformedBmpCases()})
    for (const auto& c : cases)
      Write(dir / "bitmap" / ("case-" + std::to_string(n++) + ".bmp"), c.file);

  std::vector<std::uint8_t> memory, sorting, failing;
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
  Write(dir / "game" / "memory", memory);
  Write(dir / "game" / "sorting", sorting);
  Write(dir / "game" / "failing", failing);
  std::printf("%d bitmap seeds, 3 game seeds in %s\n", n + voranka::PictureCount, dir.c_str());
  return 0;
}

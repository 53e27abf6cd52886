// Measures the peak memory of a first tick over 35 small hostile picture files, each of which
// claims an 8192 x 4096 picture at 1 bit per pixel (4 MB of file, 128 MB of decoded pixels):
//   voranka_peak_memory [LIMIT_MB]
// The loading keeps two such pictures, the catalogue's whole budget, and refuses the third; their
// pixels are then made, as their first draw would make them. The peak must stay under LIMIT_MB (600
// by default, the game's stated ceiling) and under one and a half times the budget, 384 MB: room
// for the program itself, the fonts and the file buffer beside one copy of each picture, while a
// second copy of the pictures (a decoded bitmap kept beside the prepared one) would need twice the
// budget, 512 MB. Prints the peak resident size and the tick's error; exits 1 when the peak reaches
// either limit.
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/common/fonts.h"
#include "tests/bitmap_cases.h"
#include "tests/harness.h"

int main(int argc, char** argv) {
  using namespace voranka;
  const long requiredMb = argc > 1 ? std::atol(argv[1]) : 600;
  const long oneCopyMb = static_cast<long>(CatalogueBudgetBytes * 3 / 2 >> 20);
  testing::TempDir dir;
  std::filesystem::create_directories(dir.path() / "obr");
  // One row of 8192 pixels, claimed 4096 times.
  auto file = testing::EncodeBmp({.width = 8192, .height = 1, .bits = 1},
                                 Bitmap{8192, 1, std::vector<Pixel>(8192, 1)});
  file[22] = 0;
  file[23] = 4096 >> 8;
  file.resize(file.size() + 4095 * 1024, 0x55);
  for (int k = 0; k < PictureCount; ++k) {
    std::ofstream(dir.path() / PictureFileName(k), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
  }
  testing::RecordingHost host;
  Game game(host, FindFontFile, dir.path());
  std::string outcome = "loaded";
  try {
    game.DXTimer1Timer(1);
  } catch (const GameError& e) {
    outcome = e.what();
  }
  for (auto& entry : game.DXImageList1.Items)
    if (entry.prepared) entry.Picture();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const long peakMb = usage.ru_maxrss / 1024;
  std::printf(
      "35 files of 8192 x 4096 at 1 bit: \"%s\", peak resident %ld MB (limit %ld MB; one copy of "
      "the %ld MB budget: under %ld MB)\n",
      outcome.c_str(), peakMb, requiredMb, static_cast<long>(CatalogueBudgetBytes >> 20),
      oneCopyMb);
  return peakMb < std::min(requiredMb, oneCopyMb) ? 0 : 1;
}

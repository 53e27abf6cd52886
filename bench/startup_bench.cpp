// The first tick with the game's real pictures from obr/ in the project folder: the font, the 35
// pictures loaded and prepared, the menu's first frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "tests/harness.h"

namespace voranka::testing {
namespace {

void BM_FirstTickRealPictures(benchmark::State& state) {
  const std::filesystem::path root = VORANKA_SOURCE_DIR;
  if (!std::filesystem::exists(root / "obr" / "v13.bmp")) {
    state.SkipWithError("no pictures in obr/: run ./run or build/voranka_picgen obr");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto h = std::make_unique<Harness>(root);
    h->host.keepLast = false;
    state.ResumeTiming();
    h->tick();
    state.PauseTiming();
    h.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstTickRealPictures)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace voranka::testing

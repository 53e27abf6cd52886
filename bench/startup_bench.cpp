// The first tick with the game's real pictures from obr/ in the project folder: the font, the 35
// pictures read and checked, the menu's background made, the menu's first frame; and the rest of
// the pictures made later, at their first draws.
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

// What the first tick leaves for later: the pixels of the 34 pictures it does not draw, made as
// each is first drawn (the sorting game's background, for one, when the game first opens).
void BM_PicturesMadeAtTheirFirstDraw(benchmark::State& state) {
  const std::filesystem::path root = VORANKA_SOURCE_DIR;
  if (!std::filesystem::exists(root / "obr" / "v13.bmp")) {
    state.SkipWithError("no pictures in obr/: run ./run or build/voranka_picgen obr");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto h = std::make_unique<Harness>(root);
    h->host.keepLast = false;
    h->tick();
    state.ResumeTiming();
    for (auto& entry : h->game.DXImageList1.Items) benchmark::DoNotOptimize(entry.Picture());
    state.PauseTiming();
    h.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PicturesMadeAtTheirFirstDraw)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace voranka::testing

// The first tick with the game's real pictures from obr/ in the project folder: the font, the 35
// pictures read and checked, the menu's background made, the menu's first frame; and the rest of
// the pictures made later, at their first draws.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "tests/harness.h"

namespace voranka::testing {
namespace {

// Times `timed` on a fresh game over the real pictures, after `untimed` has run on it.
template <typename Untimed, typename Timed>
void OverRealPictures(benchmark::State& state, Untimed untimed, Timed timed) {
  const std::filesystem::path root = VORANKA_SOURCE_DIR;
  if (!std::filesystem::exists(root / "obr" / "v13.bmp")) {
    state.SkipWithError("no pictures in obr/: run ./run or build/voranka_picgen obr");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto h = std::make_unique<Harness>(root);
    h->host.keepLast = false;
    untimed(*h);
    state.ResumeTiming();
    timed(*h);
    state.PauseTiming();
    h.reset();
    state.ResumeTiming();
  }
}

void BM_FirstTickRealPictures(benchmark::State& state) {
  OverRealPictures(
      state, [](Harness&) {}, [](Harness& h) { h.tick(); });
}
BENCHMARK(BM_FirstTickRealPictures)->Unit(benchmark::kMillisecond);

// What the first tick leaves for later: the pixels of the 34 pictures it does not draw, made as
// each is first drawn (the sorting game's background, for one, when the game first opens).
void BM_PicturesMadeAtTheirFirstDraw(benchmark::State& state) {
  OverRealPictures(
      state, [](Harness& h) { h.tick(); },
      [](Harness& h) {
        for (auto& entry : h.game.DXImageList1.Items) benchmark::DoNotOptimize(entry.Picture());
      });
}
BENCHMARK(BM_PicturesMadeAtTheirFirstDraw)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace voranka::testing

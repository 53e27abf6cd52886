// Finding what changed between two presented frames, beside one plain copy of a whole frame
// (BM_WholeFrameCopy): the typical frames of play, where only what moved is compared, and a
// change of screen, where everything is. Each with the copy kept as the surface's pixels (rgba:0)
// and as a canvas's RGBA bytes (rgba:1).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/common/damage.h"
#include "tests/harness.h"

namespace voranka::testing {
namespace {

FrameDamage::Layout LayoutOf(const benchmark::State& state) {
  return state.range(0) ? FrameDamage::Layout::Rgba : FrameDamage::Layout::Surface;
}

// Two frames of the sorting game one tick apart: seven items falling a pixel, one held and moved,
// a hint blinking, the error line. Taken in turn, each take finds the other's changes.
void BM_FindChangesSortingPlay(benchmark::State& state) {
  Harness h;
  h.host.keepLast = false;
  h.tick();
  StartSortGame(h.game);
  h.tick();
  Game& g = h.game;
  SortState& s = g.sorting;
  g.MouseX = 520;
  g.MouseY = 400;
  g.MousePressed = true;
  std::vector<std::unique_ptr<Surface>> frames;
  for (int step = 0; step < 2; ++step) {
    s.FallingItems.ItemX = {285, 400, 515, 630, 285, 400, 630};
    s.FallingItems.ItemY = {600, 500, 400, 300, 200, 100, 0};
    for (auto& y : s.FallingItems.ItemY) y += step;  // each item one pixel lower
    s.FallingItems.ItemPicture = {22, 24, 26, 28, 30, 32, 34};
    s.HeldPicture = 23;
    s.SortClock = 1000;
    s.ErrorCount = 2;
    s.HintBin = 2;
    s.HintTicks = step * 8;  // the hint blinks
    g.MouseX += 5;
    SortGameFrame(g);
    frames.push_back(std::make_unique<Surface>(g.surface()));
  }
  FrameDamage damage{LayoutOf(state)};
  damage.take(*frames[1]);
  size_t i = 0, rects = 0;
  for (auto _ : state) {
    rects += damage.take(*frames[i]).size();
    i ^= 1;
  }
  state.counters["rects"] = static_cast<double>(rects) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FindChangesSortingPlay)->ArgName("rgba")->Arg(0)->Arg(1);

// The menu with the pointer still: the same frame again, nothing to present.
void BM_FindChangesMenuStill(benchmark::State& state) {
  Harness h;
  h.host.keepLast = false;
  h.move(500, 300);
  h.tick();
  FrameDamage damage{LayoutOf(state)};
  damage.take(h.game.surface());
  for (auto _ : state) benchmark::DoNotOptimize(damage.take(h.game.surface()).size());
}
BENCHMARK(BM_FindChangesMenuStill)->ArgName("rgba")->Arg(0)->Arg(1);

// Two screens in turn: every frame is compared, and sent, whole.
void BM_FindChangesNewScreen(benchmark::State& state) {
  Harness h;
  h.host.keepLast = false;
  h.tick();
  const Surface menu = h.game.surface();
  h.click(500, 550);
  const Surface intro = h.game.surface();
  FrameDamage damage{LayoutOf(state)};
  bool odd = false;
  for (auto _ : state) {
    benchmark::DoNotOptimize(damage.take(odd ? menu : intro).size());
    odd = !odd;
  }
}
BENCHMARK(BM_FindChangesNewScreen)->ArgName("rgba")->Arg(0)->Arg(1);

}  // namespace
}  // namespace voranka::testing

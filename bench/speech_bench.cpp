// What the voice costs a tick: with nothing to say, off and on, and a tick that says the busiest
// line the sorting game has (a wrong drop with the error count), as the game builds and hands it
// on.
#include <benchmark/benchmark.h>

#include "shell/speech.h"
#include "tests/harness.h"

namespace voranka::testing {
namespace {

// A tick's own speech work with a button lit and nothing new to say; argument 1 turns the voice on.
void BM_SpeechQuietTick(benchmark::State& state) {
  RecordingHost host;
  host.keepSaid = false;
  Speech speech(host);
  speech.setVoice(state.range(0) != 0);
  for (auto _ : state) {
    speech.beginTick();
    speech.lit(Word::Back);
    speech.endTick();
  }
  state.SetLabel(state.range(0) ? "voice on" : "voice off");
}
BENCHMARK(BM_SpeechQuietTick)->Arg(0)->Arg(1);

// A game on the sorting screen, with the voice on or off, whose flips and lines cost nothing.
void EnterSortGame(Harness& h, bool voice) {
  h.host.keepLast = false;
  h.host.keepSaid = false;
  h.game.speech.setVoice(voice);
  h.tick();
  StartSortGame(h.game);
  h.tick();
}

// A whole tick of the sorting game in which an item is dropped into the wrong container: the
// hint's line and the error count's are built and handed on when the voice is on.
void BM_SortWrongDropTick(benchmark::State& state) {
  Harness h;
  EnterSortGame(h, state.range(0) != 0);
  Game& g = h.game;
  SortState& s = g.sorting;
  g.MouseX = 100;  // over the plastics container
  g.MouseY = 550;
  for (auto _ : state) {
    s.FallingItems.ItemX = {285, 400, 515};
    s.FallingItems.ItemY = {600, 500, 400};
    s.FallingItems.ItemPicture = {22, 24, 26};
    s.HeldPicture = 29;  // a newspaper, let go
    g.MousePressed = false;
    s.SortClock = 1000;
    s.ErrorCount = 0;
    g.DXTimer1Timer(1);
  }
  state.SetLabel(state.range(0) ? "voice on" : "voice off");
}
BENCHMARK(BM_SortWrongDropTick)->Arg(0)->Arg(1);

// The sorting game's busiest frame beside the same frame with the voice on, in one run.
void BM_SortTickVoice(benchmark::State& state) {
  Harness h;
  EnterSortGame(h, state.range(0) != 0);
  Game& g = h.game;
  SortState& s = g.sorting;
  g.MouseX = 900;  // on SPÄŤ, which lights
  g.MouseY = 50;
  for (auto _ : state) {
    s.FallingItems.ItemX = {285, 400, 515, 630, 285, 400, 630};
    s.FallingItems.ItemY = {600, 500, 400, 300, 200, 100, 0};
    s.FallingItems.ItemPicture = {22, 24, 26, 28, 30, 32, 34};
    s.SortClock = 1000;
    s.ErrorCount = 2;
    g.DXTimer1Timer(1);
  }
  state.SetLabel(state.range(0) ? "voice on" : "voice off");
}
BENCHMARK(BM_SortTickVoice)->Arg(0)->Arg(1);

}  // namespace
}  // namespace voranka::testing

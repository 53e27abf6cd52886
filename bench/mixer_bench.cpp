// The desktops' mixer, per buffer the audio device asks for (1024 samples at 48 kHz, 21 ms, as on
// Linux): with nothing sounding, which is most of a game; a beep; a line of speech (16 kHz clips
// resampled); and a beep over a line.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/common/mixer.h"

namespace voranka {
namespace {

constexpr int Rate = 48000;
constexpr size_t Buffer = 1024;

// Three seconds of a voice-like sound at the clips' 16 kHz: longer than any run measures.
Clip SpeechLike() {
  Clip clip{16000, {}};
  for (int i = 0; i < 3 * 16000; ++i)
    clip.samples.push_back(static_cast<std::int16_t>(
        9000 * std::sin(i * 0.11) * std::sin(i * 0.0031) + 2000 * std::sin(i * 0.9)));
  return clip;
}

enum class Sounding { Nothing, Beep, Line, Both };

void BM_MixOneBuffer(benchmark::State& state) {
  const auto sounding = static_cast<Sounding>(state.range(0));
  static const Clip clip = SpeechLike();
  const Clip* line[] = {&clip};
  std::vector<std::int16_t> out(Buffer);
  Mixer mixer(Rate);
  // Each sound started again before it ends (a beep behind the last, a line over the last), so
  // that every buffer measured holds it.
  const bool beeps = sounding == Sounding::Beep || sounding == Sounding::Both;
  const bool says = sounding == Sounding::Line || sounding == Sounding::Both;
  size_t buffers = 0;
  for (auto _ : state) {
    if (beeps && buffers % 5 == 0) mixer.beep();
    if (says && buffers % 100 == 0) mixer.say(line);
    ++buffers;
    benchmark::DoNotOptimize(mixer.mix(out));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * Buffer));
}
BENCHMARK(BM_MixOneBuffer)
    ->ArgName("nothing0_beep1_line2_both3")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace voranka

// The voice's clips from hlas/ in the project folder (./run makes them): decoding every one, as
// the clip library does the first time each line is said, and the longest alone, the most a tick
// waits for a line; with the memory the decoded clips then take.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "shell/clips.h"
#include "shell/words.h"

namespace voranka {
namespace {

struct ClipFiles {
  std::vector<std::vector<std::uint8_t>> files;  // in the catalogue's order
  std::size_t bytes = 0;
  std::size_t longest = 0;  // the largest file's index
};

// Every clip the game can say, read from hlas/; empty when any is missing.
ClipFiles ReadClipFiles() {
  ClipFiles clips;
  for (const SpokenClip& line : SpokenClips()) {
    std::ifstream in(std::filesystem::path(VORANKA_SOURCE_DIR) / ClipFolderName /
                         (std::string(line.name) + ".ogg"),
                     std::ios::binary);
    if (!in) return {};
    clips.files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    clips.bytes += clips.files.back().size();
    if (clips.files.back().size() > clips.files[clips.longest].size())
      clips.longest = clips.files.size() - 1;
  }
  return clips;
}

void BM_DecodeEveryClip(benchmark::State& state) {
  const ClipFiles clips = ReadClipFiles();
  if (clips.files.empty()) {
    state.SkipWithError("no clips in hlas/: run ./run or build/voranka_voice hlas");
    return;
  }
  double seconds = 0;
  for (auto _ : state) {
    seconds = 0;
    for (const auto& file : clips.files) {
      std::string why;
      const std::optional<Clip> clip = DecodeClip(file, why);
      if (!clip) state.SkipWithError(why.c_str());
      seconds += clip ? static_cast<double>(clip->samples.size()) / clip->rate : 0;
    }
  }
  // What the library holds once every line has been said, against what the files take.
  ClipLibrary library(VORANKA_SOURCE_DIR);
  for (const SpokenClip& line : SpokenClips()) library.Find(line.name);
  state.counters["clips"] = static_cast<double>(clips.files.size());
  state.counters["speech_s"] = seconds;
  state.counters["file_KB"] = static_cast<double>(clips.bytes) / 1000.0;
  state.counters["decoded_KB"] = static_cast<double>(library.DecodedBytes()) / 1000.0;
}
BENCHMARK(BM_DecodeEveryClip)->Unit(benchmark::kMillisecond);

void BM_DecodeLongestClip(benchmark::State& state) {
  const ClipFiles clips = ReadClipFiles();
  if (clips.files.empty()) {
    state.SkipWithError("no clips in hlas/: run ./run or build/voranka_voice hlas");
    return;
  }
  for (auto _ : state) {
    std::string why;
    benchmark::DoNotOptimize(DecodeClip(clips.files[clips.longest], why));
  }
  state.counters["file_KB"] = static_cast<double>(clips.files[clips.longest].size()) / 1000.0;
}
BENCHMARK(BM_DecodeLongestClip)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace voranka

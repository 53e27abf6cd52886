// The whole game driven from bytes. The first byte's lowest bit picks the default or the
// accessible mode, its next one the voice; then every three bytes are one event: a move to (x, y), inside the window or
// not, a press or release of a button or a finger, a key, a tick, the focus lost or regained, or a
// first tick that fails. The run's invariants are checked after every tick; a broken one aborts.
#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/common/fonts.h"
#include "tests/player.h"

namespace {

voranka::testing::TempDir* folder = nullptr;

// Font files are read once for the whole run, not once per input.
std::vector<std::uint8_t> Fonts(std::string_view face, bool bold) {
  static std::map<std::pair<std::string, bool>, std::vector<std::uint8_t>> files;
  auto key = std::make_pair(std::string(face), bold);
  auto found = files.find(key);
  if (found == files.end()) found = files.emplace(key, voranka::FindFontFile(face, bold)).first;
  return found->second;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  folder = new voranka::testing::TempDir;  // kept for the whole run
  voranka::testing::WriteSmallFixturePictures(folder->path(), 8);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using voranka::testing::PlayerEvent;
  if (size == 0) return 0;
  voranka::testing::Player player(folder->path(), Fonts, data[0] & 1, data[0] & 2);
  for (std::size_t i = 1; i + 3 <= size && i < 3 * 4000; i += 3) {
    PlayerEvent event{static_cast<PlayerEvent::Kind>(data[i] % PlayerEvent::Kinds)};
    // A spread of positions around and beyond the 1022 x 760 window.
    event.x = data[i + 1] * 5 - 100;
    event.y = data[i + 2] * 4 - 100;
    const std::string broken = player.apply(event);
    if (!broken.empty()) {
      std::fprintf(stderr, "after %lld ticks: %s\n", static_cast<long long>(player.ticks),
                   broken.c_str());
      std::abort();
    }
  }
  return 0;
}

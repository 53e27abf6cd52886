#include "platform/common/paced.h"

#include <chrono>
#include <cstdlib>
#include <exception>

namespace voranka {

std::optional<std::string> PacedTick(FramePacer& pacer, Game& game, std::uint32_t now) {
  const int lagCount = pacer.beginTick(now);
  try {
    game.DXTimer1Timer(lagCount);
  } catch (const std::exception& failure) {
    return failure.what();
  }
  return std::nullopt;
}

std::uint64_t TimeOfDayMs() {
  // The real-window tests fix the seed, and with it the memory game's deal.
  if (const char* seed = std::getenv("VORANKA_SEED"); seed && *seed)
    return std::strtoull(seed, nullptr, 10);
  using namespace std::chrono;
  return static_cast<std::uint64_t>(
      duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

}  // namespace voranka

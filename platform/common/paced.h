// The tick as every platform runs it: started by the pacing rule, its failure caught and handed
// back as the text the platform's error box shows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "shell/game.h"
#include "shell/pacer.h"

namespace voranka {

// Starts a tick at `now` by the pacing rule and runs it. Returns the failure's text when the tick
// failed, for the platform to report; nothing when it went through.
std::optional<std::string> PacedTick(FramePacer& pacer, Game& game, std::uint32_t now);

// Milliseconds of the time of day, as every platform hands it to the game to seed from; for the
// real-window tests, the number in the environment's VORANKA_SEED instead.
std::uint64_t TimeOfDayMs();

}  // namespace voranka

// A game played from a stream of events, the way the desktop platform feeds it (the common Input,
// in the default or the accessible mode; focus; failed first ticks), with the run's invariants
// checked after every tick. The fuzzer that drives the game from bytes and the long soak both play
// through it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/common/input.h"
#include "shell/game.h"
#include "tests/harness.h"

namespace voranka::testing {

// Writes the 35 fixture pictures into root/obr at a fraction of their sizes (at least 1 x 1):
// a game on them plays the same, faster.
void WriteSmallFixturePictures(const std::filesystem::path& root, int divisor);

// Checks the state of a run after each tick; remembers what it needs across ticks.
class InvariantChecker {
 public:
  // `flips` made by the tick, `failed`: the tick ended with an error. Returns "" or what broke.
  std::string afterTick(const Game& game, int flips, bool failed);

 private:
  bool loaded_ = false;
  bool memorySeen_ = false;
  bool sortSeen_ = false;
  std::int32_t errors_ = 0;
};

struct PlayerEvent {
  enum Kind : std::uint8_t {
    Move,       // the pointer to (x, y) in window pixels, inside the window or not
    PressLeft,  // presses come only over the window
    PressOther,
    ReleaseLeft,  // releases come where the pointer is
    ReleaseOther,
    Tick,         // a tick is due; none runs without the focus
    Focus,        // the focus goes, or comes back
    FailingTick,  // before the pictures are in: a tick whose loading fails
    PressTouch,   // a finger touches where the pointer is
    ReleaseTouch,
    Key,  // a key (of the accessible mode, or the voice's repeat): x modulo KeyCount picks it
  };
  static constexpr int Kinds = 11;
  Kind kind;
  std::int32_t x = 0;
  std::int32_t y = 0;
};

class Player {
 public:
  // The game reads its pictures from root/obr; a failing tick takes them away for its duration.
  // With the voice, every line it is handed must be of the catalogue's recordings.
  Player(const std::filesystem::path& root, FontFinder fonts, bool accessible = false,
         bool voice = false);

  // Applies one event; returns "" or the invariant a tick broke.
  std::string apply(const PlayerEvent& event);
  // Checks the state as it stands, as after a completed tick of one flip.
  std::string check() { return checker_.afterTick(game, 1, false); }

  RecordingHost host;
  Game game;
  std::int64_t ticks = 0;
  std::int64_t screenTicks[4] = {0, 0, 0, 0};  // completed ticks that ended on each screen

 private:
  std::string tick();

  std::filesystem::path root_;
  Input input_;
  bool focused_ = true;
  std::int32_t x_ = 0, y_ = 0;  // the pointer, in window pixels
  InvariantChecker checker_;
  std::string unsaid_;  // what was wrong with a line the voice was handed
};

}  // namespace voranka::testing

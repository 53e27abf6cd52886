// Every pointer report on its way from a platform to the game's latch, whatever made it: a mouse,
// a finger or a pen. The platforms only say which device a report comes from; the rules are here,
// the same on every platform:
// - the mouse keeps the latch's own rule exactly: its capture (PointerFilter), and a press and
//   release that both fall between two ticks are lost;
// - a finger or a pen acts as the left button, with no hover of its own: the pointer goes to it
//   before its press;
// - their quick taps are never lost: a release that comes before any tick has seen its press waits
//   for the next tick (TapKeeper);
// - only the first finger counts: another finger that touches while it is down is ignored, with
//   all its moves and its release.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/common/pointer.h"
#include "platform/common/tap.h"
#include "platform/common/viewport.h"
#include "shell/game.h"

namespace voranka {

enum class Device : std::uint8_t { Mouse, Touch, Pen };

class Input {
 public:
  using Button = PointerFilter::Button;
  using Verdict = PointerFilter::Verdict;

  explicit Input(Game& game) : game_(game) {}
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // The pointer `id` of `device` (the platform's own number for a finger; anything for a mouse or
  // a pen) moved to `at`, in surface pixels; `inside`: over the window. Returns whether the game
  // was told.
  bool move(Device device, int id, Point at, bool inside);
  // A button, a finger or a pen went down at `at`, over the window. The verdict tells the platform
  // whether to take hold of the pointer.
  Verdict press(Device device, int id, Button button, Point at);
  // It came up at `at`; `inside`: over the window. The verdict tells the platform whether to let
  // go of the pointer.
  Verdict release(Device device, int id, Button button, Point at, bool inside);
  // The window lost the focus: every hold ends. True when the platform lets go of the pointer.
  bool lose();
  // A tick has run (or failed): a tap's release held back for it is reported now.
  void ticked();

  // While any button, finger or pen is down the platform holds the pointer.
  bool holding() const { return pointer_.holding(); }

 private:
  bool counts(Device device, int id) const {
    return device != Device::Touch || (finger_ && *finger_ == id);
  }

  Game& game_;
  PointerFilter pointer_;
  TapKeeper tap_;
  std::optional<int> finger_;  // the finger that counts, while it is down
};

}  // namespace voranka

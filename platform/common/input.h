// Every report of a pointer or a key on its way from a platform to the game's latch, whatever made
// it: a mouse, a finger, a pen or the keyboard. The platforms only say which device a report comes
// from; the rules are here, the same on every platform, and the game judges every press, drop and
// error as it does for a mouse.
//
// The default mode:
// - the mouse keeps the latch's own rule exactly: its capture (PointerFilter), and a press and
//   release that both fall between two ticks are lost; keys do nothing;
// - a finger or a pen acts as the left button, with no hover of its own: the pointer goes to it
//   before its press;
// - their quick taps are never lost: a release that comes before any tick has seen its press waits
//   for the next tick (TapKeeper);
// - only the first finger counts: another finger that touches while it is down is ignored, with
//   all its moves and its release.
//
// The accessible mode adds, on top of the same capture and first-finger rules:
// - act on release: a press on a button or a card is told to the game only when it is released
//   over the same target, as a press and a release after the next tick; sliding off cancels;
// - one pointer, no dragging: a click or a tap on a falling item takes it, and it follows the
//   pointer with no button held; the next click or tap drops it where the pointer is. A press on
//   an item that is dragged away is a drag as before, dropped where it is released;
// - the keyboard: Next and Previous move a focus among the screen's targets (TargetList) in
//   reading order, and the pointer goes to the focused one; Activate presses and releases it there
//   (the release after a tick has seen the press); an item activated is taken, the focus goes
//   among the four containers, and Activate on one drops it there; Drop1..Drop4 drop a carried or
//   focused item straight into container 1..4; Pause stops the game and starts it again;
// - a ring around the focused target, painted over each frame, and the game's own texts as
//   announcements for a screen reader;
// - with the voice, each target's name said as the focus reaches it.
//
// In either mode with the voice on, Repeat says the last line again.
//
// Either mode may have the voice (Speech): Input switches it on for the game, and in the
// accessible mode hands a tick's line on only once the focus has followed the tick, so that the
// name of a target the focus moved to joins it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/common/keys.h"
#include "platform/common/options.h"
#include "platform/common/pointer.h"
#include "platform/common/tap.h"
#include "platform/common/targets.h"
#include "platform/common/viewport.h"
#include "shell/game.h"

namespace voranka {

enum class Device : std::uint8_t { Mouse, Touch, Pen };

struct InputMode {
  bool accessible = false;
  // Paint the ring around the focused target into the frame (a page that shows its own focus
  // outline over the frame does not need it).
  bool ring = true;
  // The game says what it shows (Host::say); the ticks come this many milliseconds apart.
  bool voice = false;
  std::uint32_t interval = FramePacer::Interval;
};

// The mode a platform's options ask for; `ring` as above.
InputMode ModeOf(const Options& options, bool ring);

class Input {
 public:
  using Button = PointerFilter::Button;
  using Verdict = PointerFilter::Verdict;

  explicit Input(Game& game, InputMode mode = {});
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  bool accessible() const { return mode_.accessible; }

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
  // A tick has run (or failed): a release held back for it is reported now, and in the accessible
  // mode the targets, the focus and the announcements follow what the tick did.
  void ticked();

  // While any button, finger or pen is down the platform holds the pointer.
  bool holding() const { return pointer_.holding(); }

  // A key's meaning: the accessible mode's keys, and in either mode the voice's repeat (the last
  // line said again). False when the key did nothing: every key in the default mode with the voice
  // off.
  bool key(Key key);
  // The focus goes to the target with this id (a page's element took the focus), or that target
  // is acted on (a screen reader clicked it). False when there is no such target.
  bool focus(const std::string& id);
  bool activate(const std::string& id);
  // Whether the game is paused by the Pause key: the platform runs no tick meanwhile.
  bool paused() const { return paused_; }
  // Whether the accessible mode keeps the latch pressed: a press it told the game of and has not
  // released yet, or an item carried with no button held.
  bool latched() const { return pending_.has_value() || carried_; }

  const TargetList& targets() const { return targets_; }
  // The focused target's id, or "" when none is focused.
  const std::string& focused() const { return focus_; }
  // What the game has said since the last call, as text: the memory game's container lines, a
  // wrong drop and where the item belonged, the error count, won and lost.
  std::vector<std::string> takeAnnouncements();

 private:
  bool counts(Device device, int id) const {
    return device != Device::Touch || (finger_ && *finger_ == id);
  }
  // The accessible mode's paths.
  Verdict pressAccessibly(Device device, Button button, Point at);
  Verdict releaseAccessibly(Button button, Point at, bool inside);
  void reportPress(Point at, bool keepIfTaken, int dropInto);
  void settle();
  void dropInto(int number);
  void drop();
  void setFocus(const Target* target);
  void aim();
  void followTargets();
  // Says the focused target's name, and hands the line on at once (between ticks).
  void sayFocus(bool now);
  // Hands a flushed line's status text to the announcements.
  void publish(std::string text);
  void paintRing(Surface& surface);
  const Target* focusedTarget() const { return targets_.find(focus_); }

  Game& game_;
  InputMode mode_;
  PointerFilter pointer_;
  TapKeeper tap_;
  std::optional<int> finger_;  // the finger that counts, while it is down

  // The accessible mode.
  TargetList targets_;
  std::string focus_;
  bool aiming_ = false;  // the keyboard leads the pointer, to the focused target
  bool paused_ = false;
  bool carried_ = false;  // an item is carried with no button held: the press stays latched
  bool judging_ = false;  // an item was let go; the next tick judges where
  // A press the mode has told the game of and not yet released.
  struct Pending {
    bool seen = false;    // a tick has run since
    bool byHand = false;  // a button, finger or pen still holds it: its release decides
    bool keepIfTaken = false;
    int dropInto = 0;  // a container to drop the item into once it is taken
  };
  std::optional<Pending> pending_;
  std::string pressedOn_;       // the target a press went down on, to act on at its release
  bool pressedToDrop_ = false;  // a press while an item is carried: its release drops it
  Point pressedAt_;
  std::uint8_t screen_ = 0xff;
  std::vector<std::string> announcements_;
};

}  // namespace voranka

// One run of the game as every platform drives it. The session holds what happens between the
// platform and the game, decided once for all three:
// - the game's input layer (Input), to which every pointer report and key goes, the keys through
//   the one key map (keys.h);
// - the pacer, and the activity rule: ticks run only while the window is active (it has the focus,
//   the page is visible) and the game is not paused; a window that stops being active lets go of
//   every hold;
// - the tick, and its failure: the holds end, the platform's error box shows the failure, and
//   while it is open no tick runs and no report reaches the game; once it is closed, the next tick
//   retries;
// - the game's sounds, which the platform plays: the beep, and with the voice on (--hlas, ?hlas)
//   the lines the game says, as their words and their clips. The session keeps the clips' library
//   (shell/clips.h) in the folder hlas beside the game's pictures (the same root, so that a
//   program that finds obr beside itself finds hlas there too), tells the game's speech the
//   clips' real lengths and the ticks' interval, and hands each line's trouble (a clip missing or
//   broken, the folder missing) to the platform's log once: such a line is silent, the game goes
//   on;
// - the voice's repeat key (Z), which says the last line again while the voice is on, in either
//   mode (Input::key).
// A backend derives from it, drives it with its platform's events (as neutral keys and Input's
// devices) and its clock, and implements only what its platform alone can do: presenting a frame,
// playing a sound and a line, holding the pointer and showing the error box. The desktops play
// both sounds through the common Mixer (mixer.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/common/input.h"
#include "platform/common/keys.h"
#include "platform/common/options.h"
#include "shell/clips.h"
#include "shell/game.h"
#include "shell/host.h"
#include "shell/pacer.h"

namespace voranka {

class Session : public Host {
 public:
  // `options`: the accessible mode and the pace. `ring`: paint the focus ring into the frame (a
  // page that outlines its own focused element does without).
  explicit Session(const Options& options = {}, bool ring = true);
  ~Session() override;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The game that runs, made with this session as its host; before any report or tick. It is
  // detached before it goes.
  void attach(Game& game);
  void detach();
  // Other options, before the first tick (a page reads them once its game is made).
  void configure(const Options& options);
  // The ticks `interval` milliseconds apart from `now` on, active or not as they were.
  void setPace(std::uint32_t interval, std::uint32_t now);

  // --- The platform's events, in surface pixels and neutral keys
  // The window became active at `now`, or stopped being.
  void setActive(bool active, std::uint32_t now);
  // Pointer reports, as Input takes them; the session holds the pointer or lets go as Input says.
  // Nothing reaches the game while the error box is open.
  bool pointerMove(Device device, int id, Point at, bool inside);
  void pointerDown(Device device, int id, Input::Button button, Point at);
  void pointerUp(Device device, int id, Input::Button button, Point at, bool inside);
  // The platform lost its hold of the pointer (another window took it): every hold ends.
  void pointerLost();
  // A key went down at `now`; `repeated` when the platform repeats one held down. Whether it did
  // something.
  bool keyDown(NeutralKey key, bool repeated, std::uint32_t now);
  // A page's element of target `id` took the focus, or was pressed (Enter, Space, a screen
  // reader's activation).
  bool focusTarget(const std::string& id);
  bool pressTarget(const std::string& id);

  // --- The clock
  enum class Tick : std::uint8_t { NotDue, Ran, Failed };
  // Runs the tick when it is due at `now` (milliseconds of the platform's clock). A tick that
  // fails is shown in the error box (showError) before this returns.
  Tick tickIfDue(std::uint32_t now);
  // Milliseconds from `now` until the next tick is due; nothing while none is coming (not active,
  // paused, the error box open), when the platform sleeps until its next event.
  std::optional<std::uint32_t> untilTick(std::uint32_t now) const;

  // --- The error box
  bool boxOpen() const { return boxOpen_; }
  // The error box was closed: reports reach the game again, and the next tick retries.
  void boxClosed();

  // While any button, finger or pen is down, the platform holds the pointer.
  bool holding() const { return input_ && input_->holding(); }
  // The input layer (the accessible mode's targets, its focus and what the game said).
  Input& input() { return *input_; }

  // --- What the game asks of its host
  void beep() final;
  // A line the game says (only while the voice is on): its clips are looked up and handed to
  // speak(), the library's messages to log().
  void say(const Utterance& line) final;
  std::uint64_t timeOfDayMs() final;

  // Whether the voice is on.
  bool voice() const { return options_.voice; }
  // Turns the voice on or off while the game runs (the web page's Hlas): the game says its lines,
  // or stops saying them, from the next one on.
  void setVoice(bool on);
  // The voice's clips, with the voice on and a game attached; null otherwise.
  ClipLibrary* clips() { return clips_.get(); }

 protected:
  // What only the platform can do.
  enum class Sound : std::uint8_t { Beep };
  // Plays a sound without waiting for it.
  virtual void play(Sound sound) = 0;
  // Says `line` without waiting for it, cutting off the line being said (not the beep). `clips`
  // are the line's recordings found in the library, in the order they are said, each decoded
  // (16-bit mono samples at its own rate); a clip missing or broken is left out, and with none
  // the line is silent but still cuts off the one before. `line.text` is its words, for a
  // device's own voice; `line.clips` the recordings' names. The clips stay valid as long as the
  // session. Only called while the voice is on; a platform without a voice says nothing.
  virtual void speak(const Utterance& line, std::span<const Clip* const> clips) {
    (void)line;
    (void)clips;
  }
  // One line for the log of what went wrong without stopping the game (why a line is silent),
  // each said once: standard error by default.
  virtual void log(const std::string& message);
  // Holds the pointer, so that every release reaches the window wherever it happens, or lets go.
  virtual void hold(bool on) = 0;
  // Shows a failed tick's text in the error box (as ErrorBoxText writes it) and calls boxClosed()
  // once the box is closed; a box that blocks until then calls it before returning.
  virtual void showError(const std::string& failure) = 0;
  // Ticks start to come, or stop: a platform may ready its clock for them. Nothing by default.
  virtual void ticking(bool /*on*/) {}

 private:
  void updateActivity(std::uint32_t now);

  void attachVoice();

  Options options_;
  bool ring_;
  std::unique_ptr<ClipLibrary> clips_;
  std::filesystem::path clipsRoot_;  // the folder the library reads hlas below
  std::vector<const Clip*> found_;  // the clips of the line being handed on
  Game* game_ = nullptr;
  std::optional<Input> input_;
  FramePacer pacer_;
  bool active_ = false;
  bool boxOpen_ = false;
};

}  // namespace voranka

// What the game says, and when: the screens hand it a line at the moment they draw or change what
// it says, and it goes on to the platform's voice (Host::say) and, in the accessible mode, to the
// status region a screen reader reads. Nothing is said while both are off, which is the default:
// the game then costs nothing more and its frames are the same, as the voice never touches them.
//
// The rules of the voice:
// - what the screens say during one tick is one line, in the order they said it; it goes to the
//   voice at the tick's end, and cuts off the line that was still being said: nothing queues up
//   behind a child's fast play;
// - a result (won or lost) is never cut off by a name (a button lighting under the pointer, the
//   focus reaching a target): such a name is dropped while the result is said;
// - a line is not started again over itself: while a line is said, a line whose recordings are
//   already in it is dropped (the button the focus led the pointer to, lighting a tick later);
// - repeat() says the last message again, whatever is being said.
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "shell/host.h"
#include "shell/pacer.h"
#include "shell/words.h"

namespace voranka {

// How much a line weighs against the one being said.
enum class Weight : std::uint8_t {
  Name,     // the name of what lights or has the focus
  Message,  // what happened in the game
  Result,   // won or lost
};

struct Line {
  Utterance spoken;
  std::string status;  // what the status region shows for it; "" for nothing
  Weight weight = Weight::Message;
};

// A word's recording as a line of its own; `status`: the status region shows its name.
Line Said(Word key, Weight weight = Weight::Message, bool status = false);

// How long a clip plays, in milliseconds.
using ClipLengths = std::function<std::uint32_t(std::string_view clip)>;
// Until the recordings' own lengths are known: a slow voice's time for a line's words.
std::uint32_t EstimatedLength(const Utterance& line);

class Speech {
 public:
  explicit Speech(Host& host) : host_(host) {}

  // The voice: lines go to Host::say. Off by default.
  void setVoice(bool on) { voice_ = on; }
  bool voice() const { return voice_; }
  // The status region: each flush() returns the lines' status texts. Off by default.
  void setStatus(bool on) { status_ = on; }
  // By default the tick's end flushes its line; a platform layer that adds to it after the tick
  // (the accessible mode's focus) defers that and calls flush() itself.
  void setDeferred(bool on) { deferred_ = on; }
  // The milliseconds between two ticks, and the clips' lengths, for how long a line lasts.
  void setTickInterval(std::uint32_t ms) { interval_ = ms ? ms : FramePacer::Interval; }
  void setClipLengths(ClipLengths lengths) { lengths_ = std::move(lengths); }

  // Whether anything is said: the voice or the status region is on.
  bool active() const { return voice_ || status_; }
  // A line said now; it joins the others of this tick (or, between ticks, of this moment).
  void say(Line line);
  // A button lights in this tick's frame: its name is said when it did not light in the last one.
  void lit(Word key);

  // The game's tick begins, and ends: its lights are remembered, and its line is flushed unless
  // deferred.
  void beginTick() { ++tick_; }
  void endTick();
  // Hands what was said since the last flush to the voice, by the rules above; returns the status
  // region's text for it ("" for none).
  std::string flush();
  // Says the last message again (or, before any, the last name).
  void repeat();

  // The ticks begun so far; a line is said from the tick its flush falls in.
  std::uint64_t tick() const { return tick_; }

 private:
  void start(const Utterance& line, Weight weight);
  std::uint64_t lengthInTicks(const Utterance& line) const;

  Host& host_;
  bool voice_ = false;
  bool status_ = false;
  bool deferred_ = false;
  std::uint32_t interval_ = FramePacer::Interval;
  ClipLengths lengths_;

  // What was said since the last flush; as heavy as the heaviest line in it.
  Line pending_{{}, {}, Weight::Name};
  bool hasPending_ = false;
  std::uint64_t tick_ = 0;
  // The line being said, until the tick it ends on.
  Utterance current_;
  Weight currentWeight_ = Weight::Name;
  std::uint64_t until_ = 0;
  Utterance lastMessage_, lastName_;
  Weight lastWeight_ = Weight::Message;  // the last message's, which a repeat keeps
  std::bitset<WordCount> litBefore_, litNow_;
};

}  // namespace voranka

// What the core needs from the platform it runs on.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace voranka {

class Surface;

// One line the game says: its words as a sentence (for a device's own speech synthesiser, and for
// logs) and the recordings that speak it, played back to back. The clips' names are the
// catalogue's (shell/words.h) and live as long as the program.
struct Utterance {
  std::string text;
  std::vector<std::string_view> clips;

  bool empty() const { return clips.empty(); }
  friend bool operator==(const Utterance&, const Utterance&) = default;
};

// A failure inside a tick. It ends the tick where it stands; the platform reports its text.
class GameError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How a platform's error box shows a failure's text: as a sentence, with a full stop at the end.
inline std::string ErrorBoxText(std::string failure) {
  if (!failure.empty() && failure.back() != '.') failure += '.';
  return failure;
}

class Host {
 public:
  virtual ~Host() = default;
  // Shows the whole surface in the window (the flip).
  virtual void present(const Surface& surface) = 0;
  // Sounds the short alert tone without waiting for it.
  virtual void beep() = 0;
  // Says a line, cutting off whatever it was saying, without waiting for it. Only called while
  // the voice is on; a platform without a voice says nothing.
  virtual void say(const Utterance& line) { (void)line; }
  // Milliseconds of the time of day, to seed the random source from.
  virtual std::uint64_t timeOfDayMs() = 0;
};

}  // namespace voranka

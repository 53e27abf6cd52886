// Which mouse reports reach the game. A left press captures the pointer until its release: moves
// and the release are reported outside the window too. Other buttons do not capture, so their
// release outside the window is not reported, and with the left button up no move outside the
// window is reported.
//
// The platform itself holds the pointer while any button is down, so that it sees every release
// wherever it happens and never mistakes the next press for one it has already seen; the filter
// tells it when to take hold (the first button went down) and when to let go (the last one came
// up, or the focus went), and decides what the game is told.
#pragma once

namespace voranka {

class PointerFilter {
 public:
  enum class Button { Left, Other };

  // What becomes of one press or release.
  struct Verdict {
    bool report = false;  // the game is told of it
    bool hold = false;    // the platform takes hold of the pointer now
    bool letGo = false;   // the platform lets go of it now
    explicit operator bool() const { return report; }
  };

  // True while the left button holds the game's capture.
  bool capturing() const { return left_; }
  // True while any button is down: the platform keeps the pointer to itself until all are up.
  bool holding() const { return left_ || others_ > 0; }

  // Whether a move reaches the game. Presses only arrive over the window.
  bool move(bool inside) const { return left_ || inside; }
  Verdict press(Button button) {
    const bool held = holding();
    if (button == Button::Left) {
      left_ = true;
    } else {
      ++others_;
    }
    return {true, !held, false};
  }
  Verdict release(Button button, bool inside) {
    const bool held = holding();
    const bool reported = left_ || inside;
    if (button == Button::Left) {
      left_ = false;
    } else if (others_ > 0) {
      --others_;
    }
    return {reported, false, held && !holding()};
  }
  // The window lost the focus: the capture and every hold end with it. True when the platform
  // held the pointer and lets go of it now.
  bool lose() {
    const bool held = holding();
    left_ = false;
    others_ = 0;
    return held;
  }

 private:
  bool left_ = false;
  int others_ = 0;  // other buttons down
};

}  // namespace voranka

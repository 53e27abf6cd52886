// Which mouse reports reach the game. A left press captures the pointer until its release: moves
// and the release are reported outside the window too. Other buttons do not capture, so their
// release outside the window is not reported, and with the left button up no move outside the
// window is reported.
//
// The platform itself holds the pointer while any button is down (holding()), so that it sees
// every release wherever it happens and never mistakes the next press for one it has already
// seen; this filter then decides what the game is told.
#pragma once

namespace voranka {

class PointerFilter {
 public:
  enum class Button { Left, Other };

  // True while the left button holds the game's capture.
  bool capturing() const { return left_; }
  // True while any button is down: the platform keeps the pointer to itself until all are up.
  bool holding() const { return left_ || others_ > 0; }

  // Each returns whether the report reaches the game. Presses only arrive over the window.
  bool move(bool inside) const { return left_ || inside; }
  bool press(Button button) {
    if (button == Button::Left) {
      left_ = true;
    } else {
      ++others_;
    }
    return true;
  }
  bool release(Button button, bool inside) {
    const bool reported = left_ || inside;
    if (button == Button::Left) {
      left_ = false;
    } else if (others_ > 0) {
      --others_;
    }
    return reported;
  }
  // The window lost the focus: the capture and every hold end with it.
  void lose() {
    left_ = false;
    others_ = 0;
  }

 private:
  bool left_ = false;
  int others_ = 0;  // other buttons down
};

}  // namespace voranka

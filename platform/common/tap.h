// A child's quick tap with a finger or a pen is never lost. The latch forgets a press whose
// release comes before any tick has seen it; for a tap that release is held back and reported
// only after the next tick, so that tick sees the press. Mouse clicks keep the latch's own rule
// and do not come through here.
#pragma once

namespace voranka {

class TapKeeper {
 public:
  // A finger or a pen went down (and is reported at once).
  void press() {
    seen_ = false;
    held_ = false;
  }

  // It was lifted. True when the release is reported now; false when it waits for the
  // next tick.
  bool release() {
    held_ = !seen_;
    seen_ = true;
    return !held_;
  }

  // A tick has run. True when a release held back for it is to be reported now.
  bool ticked() {
    seen_ = true;
    const bool report = held_;
    held_ = false;
    return report;
  }

  // Whether a release is waiting for the next tick.
  bool holding() const { return held_; }

 private:
  bool seen_ = true;  // no tap is waiting to be seen
  bool held_ = false;
};

}  // namespace voranka

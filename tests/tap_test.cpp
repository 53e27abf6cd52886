// Quick touch taps: a release that comes before any tick saw its press waits for the next tick.
#include "platform/common/tap.h"

#include <gtest/gtest.h>

#include <string>

namespace voranka {
namespace {

// Plays a script of touch reports and ticks against a latch: 'd' a touch goes down, 'u' it is
// lifted, 'T' a tick. Returns, for each tick, whether it saw the press ('P') or not ('-'),
// followed by the latch after the script ('P' or '-').
std::string Play(const std::string& script) {
  TapKeeper tap;
  bool pressed = false;
  std::string seen;
  for (char c : script) {
    if (c == 'd') {
      tap.press();
      pressed = true;
    } else if (c == 'u') {
      if (tap.release()) pressed = false;
    } else if (c == 'T') {
      seen += pressed ? 'P' : '-';
      if (tap.ticked()) pressed = false;
    }
  }
  return seen + (pressed ? 'P' : '-');
}

TEST(TapKeeper, QuickTapsAreSeenByTheNextTick) {
  const struct {
    const char* script;
    const char* expected;
  } cases[] = {
      {"duT", "P-"},      // a tap between two ticks: that tick sees it, then it is lifted
      {"duTT", "P--"},    // the held-back release comes once only
      {"TduTT", "-P--"},  //
      {"dTuT", "P--"},    // a press a tick has seen is released at once
      {"dTTuT", "PP--"},  // a long press
      {"duduT", "P-"},    // two taps before one tick: one press seen, one release after it
      {"duTduT", "PP-"},  // two taps, each between its own ticks
      {"dTduT", "PP-"},   // a second touch after a seen one
      {"du", "P"},        // no tick yet: the release still waits
      {"T", "--"},
  };
  for (const auto& c : cases) EXPECT_EQ(Play(c.script), c.expected) << c.script;
}

TEST(TapKeeper, HoldingTellsWhetherAReleaseWaits) {
  TapKeeper tap;
  EXPECT_FALSE(tap.holding());
  tap.press();
  EXPECT_FALSE(tap.release());
  EXPECT_TRUE(tap.holding());
  EXPECT_TRUE(tap.ticked());
  EXPECT_FALSE(tap.holding());
  EXPECT_FALSE(tap.ticked());
}

}  // namespace
}  // namespace voranka

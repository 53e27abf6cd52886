// Pointer reports as the desktops make them, through the common Input into the game: a finger's
// quick tap comes as one burst of move, press and release before any tick (Windows holds the
// press back until the finger lifts), a mouse click in one burst is lost as it always was.
#include "platform/common/input.h"

#include <gtest/gtest.h>

#include "platform/common/windows_rules.h"
#include "tests/harness.h"

namespace voranka::testing {
namespace {

using Button = Input::Button;

// The menu's memory button, and a point on it.
constexpr Point Pexeso{500, 300};

// A move, a press and a release of the left button at `at`, all between two ticks.
void Burst(Input& input, Device device, Point at) {
  input.move(device, 0, at, true);
  input.press(device, 0, Button::Left, at);
  input.release(device, 0, Button::Left, at, true);
}

// The next tick, as a platform runs it.
void Tick(Harness& h, Input& input) {
  h.tick();
  input.ticked();
}

TEST(DesktopInput, AFingersOrAPensTapInOneBurstIsSeenAMouseClickIsLost) {
  const struct {
    Device device;
    std::uint8_t screen;
  } cases[] = {
      {Device::Touch, ScreenMemory},
      {Device::Pen, ScreenMemory},
      {Device::Mouse, ScreenMenu},
  };
  for (const auto& c : cases) {
    Harness h;
    Input input(h.game);
    Tick(h, input);
    input.move(Device::Mouse, 0, {10, 10}, true);  // the mouse rests elsewhere
    Burst(input, c.device, Pexeso);
    EXPECT_EQ(h.game.MousePressed, c.device != Device::Mouse);
    Tick(h, input);
    EXPECT_EQ(h.game.ScreenState, c.screen) << static_cast<int>(c.device);
    EXPECT_FALSE(h.game.MousePressed);
  }
}

// Windows makes mouse messages of the first finger only; a right button marked as a finger's
// comes from another contact's gesture and never ends the first finger's drag.
TEST(DesktopInput, AnotherContactsRightButtonLeavesTheFingersDragAlone) {
  Harness h;
  Input input(h.game);
  h.enterSortIntro();  // which never clears the latch
  ASSERT_EQ(h.game.ScreenState, ScreenSortIntro);
  const PointerSource first = SourceOfMouseMessage(0xFF515780, false);
  const PointerSource other = SourceOfMouseMessage(0xFF515780, true);
  input.press(first.device, first.id, Button::Left, {100, 100});
  Tick(h, input);
  input.move(first.device, first.id, {150, 120}, true);
  EXPECT_FALSE(input.press(other.device, other.id, Button::Other, {400, 400}).hold);
  input.release(other.device, other.id, Button::Other, {400, 400}, true);
  EXPECT_TRUE(h.game.MousePressed);
  EXPECT_EQ(h.game.MouseX, 150);
  EXPECT_EQ(h.game.MouseY, 120);
  EXPECT_TRUE(input.release(first.device, first.id, Button::Left, {150, 120}, true).letGo);
  EXPECT_FALSE(h.game.MousePressed);
  // A finger's moves after it lifted are no hover.
  input.move(first.device, first.id, {300, 300}, true);
  EXPECT_EQ(h.game.MouseX, 150);
}

}  // namespace
}  // namespace voranka::testing

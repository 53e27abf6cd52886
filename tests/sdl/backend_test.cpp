// The Linux desktop with a touch screen: SDL makes mouse reports of a touch screen's first finger,
// marked SDL_TOUCH_MOUSEID, and none of any other finger. The backend hands those reports to
// Input as a finger's: a quick tap is kept for the next tick, a held finger drags, and another
// finger changes nothing; the mouse keeps its own rule. Driven through the backend's own event
// handling under SDL's dummy drivers, as its loop would drive it.
#include "platform/sdl/backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/common/fonts.h"
#include "sorting/sorting.h"
#include "tests/harness.h"

namespace voranka::testing {
namespace {

constexpr Uint32 Mouse = 0;
constexpr Uint32 Finger = SDL_TOUCH_MOUSEID;

class Desktop : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }

  Desktop() {
    WriteFixturePictures(dir.path());
    backend.emplace();
    game.emplace(*backend, FindFontFile, dir.path());
    backend->attach(*game);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    backend->handle(focus);
    now = backend->clock();
  }
  ~Desktop() override {
    game.reset();
    backend.reset();
  }

  // The next tick, at its due time.
  void tick() {
    now += FramePacer::Interval;
    backend->tickIfDue(now);
  }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) tick();
  }

  // Client positions; the window shows the frame 1:1.
  void move(Uint32 which, int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = which;
    event.motion.x = x;
    event.motion.y = y;
    backend->handle(event);
  }
  void button(Uint32 which, bool down, int x, int y) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.which = which;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    backend->handle(event);
  }
  // What SDL reports of a touch as it moves: a move, then the press and the release.
  void tap(Uint32 which, int x, int y) {
    move(which, x, y);
    button(which, true, x, y);
    button(which, false, x, y);
  }
  // A finger's own report, at a position given as a fraction of the window.
  void finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    event.tfinger.pressure = 1;
    backend->handle(event);
  }

  TempDir dir;
  std::optional<sdl::Backend> backend;
  std::optional<Game> game;
  std::uint32_t now = 0;
};

TEST_F(Desktop, AFingersQuickTapIsKeptAMouseClickBetweenTwoTicksIsLost) {
  ASSERT_EQ(backend->view().w, SurfaceWidth);
  tick();
  ASSERT_EQ(game->ScreenState, ScreenMenu);
  tap(Mouse, 500, 300);  // the memory button
  tick();
  EXPECT_EQ(game->ScreenState, ScreenMenu);
  tap(Finger, 500, 550);  // the sorting button
  EXPECT_TRUE(game->MousePressed);
  tick();
  EXPECT_EQ(game->ScreenState, ScreenSortIntro);
  EXPECT_FALSE(game->MousePressed);  // released after the tick that saw it
  tap(Finger, 500, 720);             // the start button
  tick();
  EXPECT_EQ(game->ScreenState, ScreenSortGame);
}

TEST_F(Desktop, AnotherFingerChangesNothing) {
  tick();
  tap(Finger, 500, 550);
  tick();
  ASSERT_EQ(game->ScreenState, ScreenSortIntro);  // which never clears the latch
  move(Finger, 100, 100);
  button(Finger, true, 100, 100);
  tick();
  ASSERT_TRUE(game->MousePressed);
  // A second finger touches the start button, moves and lifts: SDL reports it as a finger only.
  finger(SDL_FINGERDOWN, 2, 500.0f / 1022, 720.0f / 760);
  finger(SDL_FINGERMOTION, 2, 510.0f / 1022, 725.0f / 760);
  finger(SDL_FINGERUP, 2, 510.0f / 1022, 725.0f / 760);
  tick();
  EXPECT_TRUE(game->MousePressed);
  EXPECT_EQ(game->MouseX, 100);
  EXPECT_EQ(game->MouseY, 100);
  EXPECT_EQ(game->ScreenState, ScreenSortIntro);
  button(Finger, false, 100, 100);
  EXPECT_FALSE(game->MousePressed);  // a press a tick has seen is released at once
}

TEST_F(Desktop, AHeldFingerDragsAnItemIntoItsContainer) {
  tick();
  tap(Finger, 500, 550);
  tick();
  tap(Finger, 500, 720);
  tick();
  ASSERT_EQ(game->ScreenState, ScreenSortGame);
  const auto& items = game->sorting.FallingItems;
  for (int i = 0; i < 400 && items.empty(); ++i) tick();
  ASSERT_FALSE(items.empty());
  ticks(20);  // well into the window
  const int picture = items.ItemPicture[0];
  const int x = items.ItemX[0] + ItemSize / 2, y = items.ItemY[0] + ItemSize / 2;
  move(Finger, x, y);
  button(Finger, true, x, y);
  tick();
  ASSERT_EQ(game->sorting.HeldPicture, picture);
  const SortContainer* container = ContainerOf(picture);
  ASSERT_NE(container, nullptr);
  const int toX = (container->drop.left + container->drop.right) / 2;
  const int toY = (container->drop.top + container->drop.bottom) / 2;
  for (int step = 1; step <= 10; ++step) {
    move(Finger, x + (toX - x) * step / 10, y + (toY - y) * step / 10);
    tick();
    EXPECT_EQ(game->sorting.HeldPicture, picture) << step;
  }
  button(Finger, false, toX, toY);
  tick();
  EXPECT_EQ(game->sorting.HeldPicture, -1);
  EXPECT_EQ(game->sorting.ErrorCount, 0);
  EXPECT_TRUE(items.empty());
}

// A display added, removed or changed: the window goes where the start-up rule puts it, here on
// the dummy driver's display of 1024 x 768.
TEST_F(Desktop, ADisplayEventPlacesTheWindowAgain) {
  SDL_SetWindowPosition(backend->window(), 600, 400);
  SDL_Event event{};
  event.type = SDL_DISPLAYEVENT;
  event.display.event = SDL_DISPLAYEVENT_CONNECTED;
  backend->handle(event);
  int x = 0, y = 0;
  SDL_GetWindowPosition(backend->window(), &x, &y);
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 8);
}

}  // namespace
}  // namespace voranka::testing

// The Linux desktop under a real X server (with_x.sh starts one). SDL wakes its own wait for
// events by sending an event, from a second connection, to the newest window; when the player
// has just closed the error box with a key, the server may take the box's destruction first and
// refuse the event. The program goes on; every other error of X ends it as before.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sdl/backend.h"
// Last: Xlib's macros (None, Bool, Status) would clash with the names above.
#include <X11/Xlib.h>

namespace voranka::testing {
namespace {

class X11Desktop : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  X11Desktop() : other(XOpenDisplay(nullptr)) {}
  ~X11Desktop() override {
    if (other) XCloseDisplay(other);
  }

  // A window that was there a moment ago.
  Window closedWindow() {
    const Window window = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(other, window);
    XSync(other, False);
    return window;
  }

  sdl::Backend backend;
  Display* other;
};

TEST_F(X11Desktop, AWakeupThatReachesAClosedWindowIsHarmless) {
  ASSERT_NE(other, nullptr);
  for (int i = 0; i < 3; ++i) {
    XEvent wakeup{};
    wakeup.xclient.type = ClientMessage;
    wakeup.xclient.window = closedWindow();
    wakeup.xclient.format = 8;
    XSendEvent(other, wakeup.xclient.window, False, NoEventMask, &wakeup);
    XSync(other, False);  // the refusal comes back and is handled here
  }
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
  }
  SUCCEED() << "still running";
}

TEST_F(X11Desktop, AnyOtherErrorStillEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ASSERT_NE(other, nullptr);
  EXPECT_EXIT(
      {
        XWindowAttributes attributes;
        XGetWindowAttributes(other, closedWindow(), &attributes);
      },
      ::testing::ExitedWithCode(1), "BadWindow");
}

}  // namespace
}  // namespace voranka::testing

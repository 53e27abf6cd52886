// The browser build's entry points: what the game's worker (site/worker.js) calls in the module.
// One Backend lives for the page's whole life.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>

#include "platform/web/backend.h"
#include "shell/catalogue.h"

namespace {

voranka::web::Backend& The() {
  static voranka::web::Backend backend;
  return backend;
}

// Pointer devices as the page reports them.
voranka::Device DeviceOf(int kind) {
  return kind == 1   ? voranka::Device::Touch
         : kind == 2 ? voranka::Device::Pen
                     : voranka::Device::Mouse;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int voranka_picture_count() {
  return voranka::PictureCount;
}

// The file name of picture k, as the core's loader opens it.
EMSCRIPTEN_KEEPALIVE const char* voranka_picture_name(int k) {
  The().name = voranka::PictureFileName(k);
  return The().name.c_str();
}

// Fits the frame into a stage of the given size (device pixels); the page reads where it went.
EMSCRIPTEN_KEEPALIVE void voranka_fit(int width, int height) {
  The().view = voranka::ZoomedFrameView(width, height);
}
EMSCRIPTEN_KEEPALIVE int voranka_view(int part) {
  const voranka::Rect& v = The().view;
  return part == 0 ? v.x : part == 1 ? v.y : part == 2 ? v.w : v.h;
}

// The page's address query (location.search), before the first tick: the accessible mode and its
// tempo.
EMSCRIPTEN_KEEPALIVE void voranka_options(const char* query) {
  The().configure(query);
}

// While the pictures are still coming: see Backend::warmUp. Only ever a gain: should it fail,
// the game starts all the same.
EMSCRIPTEN_KEEPALIVE void voranka_warm_up() {
  try {
    The().warmUp();
  } catch (...) {
  }
}

EMSCRIPTEN_KEEPALIVE void voranka_activate(std::uint32_t now) {
  The().setActive(true, now);
}
// No tick runs while the page is hidden or blurred, and the pointer's capture ends with the focus.
EMSCRIPTEN_KEEPALIVE void voranka_deactivate() {
  The().setActive(false, 0);
}

// The accessible mode's keys: 0 Next, 1 Previous, 2 Activate, 3..6 Drop1..Drop4, 7 Pause.
// Returns whether the key did something.
EMSCRIPTEN_KEEPALIVE int voranka_key(int key, std::uint32_t now) {
  if (key < 0 || key > static_cast<int>(voranka::Key::Pause)) return 0;
  return The().key(static_cast<voranka::Key>(key), now);
}
// The page's element of target `id` took the browser's focus; or it was clicked (Enter, Space, a
// screen reader's activation).
EMSCRIPTEN_KEEPALIVE int voranka_focus(const char* id) {
  return The().input->focus(id);
}
EMSCRIPTEN_KEEPALIVE int voranka_press(const char* id) {
  return The().input->activate(id);
}
// What the page lays over the frame (JSON), or "" when nothing changed since the last call.
EMSCRIPTEN_KEEPALIVE const char* voranka_access() {
  return The().access().c_str();
}

// Milliseconds until the next tick is due, or -1 while the page is inactive.
EMSCRIPTEN_KEEPALIVE int voranka_wait(std::uint32_t now) {
  const auto& pacer = The().pacer;
  return pacer.active() ? static_cast<int>(pacer.msUntilDue(now)) : -1;
}

// Runs the tick when it is due: 1 when a tick ran, 0 when none was due, -1 when the tick failed
// (its text, as the error box shows it, is voranka_failure()).
EMSCRIPTEN_KEEPALIVE int voranka_step(std::uint32_t now) {
  return The().step(now);
}

EMSCRIPTEN_KEEPALIVE const char* voranka_failure() {
  return The().failure.c_str();
}

// A move of pointer `id` of device `kind` (0 mouse, 1 touch, 2 pen) to (x, y) in the stage's
// device pixels. Returns whether it reached the game.
EMSCRIPTEN_KEEPALIVE int voranka_pointer_move(int x, int y, int kind, int id) {
  auto& b = The();
  return b.input->move(DeviceOf(kind), id, b.toSurface(x, y), b.inside(x, y));
}

// A press: `left` for the left mouse button, a touch or a pen's contact. The page holds the
// pointer for every press; Input decides which press captures it for the game.
EMSCRIPTEN_KEEPALIVE void voranka_pointer_down(int x, int y, int kind, int left, int id) {
  auto& b = The();
  b.input->press(DeviceOf(kind), id,
                 left ? voranka::Input::Button::Left : voranka::Input::Button::Other,
                 b.toSurface(x, y));
}

EMSCRIPTEN_KEEPALIVE void voranka_pointer_up(int x, int y, int kind, int left, int id) {
  auto& b = The();
  b.input->release(DeviceOf(kind), id,
                   left ? voranka::Input::Button::Left : voranka::Input::Button::Other,
                   b.toSurface(x, y), b.inside(x, y));
}

// The frame the core painted last, 0x00RRGGBB, for the page's tests to hold the canvas against.
EMSCRIPTEN_KEEPALIVE const voranka::Pixel* voranka_surface() {
  return The().game.surface().pixels();
}

// For the page's tests: the ticks come `ms` apart from now on, however the page was opened, so
// that a whole game can be played in seconds.
EMSCRIPTEN_KEEPALIVE void voranka_test_pace(int ms, std::uint32_t now) {
  auto& b = The();
  const bool active = b.pacer.active();
  b.pacer = voranka::FramePacer(static_cast<std::uint32_t>(std::max(ms, 1)));
  if (active) b.pacer.activate(now);
}

// For the page's tests: the pair value of the memory game's card in `slot`, -1 once it is gone.
EMSCRIPTEN_KEEPALIVE int voranka_test_card(int slot) {
  return slot >= 0 && slot < 24 ? The().game.memory.CardValues[static_cast<size_t>(slot)] : -1;
}

// What the game has latched and which screen runs, for the page's tests: 0 MouseX, 1 MouseY,
// 2 MousePressed, 3 ScreenState.
EMSCRIPTEN_KEEPALIVE int voranka_latch(int part) {
  const voranka::Game& game = The().game;
  return part == 0   ? game.MouseX
         : part == 1 ? game.MouseY
         : part == 2 ? game.MousePressed
                     : game.ScreenState;
}

}  // extern "C"

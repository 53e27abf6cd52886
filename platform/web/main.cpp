// The browser build's entry points: what the game's worker (site/worker.js) calls in the module.
// One Backend lives for the page's whole life.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/web/backend.h"
#include "platform/web/keys.h"
#include "shell/catalogue.h"
#include "shell/clips.h"
#include "shell/words.h"

namespace {

voranka::web::Backend& The() {
  static voranka::web::Backend backend;
  return backend;
}

// A pointer's device, by the browser's name for its type (PointerEvent.pointerType); any other
// is a mouse.
voranka::Device DeviceOf(std::string_view type) {
  return type == "touch" ? voranka::Device::Touch
         : type == "pen" ? voranka::Device::Pen
                         : voranka::Device::Mouse;
}

voranka::Input::Button ButtonOf(int left) {
  return left ? voranka::Input::Button::Left : voranka::Input::Button::Other;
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

// Whether the page's address asked for Prístupný režim.
EMSCRIPTEN_KEEPALIVE int voranka_accessible() {
  return The().input().accessible();
}

// The voice: turned on (1) or off (0) by the page's Hlas, or only asked about (-1). Returns whether
// it is on.
EMSCRIPTEN_KEEPALIVE int voranka_voice(int on) {
  if (on >= 0) The().setVoice(on != 0);
  return The().voice();
}

// The page's Zopakuj: the last line said again.
EMSCRIPTEN_KEEPALIVE void voranka_repeat() {
  The().game.speech.repeat();
}

// The voice's recordings, which the worker fetches once the game is up: how many, the file name of
// recording k as the core opens it, and that they are in the module's files (each there or not).
EMSCRIPTEN_KEEPALIVE int voranka_clip_count() {
  return static_cast<int>(voranka::SpokenClips().size());
}
EMSCRIPTEN_KEEPALIVE const char* voranka_clip_name(int k) {
  The().name = std::string(voranka::ClipFolderName) + "/" +
               std::string(voranka::SpokenClips()[static_cast<size_t>(k)].name) + ".ogg";
  return The().name.c_str();
}
EMSCRIPTEN_KEEPALIVE void voranka_clips_in() {
  The().clipsIn();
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

// A key went down, by the browser's name for it (KeyboardEvent.key); `repeated` while it is held
// down. Returns whether it did something.
EMSCRIPTEN_KEEPALIVE int voranka_key(const char* name, int repeated, std::uint32_t now) {
  const auto key = voranka::web::BrowserKey(name);
  return key && The().keyDown(*key, repeated != 0, now);
}
// The page's element of target `id` took the browser's focus; or it was clicked (Enter, Space, a
// screen reader's activation).
EMSCRIPTEN_KEEPALIVE int voranka_focus(const char* id) {
  return The().focusTarget(id);
}
EMSCRIPTEN_KEEPALIVE int voranka_press(const char* id) {
  return The().pressTarget(id);
}
// What the page lays over the frame (JSON), or "" when nothing changed since the last call.
EMSCRIPTEN_KEEPALIVE const char* voranka_access() {
  return The().access().c_str();
}

// Milliseconds until the next tick is due, or -1 while none is coming (the page inactive, the game
// paused, the error box open).
EMSCRIPTEN_KEEPALIVE int voranka_wait(std::uint32_t now) {
  const auto wait = The().untilTick(now);
  return wait ? static_cast<int>(*wait) : -1;
}

// Runs the tick when it is due: 1 when a tick ran, 0 when none was due, -1 when the tick failed
// (its text, as the error box shows it, is voranka_failure()).
EMSCRIPTEN_KEEPALIVE int voranka_step(std::uint32_t now) {
  using Tick = voranka::Session::Tick;
  const Tick tick = The().tickIfDue(now);
  return tick == Tick::Ran ? 1 : tick == Tick::Failed ? -1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* voranka_failure() {
  return The().failure.c_str();
}

// The page's error box was closed: reports reach the game again, and the next tick retries.
EMSCRIPTEN_KEEPALIVE void voranka_box_closed() {
  The().boxClosed();
}

// A move of pointer `id` of type `kind` (the browser's: "mouse", "touch", "pen") to (x, y) in the
// stage's device pixels. Returns whether it reached the game.
EMSCRIPTEN_KEEPALIVE int voranka_pointer_move(int x, int y, const char* kind, int id) {
  auto& b = The();
  return b.pointerMove(DeviceOf(kind), id, b.toSurface(x, y), b.inside(x, y));
}

// A press: `left` for the left mouse button, a touch or a pen's contact. The page holds the
// pointer for every press; the session decides which press captures it for the game.
EMSCRIPTEN_KEEPALIVE void voranka_pointer_down(int x, int y, const char* kind, int left, int id) {
  auto& b = The();
  b.pointerDown(DeviceOf(kind), id, ButtonOf(left), b.toSurface(x, y));
}

EMSCRIPTEN_KEEPALIVE void voranka_pointer_up(int x, int y, const char* kind, int left, int id) {
  auto& b = The();
  b.pointerUp(DeviceOf(kind), id, ButtonOf(left), b.toSurface(x, y), b.inside(x, y));
}

// The frame the core painted last, 0x00RRGGBB, for the page's tests to hold the canvas against.
EMSCRIPTEN_KEEPALIVE const voranka::Pixel* voranka_surface() {
  return The().game.surface().pixels();
}

// For the page's tests: the ticks come `ms` apart from now on, however the page was opened, so
// that a whole game can be played in seconds.
EMSCRIPTEN_KEEPALIVE void voranka_test_pace(int ms, std::uint32_t now) {
  The().setPace(static_cast<std::uint32_t>(std::max(ms, 1)), now);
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

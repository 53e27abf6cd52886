// The browser platform: the glue between the game's worker (worker.js, library.js) and the core.
// The core runs in a dedicated Web Worker; the page's main thread only shows what it is sent.
//
// What this layer does, and where:
// - Pacing: the core's FramePacer decides; the worker's setTimeout wakes it when a tick is due.
// - Active only while the page is visible and has the focus; the page says when that changes.
// - Present: each flip finds what changed since the last frame shown (the core's FrameDamage)
//   and packs only those rectangles, as RGBA, one after the other; the worker posts them to the
//   page, which puts them on its canvas. A frame like the last one sends nothing.
// - Fitting: the core's ZoomedFrameView places the frame in the page's stage, in device pixels,
//   so that a whole number of device pixels per frame pixel is seen as such. The canvas keeps the
//   last frame for every redraw, and shows black before the first.
// - Pointer: positions (device pixels of the stage) mapped back with ToSurface; PointerFilter
//   decides which reports reach the game. The page captures the pointer on every press, so that
//   it sees every release wherever it happens, and leaves to the filter what counts.
// - Touch and pen: the pointer goes to the finger or the pen before the press; their quick taps
//   are kept by TapKeeper (a child taps with a pen as with a finger); the page passes on the first
//   finger only.
// - Beep: a WebAudio tone made by the page, never waited for.
// - Failures: a tick that throws hands its text to the page's error box. No tick runs while it
//   is open, and closing it fetches the pictures again before the next tick retries.
#include <emscripten/emscripten.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "platform/fonts.h"
#include "shell/catalogue.h"
#include "shell/damage.h"
#include "shell/game.h"
#include "shell/pacer.h"
#include "shell/pointer.h"
#include "shell/tap.h"
#include "shell/viewport.h"

extern "C" {
// From library.js.
// The changed rectangles (x, y, w, h each) and their pixels, each rectangle's rows one after the
// other as RGBA, the next rectangle right after.
void voranka_web_present(const std::uint8_t* rgba, const std::int32_t* boxes, int count);
void voranka_web_beep();
}

namespace voranka::web {
namespace {

class WebHost final : public Host {
 public:
  void present(const Surface& surface) override {
    const std::vector<Rect>& changed = damage_.take(surface);
    if (changed.empty()) return;
    // 0x00RRGGBB to the bytes R, G, B, 255 (wasm is little-endian), rectangle by rectangle.
    const Pixel* pixels = damage_.frame();
    boxes_.clear();
    std::uint32_t* out = rgba_.data();
    for (const Rect& r : changed) {
      for (int y = r.y; y < r.y + r.h; ++y) {
        const Pixel* row = pixels + static_cast<size_t>(y) * SurfaceWidth + r.x;
        for (const Pixel* p = row; p < row + r.w; ++p)
          *out++ = 0xff000000u | ((*p & 0xffu) << 16) | (*p & 0xff00u) | ((*p >> 16) & 0xffu);
      }
      boxes_.insert(boxes_.end(), {r.x, r.y, r.w, r.h});
    }
    voranka_web_present(reinterpret_cast<const std::uint8_t*>(rgba_.data()), boxes_.data(),
                        static_cast<int>(changed.size()));
  }
  void beep() override { voranka_web_beep(); }
  std::uint64_t timeOfDayMs() override {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
  }

 private:
  static constexpr size_t PixelCount = static_cast<size_t>(SurfaceWidth) * SurfaceHeight;
  std::vector<std::uint32_t> rgba_ = std::vector<std::uint32_t>(PixelCount);  // packed rectangles
  FrameDamage damage_;               // the frame the canvas shows
  std::vector<std::int32_t> boxes_;  // x, y, w, h of each changed rectangle
};

// Pointer kinds as the page reports them.
enum Kind { Mouse = 0, Touch = 1, Pen = 2 };

struct Page {
  WebHost host;
  Game game{host, FindFontFile, "/"};
  FramePacer pacer;
  PointerFilter pointer;
  TapKeeper tap;
  Rect view = ZoomedFrameView(SurfaceWidth, SurfaceHeight);
  std::string failure;
  std::string name;

  bool inside(int x, int y) const {
    return x >= view.x && y >= view.y && x < view.x + view.w && y < view.y + view.h;
  }
  void move(int x, int y) {
    const Point p = ToSurface(view, x, y);
    game.DXDraw1MouseMove(p.x, p.y);
  }
};

Page& ThePage() {
  static Page page;
  return page;
}

}  // namespace
}  // namespace voranka::web

using voranka::web::ThePage;

extern "C" {

EMSCRIPTEN_KEEPALIVE int voranka_picture_count() {
  return voranka::PictureCount;
}

// The file name of picture k, as the core's loader opens it.
EMSCRIPTEN_KEEPALIVE const char* voranka_picture_name(int k) {
  ThePage().name = voranka::PictureFileName(k);
  return ThePage().name.c_str();
}

// Fits the frame into a stage of the given size (device pixels); the page reads where it went.
EMSCRIPTEN_KEEPALIVE void voranka_fit(int width, int height) {
  ThePage().view = voranka::ZoomedFrameView(width, height);
}
EMSCRIPTEN_KEEPALIVE int voranka_view(int part) {
  const voranka::Rect& v = ThePage().view;
  return part == 0 ? v.x : part == 1 ? v.y : part == 2 ? v.w : v.h;
}

EMSCRIPTEN_KEEPALIVE void voranka_activate(std::uint32_t now) {
  if (!ThePage().pacer.active()) ThePage().pacer.activate(now);
}
// No tick runs while the page is hidden or blurred, and the pointer's capture ends with the focus.
EMSCRIPTEN_KEEPALIVE void voranka_deactivate() {
  ThePage().pacer.deactivate();
  ThePage().pointer.lose();
}

// Milliseconds until the next tick is due, or -1 while the page is inactive.
EMSCRIPTEN_KEEPALIVE int voranka_wait(std::uint32_t now) {
  const auto& pacer = ThePage().pacer;
  return pacer.active() ? static_cast<int>(pacer.msUntilDue(now)) : -1;
}

// Runs the tick when it is due: 1 when a tick ran, 0 when none was due, -1 when the tick failed
// (its text, as the error box shows it, is voranka_failure()).
EMSCRIPTEN_KEEPALIVE int voranka_step(std::uint32_t now) {
  auto& page = ThePage();
  if (!page.pacer.due(now)) return 0;
  int result = 1;
  if (const auto failure = voranka::PacedTick(page.pacer, page.game, now)) {
    page.failure = voranka::ErrorBoxText(*failure);
    page.pointer.lose();
    result = -1;
  }
  if (page.tap.ticked()) page.game.DXDraw1MouseUp();
  return result;
}

EMSCRIPTEN_KEEPALIVE const char* voranka_failure() {
  return ThePage().failure.c_str();
}

// A move of the pointer to (x, y) in the stage's device pixels. Returns whether it reached the
// game.
EMSCRIPTEN_KEEPALIVE int voranka_pointer_move(int x, int y) {
  auto& page = ThePage();
  if (!page.pointer.move(page.inside(x, y))) return 0;
  page.move(x, y);
  return 1;
}

// A press: `left` for the left mouse button, a touch or a pen's contact. The page holds the
// pointer for every press; the filter decides which press captures it for the game.
EMSCRIPTEN_KEEPALIVE void voranka_pointer_down(int x, int y, int kind, int left) {
  auto& page = ThePage();
  using Button = voranka::PointerFilter::Button;
  // A finger or a pen has no hover of its own: the pointer goes to it first.
  if (kind != voranka::web::Mouse) page.move(x, y);
  page.pointer.press(left ? Button::Left : Button::Other);
  if (kind != voranka::web::Mouse) page.tap.press();
  page.game.DXDraw1MouseDown();
}

EMSCRIPTEN_KEEPALIVE void voranka_pointer_up(int x, int y, int kind, int left) {
  auto& page = ThePage();
  using Button = voranka::PointerFilter::Button;
  if (!page.pointer.release(left ? Button::Left : Button::Other, page.inside(x, y))) return;
  if (kind != voranka::web::Mouse && !page.tap.release()) return;  // after the next tick
  page.game.DXDraw1MouseUp();
}

// The frame the core painted last, 0x00RRGGBB, for the page's tests to hold the canvas against.
EMSCRIPTEN_KEEPALIVE const voranka::Pixel* voranka_surface() {
  return ThePage().game.surface().pixels();
}

// What the game has latched and which screen runs, for the page's tests: 0 MouseX, 1 MouseY,
// 2 MousePressed, 3 ScreenState.
EMSCRIPTEN_KEEPALIVE int voranka_latch(int part) {
  const voranka::Game& game = ThePage().game;
  return part == 0   ? game.MouseX
         : part == 1 ? game.MouseY
         : part == 2 ? game.MousePressed
                     : game.ScreenState;
}

}  // extern "C"

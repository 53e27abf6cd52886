// The browser's backend: the glue between the game's worker (site/worker.js, library.js) and the
// core, which runs in a dedicated Web Worker; the page's main thread (site/page.js) only passes the
// pointer, the focus and the stage's size on, and shows what it is sent.
//
// What it implements, and what not:
// [x] Pacing: the core's FramePacer decides; the worker's setTimeout wakes it when a tick is due.
//     Active only while the page is visible and has the focus; the page says when that changes.
// [x] Present: each flip finds what changed since the last frame shown (the common FrameDamage,
//     which keeps its copy of the frame as RGBA, the canvas's own form); the worker reads those
//     rectangles out of that copy and posts them to the page, which puts them on its canvas. A
//     frame like the last one sends nothing.
// [x] Fitting: the common ZoomedFrameView places the frame in the page's stage, in device pixels,
//     so that a whole number of device pixels per frame pixel is seen as such. The canvas keeps
//     the frame at its own size and the browser scales it on the screen, smoothly or sharp, on
//     its compositor: ScaledFrame is not used, it would only send more pixels.
// [x] Mouse: positions (device pixels of the stage) mapped back with ToSurface, through the common
//     Input. The page captures the pointer on every press (setPointerCapture), so that it sees
//     every release wherever it happens, and leaves to Input what counts.
// [x] Touch and pens: the page says which device each report comes from and which finger; Input
//     keeps their quick taps and counts only the first finger.
// [ ] Display changes: nothing to do; the page reports the stage's new size.
// [x] Keyboard and screen readers: in the accessible mode (?pristupne) the page lays an element
//     with a role and a name over each target of the screen (access() describes them), keeps the
//     browser's focus on the focused one, and passes its digits and P on as the common Input's
//     keys; Tab and the arrows move the browser's own focus, which the page reports. The game's
//     texts go to the page's status region. In the default game no key does anything.
// [x] Beep: a WebAudio tone made by the page, never waited for.
// [x] Failures: a tick that throws hands its text to the page's error box. No tick runs while it
//     is open, and closing it fetches the pictures again before the next tick retries.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/common/damage.h"
#include "platform/common/input.h"
#include "platform/common/options.h"
#include "platform/common/viewport.h"
#include "shell/game.h"
#include "shell/host.h"
#include "shell/pacer.h"

namespace voranka::web {

class Backend final : public Host {
 public:
  Backend();
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;

  void present(const Surface& surface) override;
  void beep() override;
  std::uint64_t timeOfDayMs() override;

  // Whether (x, y), in the stage's device pixels, lies on the frame.
  bool inside(int x, int y) const {
    return x >= view.x && y >= view.y && x < view.x + view.w && y < view.y + view.h;
  }
  Point toSurface(int x, int y) const { return ToSurface(view, x, y); }
  // Runs the tick when it is due: 1 when a tick ran, 0 when none was due, -1 when it failed
  // (its text, as the error box shows it, in `failure`).
  int step(std::uint32_t now);
  // The page's address query: the accessible mode and its tempo. Before the first tick.
  void configure(std::string_view query);
  // The page is visible and focused, or not.
  void setActive(bool active, std::uint32_t now);
  // Runs the first tick's loops over every pixel of a picture (checking and decoding it, in
  // runs) on a small picture of its own, a few times. Some engines (WebKit) run a module's code
  // slowly until it has run a while, and the first tick would pass over millions of pixels
  // there. Changes nothing of the game.
  void warmUp();
  // A key of the accessible mode; a pause stops the ticks until the next.
  bool key(Key key, std::uint32_t now);
  // What the page lays over the frame in the accessible mode, as JSON: the targets, the focus,
  // whether the game is paused, and what the game said since the last call. "" when nothing
  // changed since the last call.
  const std::string& access();

  Game game;
  FramePacer pacer;
  std::optional<Input> input;
  Rect view = ZoomedFrameView(SurfaceWidth, SurfaceHeight);
  std::string failure;
  std::string name;  // a picture's file name, while the worker reads it

 private:
  void updateActivity(std::uint32_t now);

  bool active_ = false;  // visible and focused
  std::string access_;
  std::uint32_t told_ = ~0u;  // the targets' revision the page was last told of
  std::string toldFocus_;
  bool toldPaused_ = false;

  FrameDamage damage_{FrameDamage::Layout::Rgba};  // the frame the canvas shows
  std::vector<std::int32_t> boxes_;                // x, y, w, h of each changed rectangle
};

}  // namespace voranka::web

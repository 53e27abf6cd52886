// The browser's backend: the glue between the game's worker (site/worker.js, library.js) and the
// core, which runs in a dedicated Web Worker; the page's main thread (site/page.js) only passes the
// pointer, the focus and the stage's size on, and shows what it is sent.
//
// What it implements, and what not:
// [x] Pacing: the common Session's pacer decides; the worker's setTimeout wakes it when a tick is
//     due. The page being visible and focused is its activity; the page says when that changes.
// [x] Present: each flip finds what changed since the last frame shown (the common FrameDamage,
//     which keeps its copy of the frame as RGBA, the canvas's own form); the worker reads those
//     rectangles out of that copy and posts them to the page, which puts them on its canvas. A
//     frame like the last one sends nothing.
// [x] Fitting: the common ZoomedFrameView places the frame in the page's stage, in device pixels,
//     so that a whole number of device pixels per frame pixel is seen as such. The canvas keeps
//     the frame at its own size and the browser scales it on the screen, smoothly or sharp, on
//     its compositor: ScaledFrame is not used, it would only send more pixels.
// [x] Mouse: positions (device pixels of the stage) mapped back with ToSurface, through the common
//     Session. The page captures the pointer on every press (setPointerCapture), so that it sees
//     every release wherever it happens, and leaves to the session what counts.
// [x] Touch and pens: the page says which device each report comes from (the browser's
//     pointerType) and which finger; the session keeps their quick taps and counts only the first
//     finger.
// [ ] Display changes: nothing to do; the page reports the stage's new size.
// [x] Keyboard and screen readers: in the accessible mode (?pristupne) the page lays an element
//     with a role and a name over each target of the screen (access() describes them), keeps the
//     browser's focus on the focused one, and passes the arrows, the digits, P and Z on by the
//     browser's names for them (keys.h), which become the session's neutral keys. Tab moves the
//     browser's own focus and Enter and Space click the focused element, which the page reports.
//     The game's texts go to the page's status region. In the default game no key does anything
//     but Z, which says the last line again while the voice is on, from anywhere on the page.
// [x] Beep: the common AlertTone, played by the page through WebAudio with the figures the site's
//     assembly gives it (page_constants.cpp), never waited for.
// [x] Voice: each line the session hands on (speak) goes to the page at once, as its words and,
//     once the worker has fetched the recordings (after the first frame), the samples of those the
//     session's library decoded; the page says the words with the device's own Slovak voice, or
//     plays the samples through WebAudio beside the beep, at the desktops' loudness (the common
//     Mixer's VoiceLevel). The page's Hlas turns the voice on and off while the game runs; why a
//     line is silent goes to the browser's console.
// [x] Failures: a tick that throws hands its text to the page's error box. The session holds every
//     report back and runs no tick while it is open; closing it fetches the pictures again before
//     the next tick retries.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/common/damage.h"
#include "platform/common/session.h"
#include "platform/common/viewport.h"
#include "shell/game.h"

namespace voranka::web {

class Backend final : public Session {
 public:
  Backend();
  ~Backend() override;

  void present(const Surface& surface) override;

  // Whether (x, y), in the stage's device pixels, lies on the frame.
  bool inside(int x, int y) const {
    return x >= view.x && y >= view.y && x < view.x + view.w && y < view.y + view.h;
  }
  Point toSurface(int x, int y) const { return ToSurface(view, x, y); }
  // The page's address query: the accessible mode and its tempo. Before the first tick.
  void configure(std::string_view query);
  // Runs the first tick's loops over every pixel of a picture (checking and decoding it, in
  // runs) on a small picture of its own, a few times. Some engines (WebKit) run a module's code
  // slowly until it has run a while, and the first tick would pass over millions of pixels
  // there. Changes nothing of the game.
  void warmUp();
  // What the page lays over the frame in the accessible mode, as JSON: the targets, the focus,
  // whether the game is paused, and what the game said since the last call. "" when nothing
  // changed since the last call.
  const std::string& access();

  // The worker has put the recordings it fetched into the module's files (hlas/): from now on each
  // line goes with their samples, and the last line handed without them goes again with them (the
  // page says it, if it has not said it yet).
  void clipsIn();

  Game game;
  Rect view = ZoomedFrameView(SurfaceWidth, SurfaceHeight);
  std::string failure;  // the last failed tick's, as the error box shows it
  std::string name;     // a picture's or a recording's file name, while the worker reads it

 private:
  void play(Sound sound) override;
  void hold(bool on) override;
  void showError(const std::string& failure) override;
  void speak(const Utterance& line, std::span<const Clip* const> clips) override;
  // Before the recordings are in, the library finds no folder of them, which is no fault.
  void log(const std::string& message) override;
  void hand(const Utterance& line, std::span<const Clip* const> clips, bool again);

  std::string access_;
  std::uint32_t told_ = ~0u;  // the targets' revision the page was last told of
  std::string toldFocus_;
  bool toldPaused_ = false;

  bool clipsIn_ = false;
  Utterance last_;         // the last line said
  bool lastBare_ = false;  // it went before the recordings were in
  std::vector<const Clip*> found_;      // its recordings, once they are in
  std::vector<std::int32_t> segments_;  // rate, samples' address and count of each recording

  FrameDamage damage_{FrameDamage::Layout::Rgba};  // the frame the canvas shows
  std::vector<std::int32_t> boxes_;                // x, y, w, h of each changed rectangle
};

}  // namespace voranka::web

// The Linux desktop's backend, on SDL2: the game's one window, its event loop with the frame
// pacing, the pointer, the flip and repaint, the beep and the error box.
//
// What it implements, and what not:
// [x] Window: titled "VORANKA", client area 1022 x 760, outer frame at (304, 125), a close box and
//     the window menu only (Motif hints on X11), moved and scaled down on a small display by the
//     common PlaceClient. Placed again by the same rule when a display is added, removed or
//     changes its size (SDL_DISPLAYEVENT) and when the window manager's usable area changes
//     (_NET_WORKAREA on the X root window, seen as SDL_SYSWMEVENT): a panel added or removed.
// [x] Pacing: the common Session's pacer on a steady clock; the window's input focus is its
//     activity; asleep in SDL_WaitEventTimeout between ticks.
// [x] Present: only the rectangles that changed (the common FrameDamage) go from SDL's window
//     surface to the display (on X11, shared memory with the server); an unchanged frame sends
//     nothing. A scaled window shows the common ScaledFrame, of which only what the changes reach
//     is made again. No OpenGL: a whole-frame texture upload a flip would cost more than the game.
// [x] Mouse: every button's press and release, every move, through the common Session; the pointer
//     is held (SDL_CaptureMouse) while any button is down, as PointerFilter says. X11's own grab
//     does not survive the pointer leaving and re-entering the window, so SDL's automatic capture
//     is off and the hold is taken by hand.
// [x] Touch: SDL makes mouse reports of a touch screen's first finger, marked SDL_TOUCH_MOUSEID;
//     they go to the common Session as a finger, as the browser's do: a quick tap is kept for the
//     next tick, a held finger drags. SDL makes no mouse reports of any other finger, and the
//     finger reports themselves are not used, so only the first finger counts. Tested through
//     handle() under SDL's dummy drivers (tests/sdl): xdotool has no touch screen.
// [ ] Pens: SDL2 has no pen reports of its own; a pen that X reports as a mouse is a mouse.
// [x] Keyboard: Tab and Shift+Tab, the arrows, Enter and keypad Enter, Space, 1 to 4 of the row and
//     the keypad, and P go to the common Session as its neutral keys (Keys, in backend.cpp); its
//     key map gives them their meaning in the accessible mode (--pristupne).
// [x] Beep and voice: the common Mixer (the AlertTone and the voice's line, --hlas) pulled by the
//     audio device's callback on SDL's audio thread, in blocks of 21 ms; never waited for. No
//     device, no sound.
// [x] Failures: the error box (errorbox.h), modal, with the retry when it is closed; the failure
//     also goes to standard error.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/common/damage.h"
#include "platform/common/mixer.h"
#include "platform/common/options.h"
#include "platform/common/scaled.h"
#include "platform/common/session.h"
#include "platform/sdl/errorbox.h"
#include "shell/game.h"

namespace voranka::sdl {

class Backend final : public Session {
 public:
  // Opens the window (black until the first frame) and, where there is one, the audio device.
  // Throws std::runtime_error when there is no window to be had.
  explicit Backend(const Options& options = {});
  ~Backend() override;

  // Runs the event loop for `game` until the window is closed; returns the exit code.
  int run(Game& game);

  // Handles one event as the loop does, for the game attach() gave; false once the window is to
  // close. The session's tickIfDue() runs the ticks, at milliseconds of clock().
  bool handle(const SDL_Event& event);
  // Milliseconds since start-up, a 32-bit count that wraps.
  std::uint32_t clock() const;
  // The client area's size and where the frame is shown in it.
  Rect view() const { return view_; }
  SDL_Window* window() const { return window_; }

  void present(const Surface& surface) override;

 private:
  void play(Sound sound) override;
  void speak(const Utterance& line, std::span<const Clip* const> clips) override;
  void hold(bool on) override;
  void showError(const std::string& failure) override;

  void placeWindow();
  void openAudio();
  static void SDLCALL FillAudio(void* mixer, Uint8* stream, int bytes);
  void updateView();
  void show();
  void put(SDL_Surface* target, const std::vector<Rect>& rects);
  bool handleBox(const SDL_Event& event);
  void takeFocus();
  void pointerEvent(const SDL_Event& event);
  void keyEvent(const SDL_KeyboardEvent& event);
  bool pointerInside(int x, int y) const;
  bool reallyInside(int x, int y) const;

  SDL_Window* window_ = nullptr;
  // Frames go into the window's own pixels (SDL's window surface, shared memory with the X
  // server where it offers that), and only the changed rectangles are sent on from there.
  SDL_Surface* frameSurface_ = nullptr;   // damage_'s copy of the last frame, as an SDL surface
  SDL_Surface* scaledSurface_ = nullptr;  // scaled_'s view of it, in a scaled window
  SDL_Surface* shownOn_ = nullptr;        // the window surface that holds the last frame
  std::vector<SDL_Rect> sent_;
  std::optional<Mixer> mixer_;  // while there is an audio device
  SDL_AudioDeviceID audio_ = 0;

  FrameDamage damage_;  // the last frame presented, for finding changes and for repaints
  ScaledFrame scaled_;  // the last frame as a scaled window shows it
  int clientW_ = SurfaceWidth;
  int clientH_ = SurfaceHeight;
  Rect view_{0, 0, SurfaceWidth, SurfaceHeight};

  using Clock = std::chrono::steady_clock;
  Clock::time_point clockStart_ = Clock::now();
  ErrorBox box_;
  bool quit_ = false;
};

}  // namespace voranka::sdl

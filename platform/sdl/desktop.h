// The desktop platform on SDL2: the window, the message loop with the frame pacing, the mouse
// reports, the flip and repaint, the beep and the error box.
//
// The flip sends on only the rectangles that changed since the last frame shown (the core's
// FrameDamage), from SDL's window surface, which on X11 is shared memory with the server; an
// unchanged frame sends nothing. No OpenGL: a whole-frame texture upload per flip would cost
// more than the game itself. A repaint (expose, resize) sends the whole last frame; a window
// scaled down to fit a small display is sent whole, smoothly scaled. There is no wait for the
// vertical blank on this path.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/errorbox.h"
#include "shell/damage.h"
#include "shell/game.h"
#include "shell/host.h"
#include "shell/pacer.h"
#include "shell/placement.h"
#include "shell/pointer.h"

namespace voranka::desktop {

class Desktop final : public Host {
 public:
  // Opens the window (black until the first frame) and, where there is one, the audio device.
  // Throws std::runtime_error when there is no window to be had.
  Desktop();
  ~Desktop() override;
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  // Runs the message loop until the window is closed; returns the exit code.
  int run(Game& game);

  void present(const Surface& surface) override;
  void beep() override;
  std::uint64_t timeOfDayMs() override;

 private:
  void placeWindow();
  void openAudio();
  void updateView();
  void show();
  void handle(const SDL_Event& event, Game& game);
  void tick(Game& game, std::uint32_t now);
  void report(const std::string& text);
  bool handleBox(const SDL_Event& event);
  void takeFocus();
  bool pointerInside(int x, int y) const;
  bool reallyInside(int x, int y) const;
  void endCapture();
  // Milliseconds since start-up, a 32-bit count that wraps.
  std::uint32_t clock() const;

  SDL_Window* window_ = nullptr;
  // Frames go into the window's own pixels (SDL's window surface, shared memory with the X
  // server where it offers that), and only the changed rectangles are sent on from there.
  SDL_Surface* frameSurface_ = nullptr;  // damage_'s copy of the last frame, as an SDL surface
  SDL_Surface* shownOn_ = nullptr;       // the window surface that holds the last frame
  std::vector<SDL_Rect> sent_;
  SDL_AudioDeviceID audio_ = 0;
  std::vector<std::int16_t> tone_;
  std::uint32_t toneBytesPerSecond_ = 0;

  FrameDamage damage_;  // the last frame presented, for finding changes and for repaints
  int clientW_ = SurfaceWidth;
  int clientH_ = SurfaceHeight;
  Rect view_{0, 0, SurfaceWidth, SurfaceHeight};

  using Clock = std::chrono::steady_clock;
  Clock::time_point clockStart_ = Clock::now();
  FramePacer pacer_;
  PointerFilter pointer_;
  ErrorBox box_;
  bool quit_ = false;
};

}  // namespace voranka::desktop

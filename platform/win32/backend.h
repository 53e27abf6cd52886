// The Windows platform on the plain Win32 API, with no framework and no library beside Windows'
// own DLLs.
//
// What this layer does, and where:
// - Window: a tool window's small caption with the system menu and close box, a sizing frame held
//   at its size, caption "VORANKA"; outer frame at (304, 125), client area 1022 x 760, moved and
//   shrunk on a small work area by the core's PlaceClient. It also carries WS_EX_APPWINDOW, so
//   that the game has its button on the taskbar and in Alt+Tab, as every program a child starts.
// - Display scale: per-monitor DPI aware where Windows offers it (its manifest, and the newer calls
//   looked up at run time, so the program still starts on Windows 7). On a display scaled to
//   125-200 % the window is as large as the system shows other programs; the frame is stretched
//   into it (ZoomedFrameView) and pointer positions are mapped back (ToSurface).
// - Pacing: the core's FramePacer on timeGetTime. Ticks run only while the game is the active
//   application (WM_ACTIVATEAPP). Between ticks the thread sleeps in MsgWaitForMultipleObjectsEx
//   until the next tick is due or a message arrives; the system timer runs at 1 ms only while
//   the game is active, so that the sleep ends on the millisecond.
// - Present: each flip sends only the rectangles that changed (the core's FrameDamage) with
//   SetDIBitsToDevice at 1:1. A scaled window shows the core's ScaledFrame, a smooth bilinear
//   view of the frame, of which only the pixels that the changes reach are made again and sent:
//   GDI's own smooth stretch (HALFTONE) of the whole frame costs many milliseconds a flip.
//   WM_PAINT puts back the last frame, black before the first.
// - Mouse: every button's press and release and every move go through the core's PointerFilter.
//   The window holds the mouse (SetCapture) while any button is down; the filter passes moves and
//   releases outside the window on for the left button only. Coordinates stay signed.
// - Beep: MessageBeep(MB_OK), never waited for.
// - Failures: a tick that throws shows its text in MessageBoxW, owned by the game's window, and
//   writes it to the standard error stream where there is one. No tick runs while the box is
//   open (it runs its own message loop); the game's window stays enabled, so it repaints and its
//   close box works: a close then ends the box and the program. Closing the box retries the tick.
// - Font: platform/win32/fonts.cpp.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/common/damage.h"
#include "platform/common/input.h"
#include "platform/common/placement.h"
#include "platform/common/scaled.h"
#include "platform/win32/windows_api.h"
#include "shell/game.h"
#include "shell/host.h"
#include "shell/pacer.h"

namespace voranka::win32 {

class Backend final : public Host {
 public:
  // Makes the window, hidden until run() shows it. Throws std::runtime_error when Windows gives
  // no window.
  explicit Backend(HINSTANCE instance);
  ~Backend() override;
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;

  // Shows the window and runs the message loop until the window is closed; returns the exit code.
  int run(Game& game);

  void present(const Surface& surface) override;
  void beep() override;
  std::uint64_t timeOfDayMs() override;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

  void place();
  void moveTo(Rect client, int dpi);
  Borders bordersAt(int dpi) const;
  void updateView();
  bool oneToOne() const;
  void put(HDC dc, const std::vector<Rect>& rects);
  void show(HDC dc);
  void tick(Game& game, std::uint32_t now);
  void report(const std::string& text);
  void closeBox();
  void activate(bool active);
  void press(Input::Button button, LPARAM at);
  void release(Input::Button button, LPARAM at);
  void move(LPARAM at);
  bool inside(int x, int y) const;
  void endHold();

  HINSTANCE instance_;
  HWND window_ = nullptr;
  std::optional<Input> input_;  // the way the pointer's reports go to the game, while run() runs

  FrameDamage damage_;  // the last frame presented, for finding changes and for repaints
  ScaledFrame scaled_;  // the last frame presented as a scaled window shows it
  int clientW_ = SurfaceWidth;
  int clientH_ = SurfaceHeight;
  Rect view_{0, 0, SurfaceWidth, SurfaceHeight};
  SIZE held_{0, 0};  // the outer size the sizing frame is held at
  int dpi_ = StandardDpi;

  FramePacer pacer_;
  bool fineTimer_ = false;  // timeBeginPeriod(1) in force
  bool boxOpen_ = false;
  bool quit_ = false;  // a close came while the error box was open
};

}  // namespace voranka::win32

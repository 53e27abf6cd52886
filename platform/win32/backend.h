// The Windows backend, on the plain Win32 API, with no framework and no library beside Windows'
// own DLLs. Functions newer than Windows 7 are looked up when the program runs.
//
// What it implements, and what not:
// [x] Window: a tool window's small caption with the system menu and close box, a sizing frame
//     held at its size, caption "VORANKA"; outer frame at (304, 125), client area 1022 x 760,
//     moved and shrunk on a small work area by the common PlaceClient. WS_EX_APPWINDOW gives it
//     its button on the taskbar and in Alt+Tab, as every program a child starts.
// [x] Display scale: per-monitor DPI aware (its manifest, and the calls looked up at run time). On
//     a display scaled to 125-200 % the window is as large as the system shows other programs;
//     the frame is stretched into it (ZoomedFrameView) and pointer positions mapped back.
// [x] Pacing: the core's FramePacer on timeGetTime. Ticks only while the game is the active
//     application (WM_ACTIVATEAPP); between ticks asleep in MsgWaitForMultipleObjectsEx until the
//     next tick is due or a message arrives; the system timer at 1 ms only while active.
// [x] Present: only the rectangles that changed (the common FrameDamage), with SetDIBitsToDevice
//     at 1:1. A scaled window shows the common ScaledFrame, a smooth view of which only what the
//     changes reach is made again and sent; GDI's own smooth stretch would make the whole frame
//     again at every flip. WM_PAINT puts back the last frame, black before the first.
// [x] Mouse: every button's press and release and every move, through the common Input; the
//     window holds the mouse (SetCapture) while any button is down, as PointerFilter says.
//     Coordinates stay signed.
// [ ] Touch and pens: their mouse messages are taken as the mouse's.
// [ ] Display changes: the window is placed once, at start-up.
// [ ] Keyboard: no key does anything in the game.
// [x] Beep: MessageBeep(MB_OK), never waited for.
// [x] Failures: a tick that throws shows its text in MessageBoxW, owned by the game's window, and
//     writes it to the standard error stream where there is one. No tick runs while the box is
//     open (it runs its own message loop); the game's window stays enabled, so it repaints and its
//     close box works: a close then ends the box and the program. Closing the box retries.
// [x] Font: Windows' own Tahoma Bold through GDI, or the copy beside the program (fonts.cpp).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/common/damage.h"
#include "platform/common/input.h"
#include "platform/common/placement.h"
#include "platform/common/scaled.h"
#include "platform/common/windows_rules.h"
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
  void placeAgain();
  void keepOnScreen();
  SIZE sizeAt(int dpi) const;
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
  bool moving_ = false;  // the user drags the window (WM_ENTERSIZEMOVE to WM_EXITSIZEMOVE)
  std::uint32_t wake_ = WakeMask(false);  // the kinds of message that end the loop's wait

  FramePacer pacer_;
  bool fineTimer_ = false;  // timeBeginPeriod(1) in force
  bool boxOpen_ = false;
  bool quit_ = false;  // a close came while the error box was open
};

}  // namespace voranka::win32

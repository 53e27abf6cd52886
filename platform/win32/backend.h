// The Windows backend, on the plain Win32 API, with no framework and no library beside Windows'
// own DLLs. Functions newer than Windows 7 are looked up when the program runs.
//
// What it implements, and what not. Tested under Wine, which has no touch screen, no pen, no
// pointer messages and no display of another scale, and accepts what real Windows refuses; what
// Wine cannot show is built from Microsoft's documentation of Windows 8 to 11 and says so.
// [x] Window: a tool window's small caption with the system menu and close box, a sizing frame
//     held at its size, caption "VORANKA"; outer frame at (304, 125), client area 1022 x 760,
//     moved and shrunk on a small work area by the common PlaceClient. WS_EX_APPWINDOW gives it
//     its button on the taskbar and in Alt+Tab, as every program a child starts. Windows 11 is
//     asked not to round its corners, which would clip the frame's corner pixels
//     (DwmSetWindowAttribute, looked up in dwmapi.dll at run time; Wine takes the call and shows
//     nothing of it).
// [x] Display scale: per-monitor DPI aware (its manifest, and the calls looked up at run time). On
//     a display scaled to 125-200 % the window is as large as the system shows other programs;
//     the frame is stretched into it (ZoomedFrameView) and pointer positions mapped back.
//     Dragged onto a display of another scale, the window takes the rectangle Windows suggests
//     (WM_DPICHANGED), at the size it answered to WM_GETDPISCALEDSIZE, so that it stays under
//     the pointer; when the drag ends (WM_EXITSIZEMOVE) it is put wholly on the display that
//     holds most of it, sized by the same rule. Not shown under Wine, which has one scale for
//     every display: its arithmetic (PlaceClientNear) is tested headless; the end of a drag is
//     tested under Wine on one display.
// [x] Display changes: a display plugged in, removed or resized (WM_DISPLAYCHANGE) and a changed
//     work area (WM_SETTINGCHANGE with SPI_SETWORKAREA) place the window again by the start-up
//     rule. Under Wine in a virtual desktop, whose size the display settings change; Wine keeps
//     the work area that SPI_SETWORKAREA sets to the process that sets it, so there the message
//     is tested with the display's own work area.
// [x] Pacing: the common Session's pacer on timeGetTime; the game being the active application
//     (WM_ACTIVATEAPP) is its activity; between ticks asleep in MsgWaitForMultipleObjectsEx until
//     the next tick is due or a message arrives; the system timer at 1 ms only while active. Where
//     the system has pointer input (user32 exports GetPointerType: Windows 8 and later) the wait
//     also wakes for touch and pointer messages (WakeMask), which a finger's and a pen's input
//     are until the loop takes them from the queue; a wait refused for those bits goes on
//     without them. Wine has GetPointerType and takes the bits, but sends no pointer messages.
// [x] Present: only the rectangles that changed (the common FrameDamage), with SetDIBitsToDevice
//     at 1:1. A scaled window shows the common ScaledFrame, a smooth view of which only what the
//     changes reach is made again and sent; GDI's own smooth stretch would make the whole frame
//     again at every flip. WM_PAINT puts back the last frame, black before the first.
// [x] Mouse: every button's press and release and every move, through the common Session; the
//     window holds the mouse (SetCapture) while any button is down, as PointerFilter says.
//     Coordinates stay signed.
// [x] Touch and pens: Windows turns the first finger and a pen into mouse messages, marked as a
//     pen's or a finger's in their extra information (GetMessageExtraInfo); they go to the
//     Session as Device::Pen or Device::Touch (SourceOfMouseMessage), which keeps a quick tap for
//     the next tick: Windows sends a tap's press and release together once the finger lifts. Press
//     and hold and flicks are off for the window (WM_TABLET_QUERYSYSTEMGESTURESTATUS), so a finger
//     held still is a held left button that drags. A finger's right button, which only another
//     finger's gesture makes, counts as another contact: only the first finger counts. Tested
//     under Wine with SendInput's extra information, which Wine hands on as Windows does; the
//     pointer messages themselves, and Windows' holding back of the press, Wine does not have.
// [x] Keyboard: Tab and Shift+Tab, the arrows, Enter (either), Space, 1 to 4 of the row and the
//     keypad, and P (WM_KEYDOWN) go to the common Session as its neutral keys (Keys, in
//     backend.cpp); its key map gives them their meaning in the accessible mode (--pristupne).
//     The window names nothing to a screen reader.
// [x] Beep: MessageBeep(MB_OK), never waited for, in the default game.
// [x] Voice (--hlas): the common Mixer, the voice's line and the beep together, through winmm's
//     waveOut (wave_out.h), fed by a thread of its own while something sounds. Wine plays it
//     where it has a sound device; the tests read what is handed to waveOut (VORANKA_AUDIO_OUT).
//     No device: silent, and the beep is MessageBeep again; the game goes on. The library's
//     messages (a clip or the folder hlas missing) go to the standard error stream.
// [x] Failures: a tick that throws shows its text in MessageBoxW, owned by the game's window, and
//     writes it to the standard error stream where there is one. No tick runs while the box is
//     open (it runs its own message loop); the game's window stays enabled, so it repaints and its
//     close box works: a close then ends the box and the program. Closing the box retries.
// [x] Pictures: obr\ below the working directory; where it has none, obr\ beside voranka.exe,
//     the errors then naming that folder (main.cpp, the common PictureFolder).
// [x] Font: Windows' own Tahoma Bold through GDI, or the copy beside the program (fonts.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/common/damage.h"
#include "platform/common/options.h"
#include "platform/common/placement.h"
#include "platform/common/scaled.h"
#include "platform/common/session.h"
#include "platform/common/windows_rules.h"
#include "platform/win32/wave_out.h"
#include "platform/win32/windows_api.h"
#include "shell/game.h"

namespace voranka::win32 {

class Backend final : public Session {
 public:
  // Makes the window, hidden until run() shows it. Throws std::runtime_error when Windows gives
  // no window.
  explicit Backend(HINSTANCE instance, const Options& options = {});
  ~Backend() override;

  // Shows the window and runs the message loop until the window is closed; returns the exit code.
  int run(Game& game);

  void present(const Surface& surface) override;

 private:
  void play(Sound sound) override;
  void speak(const Utterance& line, std::span<const Clip* const> clips) override;
  void log(const std::string& message) override;
  void hold(bool on) override;
  void showError(const std::string& failure) override;
  void ticking(bool on) override;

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
  void closeBox();
  void key(WPARAM key, LPARAM flags);
  void press(Input::Button button, LPARAM at);
  void release(Input::Button button, LPARAM at);
  void move(LPARAM at);
  bool inside(int x, int y) const;

  HINSTANCE instance_;
  HWND window_ = nullptr;

  FrameDamage damage_;  // the last frame presented, for finding changes and for repaints
  ScaledFrame scaled_;  // the last frame presented as a scaled window shows it
  int clientW_ = SurfaceWidth;
  int clientH_ = SurfaceHeight;
  Rect view_{0, 0, SurfaceWidth, SurfaceHeight};
  SIZE held_{0, 0};  // the outer size the sizing frame is held at
  int dpi_ = StandardDpi;
  bool moving_ = false;  // the user drags the window (WM_ENTERSIZEMOVE to WM_EXITSIZEMOVE)
  std::uint32_t wake_ = WakeMask(false);  // the kinds of message that end the loop's wait

  std::unique_ptr<WaveOutput> audio_;  // with the voice on and a sound device

  bool fineTimer_ = false;  // timeBeginPeriod(1) in force
  bool quit_ = false;       // a close came while the error box was open
};

}  // namespace voranka::win32

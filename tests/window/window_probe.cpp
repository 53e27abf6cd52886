// What Windows itself says of the game's window, for the real-window tests of the Windows program
// under Wine, where the program draws its own frame inside its X window:
//   window_probe where   prints "frame X Y W H client X Y W H" in screen pixels
//   window_probe looks   prints the window's styles as words and its caption
//   window_probe close   posts WM_CLOSE to the window, as another program (Task Manager) would
//   window_probe repaint has the whole window painted afresh
//   window_probe tap X Y DEVICE
//                        a move to the screen pixel (X, Y), a left press and its release in one
//                        burst, as Windows sends a finger's tap once the finger has lifted. DEVICE
//                        is touch or pen (the mouse messages carry the pen's or the finger's
//                        signature in their extra information) or mouse (no signature)
//   window_probe drag X1 Y1 X2 Y2 DEVICE
//                        a press at (X1, Y1) held a third of a second, moves in steps to (X2, Y2)
//                        over half a second, held there a third of a second, and the release
//   window_probe gestures
//                        prints the window's answer to WM_TABLET_QUERYSYSTEMGESTURESTATUS in hex
//   window_probe display W H
//                        changes the display's size (a projector plugged in), as the system's
//                        display settings do
//   window_probe workarea W H
//                        makes the work area (0, 0, W, H) and tells the window that it changed
//   window_probe move X Y
//                        puts the window's outer frame at (X, Y), as another program may
// The window is the top-level window titled "VORANKA". Exits 1 when there is none.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// The extra information Windows gives the mouse messages it makes of a pen or a finger.
ULONG_PTR Signature(const std::wstring& device) {
  if (device == L"touch") return 0xFF515780;
  if (device == L"pen") return 0xFF515700;
  return 0;
}

INPUT Mouse(DWORD flags, int x, int y, ULONG_PTR extra) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  if (flags & MOUSEEVENTF_ABSOLUTE) {
    // Absolute positions are 0..65535 across the primary display.
    const LONG w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    input.mi.dx = static_cast<LONG>((static_cast<std::int64_t>(x) * 65536 + w - 1) / w);
    input.mi.dy = static_cast<LONG>((static_cast<std::int64_t>(y) * 65536 + h - 1) / h);
  }
  input.mi.dwExtraInfo = extra;
  return input;
}

constexpr DWORD MoveTo = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;

bool Send(std::vector<INPUT> inputs) {
  return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring job = argc > 1 ? argv[1] : L"";
  const auto number = [&](int i) { return i < argc ? std::wcstol(argv[i], nullptr, 10) : 0; };
  if (job == L"display" && argc == 4) {
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    mode.dmPelsWidth = static_cast<DWORD>(number(2));
    mode.dmPelsHeight = static_cast<DWORD>(number(3));
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    const LONG result = ChangeDisplaySettingsExW(nullptr, &mode, nullptr, 0, nullptr);
    if (result != DISP_CHANGE_SUCCESSFUL) std::fprintf(stderr, "window_probe: %ld\n", result);
    return result == DISP_CHANGE_SUCCESSFUL ? 0 : 1;
  }
  HWND window = FindWindowW(nullptr, L"VORANKA");
  if (!window) {
    std::fprintf(stderr, "window_probe: no window titled VORANKA\n");
    return 1;
  }
  if (job == L"where") {
    RECT frame{}, client{};
    GetWindowRect(window, &frame);
    GetClientRect(window, &client);
    POINT corner{0, 0};
    ClientToScreen(window, &corner);
    std::printf("frame %ld %ld %ld %ld client %ld %ld %ld %ld\n", frame.left, frame.top,
                frame.right - frame.left, frame.bottom - frame.top, corner.x, corner.y,
                client.right, client.bottom);
    return 0;
  }
  if (job == L"looks") {
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    const LONG_PTR ex = GetWindowLongPtrW(window, GWL_EXSTYLE);
    const struct {
      LONG_PTR bits;
      bool extended;
      const char* name;
    } flags[] = {{WS_CAPTION, false, "caption"},         {WS_SYSMENU, false, "sysmenu"},
                 {WS_THICKFRAME, false, "thickframe"},   {WS_MINIMIZEBOX, false, "minimizebox"},
                 {WS_MAXIMIZEBOX, false, "maximizebox"}, {WS_EX_TOOLWINDOW, true, "toolwindow"},
                 {WS_EX_APPWINDOW, true, "appwindow"}};
    for (const auto& flag : flags)
      if (((flag.extended ? ex : style) & flag.bits) == flag.bits) std::printf("%s ", flag.name);
    wchar_t title[64] = {};
    GetWindowTextW(window, title, 64);
    std::printf("title=%ls\n", title);
    return 0;
  }
  if (job == L"close") return PostMessageW(window, WM_CLOSE, 0, 0) ? 0 : 1;
  if (job == L"repaint") return InvalidateRect(window, nullptr, FALSE) ? 0 : 1;
  if (job == L"tap" && argc == 5) {
    const int x = number(2), y = number(3);
    const ULONG_PTR extra = Signature(argv[4]);
    return Send({Mouse(MoveTo, x, y, extra), Mouse(MOUSEEVENTF_LEFTDOWN, 0, 0, extra),
                 Mouse(MOUSEEVENTF_LEFTUP, 0, 0, extra)})
               ? 0
               : 1;
  }
  if (job == L"drag" && argc == 7) {
    const int x1 = number(2), y1 = number(3), x2 = number(4), y2 = number(5);
    const ULONG_PTR extra = Signature(argv[6]);
    if (!Send({Mouse(MoveTo, x1, y1, extra), Mouse(MOUSEEVENTF_LEFTDOWN, 0, 0, extra)})) return 1;
    Sleep(330);
    constexpr int Steps = 10;
    for (int i = 1; i <= Steps; ++i) {
      Send({Mouse(MoveTo, x1 + (x2 - x1) * i / Steps, y1 + (y2 - y1) * i / Steps, extra)});
      Sleep(50);
    }
    Sleep(330);
    return Send({Mouse(MOUSEEVENTF_LEFTUP, 0, 0, extra)}) ? 0 : 1;
  }
  if (job == L"gestures") {
    constexpr UINT QuerySystemGestureStatus = 0x02CC;
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(window, QuerySystemGestureStatus, 0, 0, SMTO_ABORTIFHUNG, 5000,
                             &answer))
      return 1;
    std::printf("%#llx\n", static_cast<unsigned long long>(answer));
    return 0;
  }
  if (job == L"workarea" && argc == 4) {
    RECT work{0, 0, static_cast<LONG>(number(2)), static_cast<LONG>(number(3))};
    if (!SystemParametersInfoW(SPI_SETWORKAREA, 0, &work, 0)) return 1;
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(window, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0, SMTO_ABORTIFHUNG, 5000,
                               &answer)
               ? 0
               : 1;
  }
  if (job == L"move" && argc == 4)
    return SetWindowPos(window, nullptr, number(2), number(3), 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE)
               ? 0
               : 1;
  std::fprintf(stderr,
               "usage: window_probe where | looks | close | repaint | tap X Y DEVICE | drag X1 Y1 "
               "X2 Y2 DEVICE | gestures | display W H | workarea W H | move X Y\n");
  return 2;
}

// What Windows itself says of the game's window, for the real-window tests of the Windows program
// under Wine, where the program draws its own frame inside its X window:
//   window_probe where   prints "frame X Y W H client X Y W H" in screen pixels
//   window_probe looks   prints the window's styles as words and its caption
//   window_probe close   posts WM_CLOSE to the window, as another program (Task Manager) would
//   window_probe repaint has the whole window painted afresh
// The window is the top-level window titled "VORANKA". Exits 1 when there is none.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

int wmain(int argc, wchar_t** argv) {
  const std::wstring job = argc > 1 ? argv[1] : L"";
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
  std::fprintf(stderr, "usage: window_probe where | looks | close | repaint\n");
  return 2;
}

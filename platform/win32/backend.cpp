#include "platform/win32/backend.h"

#include <chrono>
#include <stdexcept>

#include "platform/win32/unicode.h"

namespace voranka::win32 {
namespace {

constexpr wchar_t ClassName[] = L"VORANKA";
constexpr DWORD Style = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
constexpr DWORD ExStyle = WS_EX_TOOLWINDOW | WS_EX_APPWINDOW;
// Posted to itself to put the window back at its size.
constexpr UINT HoldSize = WM_APP + 1;

// The keys of the accessible mode and the voice's repeat key as Windows names them (virtual-key
// codes, which follow the keyboard layout: Z is where a Slovak keyboard has it), and the neutral
// keys they are; Tab with either Shift key held is ShiftTab. VK_RETURN is either Enter.
constexpr struct {
  WPARAM code;
  NeutralKey key;
} Keys[] = {
    {VK_RIGHT, NeutralKey::Right},  {VK_DOWN, NeutralKey::Down},
    {VK_LEFT, NeutralKey::Left},    {VK_UP, NeutralKey::Up},
    {VK_RETURN, NeutralKey::Enter}, {VK_SPACE, NeutralKey::Space},
    {'1', NeutralKey::Digit1},      {VK_NUMPAD1, NeutralKey::Digit1},
    {'2', NeutralKey::Digit2},      {VK_NUMPAD2, NeutralKey::Digit2},
    {'3', NeutralKey::Digit3},      {VK_NUMPAD3, NeutralKey::Digit3},
    {'4', NeutralKey::Digit4},      {VK_NUMPAD4, NeutralKey::Digit4},
    {'P', NeutralKey::P},           {'Z', NeutralKey::Z},
};

// Rows of pixels as the frame holds them: 0x00RRGGBB is blue, green, red, unused in memory,
// Windows' own order for a 32-bit bitmap. Negative height: the first row is the top one.
BITMAPINFO RowsInfo(int width, int rows) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -rows;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

// A function of a newer Windows, looked up when the program runs; null where Windows lacks it.
template <typename Function>
Function Lookup(const wchar_t* dll, const char* name) {
  HMODULE module = GetModuleHandleW(dll);
  // Only from Windows' own folder, never from the game's.
  if (!module) module = LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!module) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// Whether the system has pointer input, whose fingers and pens arrive as pointer messages first:
// Windows 8 and later, which have GetPointerType.
bool HasPointerInput() {
  using GetPointerType = BOOL(WINAPI*)(UINT32, DWORD*);
  return Lookup<GetPointerType>(L"user32.dll", "GetPointerType") != nullptr;
}

// Asks Windows 11 not to round the window's corners, which would clip the frame's corner pixels.
// Earlier versions do not know the attribute and refuse it, which changes nothing.
void KeepSquareCorners(HWND window) {
  using SetAttribute = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
  const auto set = Lookup<SetAttribute>(L"dwmapi.dll", "DwmSetWindowAttribute");
  if (!set) return;
  constexpr DWORD CornerPreference = 33;  // DWMWA_WINDOW_CORNER_PREFERENCE
  const int doNotRound = 1;               // DWMWCP_DONOTROUND
  set(window, CornerPreference, &doNotRound, sizeof doNotRound);
}

// Which pointer made the mouse message being handled: the mouse, a pen or a finger.
PointerSource MessageSource(bool otherButton) {
  return SourceOfMouseMessage(static_cast<std::uintptr_t>(GetMessageExtraInfo()), otherButton);
}

// Per-monitor DPI awareness, where the manifest has not set it already: Windows 10 1703 and
// later, then Windows 8.1, then system-wide awareness on Windows Vista and 7.
void BeDpiAware() {
  using SetContext = BOOL(WINAPI*)(HANDLE);
  if (const auto set = Lookup<SetContext>(L"user32.dll", "SetProcessDpiAwarenessContext")) {
    const HANDLE perMonitorV2 = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-4));
    const HANDLE perMonitor = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-3));
    if (set(perMonitorV2) || GetLastError() == ERROR_ACCESS_DENIED || set(perMonitor)) return;
  }
  using SetAwareness = HRESULT(WINAPI*)(int);
  if (const auto set = Lookup<SetAwareness>(L"shcore.dll", "SetProcessDpiAwareness")) {
    set(2);  // per monitor; refused when it is set already
    return;
  }
  using SetAware = BOOL(WINAPI*)();
  if (const auto set = Lookup<SetAware>(L"user32.dll", "SetProcessDPIAware")) set();
}

// The DPI in which the window's coordinates are given.
int WindowDpi(HWND window) {
  using ForWindow = UINT(WINAPI*)(HWND);
  if (const auto get = Lookup<ForWindow>(L"user32.dll", "GetDpiForWindow"))
    if (const UINT dpi = get(window)) return static_cast<int>(dpi);
  using ForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  if (const auto get = Lookup<ForMonitor>(L"shcore.dll", "GetDpiForMonitor")) {
    UINT x = 0, y = 0;
    if (SUCCEEDED(get(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), 0, &x, &y)) && x)
      return static_cast<int>(x);
  }
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : StandardDpi;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : StandardDpi;
}

Rect WorkArea(HMONITOR monitor) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(monitor, &info)) {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    info.rcWork = work;
  }
  const RECT& r = info.rcWork;
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// The error text on the standard error stream: the one the program was given (a pipe or a file,
// or Wine's terminal), else the console it was started from, if any.
void WriteToStandardError(const std::string& text) {
  const std::string line = text + "\r\n";
  const std::wstring wide = Utf16(line);
  HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0, written = 0;
  if (error && error != INVALID_HANDLE_VALUE) {
    if (GetConsoleMode(error, &mode))
      WriteConsoleW(error, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    else
      WriteFile(error, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    return;
  }
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  HANDLE console = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
  if (console != INVALID_HANDLE_VALUE) {
    WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    CloseHandle(console);
  }
  // Let go of it again, so that Ctrl+C typed there later does not end the game.
  FreeConsole();
}

}  // namespace

Backend::Backend(HINSTANCE instance, const Options& options)
    : Session(options), instance_(instance) {
  BeDpiAware();

  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  // A device context of the window's own, kept from frame to frame rather than got afresh for
  // each one.
  windowClass.style = CS_OWNDC;
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = static_cast<HICON>(
      LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
  windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                      GetSystemMetrics(SM_CXSMICON),
                                                      GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = ClassName;
  if (!RegisterClassExW(&windowClass)) throw std::runtime_error("Cannot open the window");

  // Made at the designed spot, so that it starts on the display that holds it; placed properly
  // once its DPI is known.
  window_ =
      CreateWindowExW(ExStyle, ClassName, L"VORANKA", Style, DesignedFrameLeft, DesignedFrameTop,
                      SurfaceWidth, SurfaceHeight, nullptr, nullptr, instance, this);
  if (!window_) throw std::runtime_error("Cannot open the window");
  KeepSquareCorners(window_);
  wake_ = WakeMask(HasPointerInput());
  place();
  if (voice()) audio_ = WaveOutput::Open();
}

Backend::~Backend() {
  if (fineTimer_) timeEndPeriod(1);
  if (window_) DestroyWindow(window_);
  UnregisterClassW(ClassName, instance_);
}

LRESULT CALLBACK Backend::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    auto* self = static_cast<Backend*>(create->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<Backend*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    self->window_ = nullptr;
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return self->handle(message, wParam, lParam);
}

Borders Backend::bordersAt(int dpi) const {
  RECT r{0, 0, 0, 0};
  using Adjust = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  const auto adjust = Lookup<Adjust>(L"user32.dll", "AdjustWindowRectExForDpi");
  if (!adjust || !adjust(&r, Style, FALSE, ExStyle, static_cast<UINT>(dpi)))
    AdjustWindowRectEx(&r, Style, FALSE, ExStyle);
  return {-r.top, -r.left, r.bottom, r.right};
}

// Puts the outer frame at its designed position, or as near to it as keeps the window wholly on
// the work area of its display, scaled down where the window would not fit at all.
void Backend::place() {
  dpi_ = WindowDpi(window_);
  const Rect work = WorkArea(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY));
  moveTo(PlaceClient(work, bordersAt(dpi_), dpi_), dpi_);
}

// Places the window again, by the same rule as at start-up, when a display or the work area has
// changed: a projector plugged in, a display's size changed, the task bar moved.
void Backend::placeAgain() {
  if (IsIconic(window_)) return;
  place();
}

// Once the user has moved the window, keeps the whole of it on the display that holds most of it,
// at the size the same rule gives there.
void Backend::keepOnScreen() {
  if (IsIconic(window_) || IsZoomed(window_)) return;
  RECT frame{};
  GetWindowRect(window_, &frame);
  dpi_ = WindowDpi(window_);
  const Borders borders = bordersAt(dpi_);
  const Rect work = WorkArea(MonitorFromRect(&frame, MONITOR_DEFAULTTONEAREST));
  const Rect client = PlaceClientNear(work, borders, dpi_, {frame.left, frame.top});
  RECT now{};
  GetClientRect(window_, &now);
  if (client.x - borders.left == frame.left && client.y - borders.top == frame.top &&
      client.w == now.right && client.h == now.bottom)
    return;
  moveTo(client, dpi_);
}

// The outer size the window takes at `dpi` on the display under the pointer (where a drag takes
// it) or, when no drag runs, on its own.
SIZE Backend::sizeAt(int dpi) const {
  POINT pointer{};
  HMONITOR monitor = moving_ && GetCursorPos(&pointer)
                         ? MonitorFromPoint(pointer, MONITOR_DEFAULTTONEAREST)
                         : MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST);
  const Borders borders = bordersAt(dpi);
  const Rect client = PlaceClient(WorkArea(monitor), borders, dpi);
  return {client.w + borders.left + borders.right, client.h + borders.top + borders.bottom};
}

// Gives the window the client area `client`, and holds its sizing frame at that size.
void Backend::moveTo(Rect client, int dpi) {
  const Borders borders = bordersAt(dpi);
  held_ = {client.w + borders.left + borders.right, client.h + borders.top + borders.bottom};
  SetWindowPos(window_, nullptr, client.x - borders.left, client.y - borders.top, held_.cx,
               held_.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  // Where the frame the window system draws differs from the one it told of, the client area is
  // mended to the size asked for.
  RECT got{};
  GetClientRect(window_, &got);
  if (got.right != client.w || got.bottom != client.h) {
    held_.cx += client.w - got.right;
    held_.cy += client.h - got.bottom;
    SetWindowPos(window_, nullptr, 0, 0, held_.cx, held_.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
  }
  updateView();
}

void Backend::updateView() {
  RECT client{};
  GetClientRect(window_, &client);
  clientW_ = client.right;
  clientH_ = client.bottom;
  view_ = ZoomedFrameView(clientW_, clientH_);
  if (!oneToOne()) scaled_.resize(view_.w, view_.h);
}

bool Backend::oneToOne() const {
  return view_.w == SurfaceWidth && view_.h == SurfaceHeight;
}

// Puts rectangles of the frame, or of its scaled view, into the window.
void Backend::put(HDC dc, const std::vector<Rect>& rects) {
  const Pixel* pixels = oneToOne() ? damage_.frame() : scaled_.pixels();
  const int width = oneToOne() ? SurfaceWidth : scaled_.width();
  for (const Rect& r : rects) {
    // Each rectangle's rows as a bitmap of their own, so that its first row is row 0 whichever
    // way up Windows counts the source.
    const BITMAPINFO rows = RowsInfo(width, r.h);
    SetDIBitsToDevice(dc, view_.x + r.x, view_.y + r.y, static_cast<DWORD>(r.w),
                      static_cast<DWORD>(r.h), r.x, 0, 0, static_cast<UINT>(r.h),
                      pixels + static_cast<size_t>(r.y) * width, &rows, DIB_RGB_COLORS);
  }
}

// Shows the last frame presented, or black before the first, in the whole client area.
void Backend::show(HDC dc) {
  const Rect v = view_;
  const RECT bands[] = {{0, 0, clientW_, v.y},
                        {0, v.y + v.h, clientW_, clientH_},
                        {0, v.y, v.x, v.y + v.h},
                        {v.x + v.w, v.y, clientW_, v.y + v.h}};
  for (const RECT& band : bands)
    if (band.right > band.left && band.bottom > band.top)
      FillRect(dc, &band, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  if (!oneToOne()) scaled_.update(damage_.frame(), {});  // made afresh after a resize
  put(dc, {{0, 0, v.w, v.h}});
}

// Sends on only what differs from the frame the window shows already; nothing for the same frame.
// A scaled window gets the view pixels that the changes reach, made again smoothly.
void Backend::present(const Surface& surface) {
  const std::vector<Rect>& changed = damage_.take(surface);
  if (changed.empty()) return;
  HDC dc = GetDC(window_);
  if (!dc) return;
  put(dc, oneToOne() ? changed : scaled_.update(damage_.frame(), changed));
  ReleaseDC(window_, dc);
}

// The default game keeps the system's own beep. With the voice on, the beep is the common tone in
// the same stream as the voice, at one loudness with it as on the other platforms: the system's
// beep is whatever sound the user's scheme gives it, at its own level, or none.
void Backend::play(Sound /*sound*/) {
  if (audio_)
    audio_->beep();
  else
    MessageBeep(MB_OK);
}

void Backend::speak(const Utterance& /*line*/, std::span<const Clip* const> clips) {
  if (audio_) audio_->say(clips);
}

void Backend::log(const std::string& message) {
  WriteToStandardError(message);
}

// The system timer at 1 ms while ticks come, so that a sleep until the next tick ends on time;
// only then, as it costs the whole machine power.
void Backend::ticking(bool on) {
  if (on && !fineTimer_) {
    fineTimer_ = timeBeginPeriod(1) == TIMERR_NOERROR;
  } else if (!on && fineTimer_) {
    timeEndPeriod(1);
    fineTimer_ = false;
  }
}

// Keys, as the session's neutral keys; the session knows what they mean.
void Backend::key(WPARAM code, LPARAM flags) {
  const bool repeated = flags & (LPARAM{1} << 30);  // held down: the key was down already
  if (code == VK_TAB) {
    keyDown(GetKeyState(VK_SHIFT) < 0 ? NeutralKey::ShiftTab : NeutralKey::Tab, repeated,
            timeGetTime());
    return;
  }
  for (const auto& entry : Keys)
    if (entry.code == code) keyDown(entry.key, repeated, timeGetTime());
}

bool Backend::inside(int x, int y) const {
  return x >= 0 && y >= 0 && x < clientW_ && y < clientH_;
}

void Backend::hold(bool on) {
  if (on)
    SetCapture(window_);
  else if (GetCapture() == window_)
    ReleaseCapture();
}

// Each mouse message goes to the session as the mouse's, a pen's or a finger's, as its extra
// information says; the session's Input applies each device's rules.
void Backend::move(LPARAM at) {
  const PointerSource source = MessageSource(false);
  const int x = GET_X_LPARAM(at), y = GET_Y_LPARAM(at);
  pointerMove(source.device, source.id, ToSurface(view_, x, y), inside(x, y));
}

void Backend::press(Input::Button button, LPARAM at) {
  const PointerSource source = MessageSource(button != Input::Button::Left);
  // Held for every button, so that every release is seen wherever it happens.
  pointerDown(source.device, source.id, button,
              ToSurface(view_, GET_X_LPARAM(at), GET_Y_LPARAM(at)));
}

void Backend::release(Input::Button button, LPARAM at) {
  const PointerSource source = MessageSource(button != Input::Button::Left);
  const int x = GET_X_LPARAM(at), y = GET_Y_LPARAM(at);
  pointerUp(source.device, source.id, button, ToSurface(view_, x, y), inside(x, y));
}

LRESULT Backend::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  using Button = Input::Button;
  switch (message) {
    case WM_ACTIVATEAPP:
      setActive(wParam != FALSE, timeGetTime());
      return 0;
    case WM_KEYDOWN:
      key(wParam, lParam);
      return 0;
    case WM_MOUSEMOVE:
      move(lParam);
      return 0;
    case WM_LBUTTONDOWN:
      press(Button::Left, lParam);
      return 0;
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      press(Button::Other, lParam);
      return 0;
    case WM_XBUTTONDOWN:
      press(Button::Other, lParam);
      return TRUE;
    case WM_LBUTTONUP:
      release(Button::Left, lParam);
      return 0;
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      release(Button::Other, lParam);
      return 0;
    case WM_XBUTTONUP:
      release(Button::Other, lParam);
      return TRUE;
    case WM_CAPTURECHANGED:
      // Taken away by another window while a button was down: the hold ends, as with the focus.
      if (reinterpret_cast<HWND>(lParam) != window_) pointerLost();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint covers everything
    case WM_PAINT: {
      PAINTSTRUCT paint;
      if (HDC dc = BeginPaint(window_, &paint)) {
        show(dc);
        EndPaint(window_, &paint);
      }
      return 0;
    }
    case WM_SIZE:
      updateView();
      InvalidateRect(window_, nullptr, FALSE);
      return 0;
    case WM_WINDOWPOSCHANGING: {
      // The sizing frame's limits (WM_GETMINMAXINFO) hold the window at its size. A window
      // manager (Wine's) may have resized its own window regardless: that is put back.
      auto* position = reinterpret_cast<WINDOWPOS*>(lParam);
      const bool resized = !(position->flags & SWP_NOSIZE) && held_.cx > 0 &&
                           (position->cx != held_.cx || position->cy != held_.cy);
      const LRESULT result = DefWindowProcW(window_, message, wParam, lParam);
      if (resized) PostMessageW(window_, HoldSize, 0, 0);
      return result;
    }
    case HoldSize:
      if (IsIconic(window_) || IsZoomed(window_)) return 0;
      SetWindowPos(window_, nullptr, 0, 0, held_.cx, held_.cy,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE | SWP_FRAMECHANGED);
      return 0;
    case WM_GETMINMAXINFO:
      if (held_.cx > 0) {
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        limits->ptMinTrackSize = {held_.cx, held_.cy};
        limits->ptMaxTrackSize = {held_.cx, held_.cy};
      }
      return 0;
    case 0x02CC:  // WM_TABLET_QUERYSYSTEMGESTURESTATUS
      // A finger held still is a held left button that drags, not a right click; no flicks.
      return GestureStatus;
    case WM_DISPLAYCHANGE:
      placeAgain();
      return 0;
    case WM_SETTINGCHANGE:
      if (wParam == SPI_SETWORKAREA) placeAgain();
      return DefWindowProcW(window_, message, wParam, lParam);
    case WM_ENTERSIZEMOVE:
      moving_ = true;
      return 0;
    case WM_EXITSIZEMOVE:
      moving_ = false;
      keepOnScreen();
      return 0;
    case 0x02E4: {  // WM_GETDPISCALEDSIZE: the size the window will take at a new scale
      *reinterpret_cast<SIZE*>(lParam) = sizeAt(LOWORD(wParam));
      return TRUE;
    }
    case 0x02E0: {  // WM_DPICHANGED: moved onto a display of another scale
      dpi_ = HIWORD(wParam);
      const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
      if (moving_) {
        // While the user drags it, the window goes where Windows suggests, at the size it was
        // told (WM_GETDPISCALEDSIZE): under the pointer as it was. It is put wholly on a display
        // once the drag ends.
        held_ = {suggested.right - suggested.left, suggested.bottom - suggested.top};
        SetWindowPos(window_, nullptr, suggested.left, suggested.top, held_.cx, held_.cy,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        updateView();
      } else {
        const Rect work = WorkArea(MonitorFromRect(&suggested, MONITOR_DEFAULTTONEAREST));
        moveTo(PlaceClientNear(work, bordersAt(dpi_), dpi_, {suggested.left, suggested.top}), dpi_);
      }
      return 0;
    }
    case WM_ENABLE:
      // The error box disables the window it belongs to; this one stays enabled, so that its
      // close box still ends the game. Its pointer reports go nowhere while the box is open.
      if (!wParam && boxOpen()) EnableWindow(window_, TRUE);
      return 0;
    case WM_CLOSE:
      if (boxOpen()) {
        quit_ = true;
        closeBox();
      } else {
        DestroyWindow(window_);
      }
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window_, message, wParam, lParam);
  }
}

// Ends the error box as its OK button would.
void Backend::closeBox() {
  struct Search {
    HWND owner;
    HWND box;
  } search{window_, nullptr};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND candidate, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        wchar_t kind[8] = {};
        GetClassNameW(candidate, kind, 8);
        if (GetWindow(candidate, GW_OWNER) != s->owner || lstrcmpW(kind, L"#32770") != 0)
          return TRUE;
        s->box = candidate;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  if (search.box) PostMessageW(search.box, WM_COMMAND, IDOK, 0);
}

void Backend::showError(const std::string& failure) {
  WriteToStandardError(failure);
  // MessageBoxW runs its own message loop until the box is closed: no tick runs meanwhile, and
  // this window's messages (repaints, the close) still reach handle().
  MessageBoxW(window_, Utf16(ErrorBoxText(failure)).c_str(), L"Error", MB_OK | MB_ICONERROR);
  boxClosed();
  if (quit_ && window_) DestroyWindow(window_);
}

int Backend::run(Game& game) {
  attach(game);
  ShowWindow(window_, SW_SHOWNORMAL);
  SetForegroundWindow(window_);
  UpdateWindow(window_);
  MSG message;
  for (;;) {
    // Asleep until a message comes, or until the next tick is due while the game is active; when
    // it is due already, only a look whether messages wait. A wait that ends for the tick is
    // the loop's one call to Windows in that tick.
    const std::optional<std::uint32_t> due = untilTick(timeGetTime());
    const DWORD wait = due ? *due : INFINITE;
    const DWORD woke = MsgWaitForMultipleObjectsEx(0, nullptr, wait, wake_, MWMO_INPUTAVAILABLE);
    if (woke == WAIT_FAILED && wake_ != WakeMask(false)) {
      // A system that refuses the touch and pointer bits has no such messages to wake for.
      wake_ = WakeMask(false);
      continue;
    }
    if (woke != WAIT_TIMEOUT) {
      // Every waiting message first, then the tick when it is due.
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
          detach();
          return static_cast<int>(message.wParam);
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
    }
    tickIfDue(timeGetTime());
  }
}

}  // namespace voranka::win32

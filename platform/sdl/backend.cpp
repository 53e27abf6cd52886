#include "platform/sdl/backend.h"

#include <SDL_syswm.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

#include "platform/common/fonts.h"
#include "platform/common/placement.h"
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#endif

#include "platform/sdl/quiet_stderr.h"

namespace voranka::sdl {
namespace {

constexpr int FrameBytes = SurfaceWidth * SurfaceHeight * 4;

// The keys of the accessible mode and the voice's repeat key as SDL names them (by the keyboard
// layout's letters: Z is where a Slovak keyboard has it), and the neutral keys they are; Tab with
// either Shift key held is ShiftTab.
constexpr struct {
  SDL_Keycode code;
  NeutralKey key;
} Keys[] = {
    {SDLK_RIGHT, NeutralKey::Right},  {SDLK_DOWN, NeutralKey::Down},
    {SDLK_LEFT, NeutralKey::Left},    {SDLK_UP, NeutralKey::Up},
    {SDLK_RETURN, NeutralKey::Enter}, {SDLK_KP_ENTER, NeutralKey::Enter},
    {SDLK_SPACE, NeutralKey::Space},  {SDLK_1, NeutralKey::Digit1},
    {SDLK_KP_1, NeutralKey::Digit1},  {SDLK_2, NeutralKey::Digit2},
    {SDLK_KP_2, NeutralKey::Digit2},  {SDLK_3, NeutralKey::Digit3},
    {SDLK_KP_3, NeutralKey::Digit3},  {SDLK_4, NeutralKey::Digit4},
    {SDLK_KP_4, NeutralKey::Digit4},  {SDLK_p, NeutralKey::P},
    {SDLK_z, NeutralKey::Z},
};

#if defined(SDL_VIDEO_DRIVER_X11)
XErrorHandler xlibsOwn = nullptr;

// SDL wakes its own wait for events by sending an event, from a second connection, to a window
// of ours: the window that was newest when the wait began. When that is the error box, closed
// by the key that woke the wait, the server may take the box's destruction first and refuse the
// event. Nothing is lost by that; Xlib's own handler would end the program.
int IgnoreWakeupsOfClosedWindows(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return xlibsOwn ? xlibsOwn(display, error) : 0;
}
#endif

// Before SDL opens its connections: SDL's handler, set then, passes every error on to this one.
void KeepWakeupsHarmless() {
#if defined(SDL_VIDEO_DRIVER_X11)
  static const bool once = [] {
    xlibsOwn = XSetErrorHandler(IgnoreWakeupsOfClosedWindows);
    return true;
  }();
  (void)once;
#endif
}

// A tool window's frame: the close box and the window menu, no minimise or maximise box, no
// resizing. SDL has no such style of its own; on X11 the Motif hints ask the window manager.
void OfferCloseBoxOnly(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  constexpr long FunctionsAndDecorations = 1 | 2;
  constexpr long MoveAndClose = 4 | 32;
  constexpr long BorderTitleAndMenu = 2 | 8 | 16;
  const long hints[5] = {FunctionsAndDecorations, MoveAndClose, BorderTitleAndMenu, 0, 0};
  Display* display = info.info.x11.display;
  const Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(display, info.info.x11.window, motif, motif, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(hints), 5);
#else
  (void)window;
#endif
}

// Whether a window manager runs, to put decorations around the window.
bool WindowManagerRuns(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                        XA_WINDOW, &type, &format, &count, &after, &data);
  if (data) XFree(data);
  return status == Success && type == XA_WINDOW && count == 1;
#else
  (void)window;
  return true;
#endif
}

// Has the X server tell of changes to the root window's properties, among them the window
// manager's _NET_WORKAREA: the usable area changes when a panel comes or goes, and when the
// screen's size changes. The reports come as SDL_SYSWMEVENT.
void WatchWorkArea(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, root, &attributes)) return;
  XSelectInput(display, root, attributes.your_event_mask | PropertyChangeMask);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#else
  (void)window;
#endif
}

// Whether a window system's report says the usable area of the desktop changed.
bool WorkAreaChanged(const SDL_SysWMmsg* message) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (!message || message->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& event = message->msg.x11.event;
  if (event.type != PropertyNotify) return false;
  const XPropertyEvent& property = event.xproperty;
  return property.window == DefaultRootWindow(property.display) &&
         property.atom == XInternAtom(property.display, "_NET_WORKAREA", True);
#else
  (void)message;
  return false;
#endif
}

}  // namespace

Backend::Backend(const Options& options) : Session(options), box_(FindFontFile) {
  // The pointer is held by hand while any button is down; PointerFilter says when.
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
  // A click that activates the window is a click like any other.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The window's pixels go to the display as they are, a few rectangles at a time; through
  // OpenGL every present would upload and draw the whole frame.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  KeepWakeupsHarmless();
  // A window on the desktop or nothing: without a display SDL would fall back to a driver with no
  // window at all, and the game would run where nobody sees it. SDL_VIDEODRIVER still chooses.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
  if (SDL_Init(SDL_INIT_VIDEO) != 0)
    throw std::runtime_error(std::string("Cannot open the window: ") + SDL_GetError());

  window_ = SDL_CreateWindow("VORANKA", DesignedFrameLeft, DesignedFrameTop, SurfaceWidth,
                             SurfaceHeight, SDL_WINDOW_HIDDEN);
  if (!window_) throw std::runtime_error(std::string("Cannot open the window: ") + SDL_GetError());
  frameSurface_ = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Pixel*>(damage_.frame()),
                                                     SurfaceWidth, SurfaceHeight, 32,
                                                     SurfaceWidth * 4, SDL_PIXELFORMAT_RGB888);
  if (!frameSurface_) throw std::runtime_error(std::string("Cannot draw: ") + SDL_GetError());
  SDL_SetSurfaceBlendMode(frameSurface_, SDL_BLENDMODE_NONE);

  OfferCloseBoxOnly(window_);
  SDL_ShowWindow(window_);
  placeWindow();
  SDL_RaiseWindow(window_);
  WatchWorkArea(window_);
  updateView();
  if (!SDL_GetWindowSurface(window_)) {
    // A video driver with no window pixels of its own: SDL's texture-backed ones, then.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
    if (!SDL_GetWindowSurface(window_))
      throw std::runtime_error(std::string("Cannot draw: ") + SDL_GetError());
  }
  show();  // black before the first frame
  openAudio();
}

Backend::~Backend() {
  box_.close();
  if (audio_) SDL_CloseAudioDevice(audio_);
  if (scaledSurface_) SDL_FreeSurface(scaledSurface_);
  if (frameSurface_) SDL_FreeSurface(frameSurface_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

// Puts the outer frame at its designed position, or as near to it as keeps the window wholly on
// the display's usable area, scaled down where the window would not fit at all.
void Backend::placeWindow() {
  // The window manager tells the decorations' sizes only once the window is mapped; without a
  // window manager there are none to wait for.
  Borders borders;
  const std::uint32_t start = SDL_GetTicks();
  for (bool wait = WindowManagerRuns(window_); wait;) {
    SDL_PumpEvents();
    if (SDL_GetWindowBordersSize(window_, &borders.top, &borders.left, &borders.bottom,
                                 &borders.right) != 0)
      break;  // this video driver cannot tell: place the client area
    if (borders.top || borders.left || borders.bottom || borders.right) break;
    if (SDL_GetTicks() - start > 300) break;  // a window manager that puts no decorations
    SDL_Delay(5);
  }

  const int display = SDL_GetWindowDisplayIndex(window_);
  SDL_Rect usable;
  if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return;
  const Rect client = PlaceClient({usable.x, usable.y, usable.w, usable.h}, borders);
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (client.w != w || client.h != h) SDL_SetWindowSize(window_, client.w, client.h);
  SDL_SetWindowPosition(window_, client.x, client.y);
}

// The device asks for its next samples, on SDL's audio thread.
void Backend::FillAudio(void* mixer, Uint8* stream, int bytes) {
  static_cast<Mixer*>(mixer)->mix(
      {reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / 2});
}

// 16-bit mono at 48 kHz (SDL converts to what the device takes), pulled from the mixer in blocks
// of 1024 samples, 21 ms: a line starts within a block of the frame that says it.
void Backend::openAudio() {
  const QuietStderr quiet;  // the drivers' probing noise; a missing sound card is no failure
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;  // no sound, and no failure either
  constexpr int Rate = 48000;
  mixer_.emplace(Rate);
  SDL_AudioSpec wanted{};
  wanted.freq = Rate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  wanted.callback = FillAudio;
  wanted.userdata = &*mixer_;
  audio_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (!audio_) {
    mixer_.reset();
    return;
  }
  SDL_PauseAudioDevice(audio_, 0);
}

void Backend::play(Sound /*sound*/) {
  if (mixer_) mixer_->beep();
}

void Backend::speak(const Utterance& /*line*/, std::span<const Clip* const> clips) {
  if (mixer_) mixer_->say(clips);
}

void Backend::updateView() {
  SDL_GetWindowSize(window_, &clientW_, &clientH_);
  view_ = FrameView(clientW_, clientH_);
  const bool oneToOne = view_.w == SurfaceWidth && view_.h == SurfaceHeight;
  if (scaledSurface_ &&
      (oneToOne || scaledSurface_->w != view_.w || scaledSurface_->h != view_.h)) {
    SDL_FreeSurface(scaledSurface_);
    scaledSurface_ = nullptr;
  }
  if (oneToOne || scaledSurface_) return;
  scaled_.resize(view_.w, view_.h);
  scaledSurface_ =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Pixel*>(scaled_.pixels()), view_.w, view_.h, 32,
                                         view_.w * 4, SDL_PIXELFORMAT_RGB888);
  if (scaledSurface_) SDL_SetSurfaceBlendMode(scaledSurface_, SDL_BLENDMODE_NONE);
}

// Copies rectangles of the frame, or of its scaled view, into the window surface and sends them.
void Backend::put(SDL_Surface* target, const std::vector<Rect>& rects) {
  SDL_Surface* source = scaledSurface_ ? scaledSurface_ : frameSurface_;
  sent_.clear();
  for (const Rect& r : rects) {
    SDL_Rect from{r.x, r.y, r.w, r.h};
    SDL_Rect to{view_.x + r.x, view_.y + r.y, r.w, r.h};
    SDL_BlitSurface(source, &from, target, &to);
    sent_.push_back({view_.x + r.x, view_.y + r.y, r.w, r.h});
  }
  if (!sent_.empty())
    SDL_UpdateWindowSurfaceRects(window_, sent_.data(), static_cast<int>(sent_.size()));
}

// Sends on only what differs from the frame the window shows already; nothing for the same frame.
// A scaled window gets the view pixels that the changes reach, made again smoothly.
void Backend::present(const Surface& surface) {
  const std::vector<Rect>& changed = damage_.take(surface);
  if (changed.empty()) return;
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (!target || target != shownOn_) {
    show();
    return;
  }
  put(target, scaledSurface_ ? scaled_.update(damage_.frame(), changed) : changed);
}

// Shows the last frame presented, or black before the first, in the whole window.
void Backend::show() {
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  shownOn_ = target;
  if (!target) return;
  if (target->w != view_.w || target->h != view_.h)
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
  if (scaledSurface_) scaled_.update(damage_.frame(), {});  // made afresh after a resize
  SDL_Rect to{view_.x, view_.y, view_.w, view_.h};
  SDL_BlitSurface(scaledSurface_ ? scaledSurface_ : frameSurface_, nullptr, target, &to);
  SDL_UpdateWindowSurface(window_);
}

bool Backend::pointerInside(int x, int y) const {
  return x >= 0 && y >= 0 && x < clientW_ && y < clientH_;
}

// Without a button down SDL clamps positions to the window: the pointer leaving it, or a
// release outside that ends the hold, comes as a move to the window's edge. Such a move is
// checked against where the pointer really is.
bool Backend::reallyInside(int x, int y) const {
  if (x != 0 && y != 0 && x != clientW_ - 1 && y != clientH_ - 1) return true;
  int globalX = 0, globalY = 0, windowX = 0, windowY = 0;
  SDL_GetGlobalMouseState(&globalX, &globalY);
  SDL_GetWindowPosition(window_, &windowX, &windowY);
  return pointerInside(globalX - windowX, globalY - windowY);
}

void Backend::hold(bool on) {
  SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

void Backend::showError(const std::string& failure) {
  std::fprintf(stderr, "%s\n", failure.c_str());
  std::fflush(stderr);
  // Where the box cannot be made (no font to write its text in), the system's own box reports,
  // and blocks the loop while it is open.
  if (!box_.open(window_, ErrorBoxText(failure))) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", ErrorBoxText(failure).c_str(), window_);
    takeFocus();  // it was closed just now, by the player's hand
    boxClosed();
  }
}

// Raises the game's window and gives it the input focus. Without a window manager nobody else
// would: a window that goes away leaves the focus nowhere.
void Backend::takeFocus() {
  SDL_RaiseWindow(window_);
  SDL_SetWindowInputFocus(window_);
}

// While the error box is open, its own events go to it; the game's window is repainted and can be
// closed, and the session holds its pointer's and keys' reports back.
bool Backend::handleBox(const SDL_Event& event) {
  if (!box_.isOpen() || !box_.owns(event)) return false;
  // Closed while it had the focus, the box hands it back to the game's window, whether or not a
  // window manager would: the retry then runs at once. Closed while another program has the
  // focus, it leaves the focus there.
  const bool focused = box_.focused();
  box_.handle(event);
  if (box_.isOpen()) return true;
  if (focused) takeFocus();
  boxClosed();
  return true;
}

// Keys, as the session's neutral keys; the session knows what they mean.
void Backend::keyEvent(const SDL_KeyboardEvent& event) {
  const SDL_Keycode code = event.keysym.sym;
  const bool repeated = event.repeat != 0;
  if (code == SDLK_TAB) {
    keyDown((event.keysym.mod & KMOD_SHIFT) ? NeutralKey::ShiftTab : NeutralKey::Tab, repeated,
            clock());
    return;
  }
  for (const auto& entry : Keys)
    if (entry.code == code) keyDown(entry.key, repeated, clock());
}

// Mouse reports, the first finger's among them: SDL marks those it makes of a touch screen.
void Backend::pointerEvent(const SDL_Event& event) {
  using Button = Input::Button;
  switch (event.type) {
    case SDL_MOUSEMOTION: {
      const Device device = event.motion.which == SDL_TOUCH_MOUSEID ? Device::Touch : Device::Mouse;
      // While a button is down the pointer is held and every position is true.
      const int x = event.motion.x, y = event.motion.y;
      const bool inside = pointerInside(x, y) && (holding() || reallyInside(x, y));
      pointerMove(device, 0, ToSurface(view_, x, y), inside);
      break;
    }
    case SDL_MOUSEBUTTONDOWN: {
      const Device device = event.button.which == SDL_TOUCH_MOUSEID ? Device::Touch : Device::Mouse;
      const Button button = event.button.button == SDL_BUTTON_LEFT ? Button::Left : Button::Other;
      // Held for every button: X's own implicit grab does not survive the pointer leaving and
      // re-entering the window, and a release that SDL never sees makes it drop the next press.
      pointerDown(device, 0, button, ToSurface(view_, event.button.x, event.button.y));
      break;
    }
    case SDL_MOUSEBUTTONUP: {
      const Device device = event.button.which == SDL_TOUCH_MOUSEID ? Device::Touch : Device::Mouse;
      const Button button = event.button.button == SDL_BUTTON_LEFT ? Button::Left : Button::Other;
      const int x = event.button.x, y = event.button.y;
      pointerUp(device, 0, button, ToSurface(view_, x, y), pointerInside(x, y));
      break;
    }
    default:
      break;
  }
}

bool Backend::handle(const SDL_Event& event) {
  if (handleBox(event)) return !quit_;
  switch (event.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_DISPLAYEVENT:
      // A display added, removed or turned: the window goes where it would at start-up.
      placeWindow();
      break;
    case SDL_SYSWMEVENT:
      if (WorkAreaChanged(event.syswm.msg)) placeWindow();
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          setActive(true, clock());
          // SDL holds the pointer only for a focused window: a press that came before the focus
          // it brought is held from now on.
          if (holding()) hold(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          setActive(false, clock());
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          updateView();
          show();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          show();
          break;
        case SDL_WINDOWEVENT_CLOSE:
          quit_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      pointerEvent(event);
      break;
    case SDL_KEYDOWN:
      keyEvent(event.key);
      break;
    default:
      break;
  }
  return !quit_;
}

std::uint32_t Backend::clock() const {
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - clockStart_).count());
}

int Backend::run(Game& game) {
  attach(game);
  setActive(SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS, clock());
  SDL_Event event;
  // Every waiting report first, then the tick when it is due; until the window is to close.
  for (;;) {
    while (SDL_PollEvent(&event))
      if (!handle(event)) break;
    if (quit_) break;
    const std::uint32_t now = clock();
    const std::optional<std::uint32_t> wait = untilTick(now);
    if (!wait) {
      // No tick coming (the error box open, no focus, paused): asleep until a report comes.
      if (SDL_WaitEventTimeout(&event, -1)) handle(event);
    } else if (*wait == 0) {
      tickIfDue(now);
    } else if (*wait > 1) {
      // Asleep until a report comes or the tick is nearly due, then to the very millisecond at
      // which it is due, so that ticks keep their interval and not one millisecond more.
      if (SDL_WaitEventTimeout(&event, static_cast<int>(*wait - 1))) handle(event);
    } else {
      std::this_thread::sleep_until(clockStart_ + std::chrono::milliseconds(now + *wait));
    }
    if (quit_) break;
  }
  detach();
  return 0;
}

}  // namespace voranka::sdl

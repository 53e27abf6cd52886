#include "platform/sdl/desktop.h"

#include <SDL_syswm.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <thread>

#include "platform/fonts.h"
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include "platform/sdl/quiet_stderr.h"

namespace voranka::desktop {
namespace {

constexpr int FrameBytes = SurfaceWidth * SurfaceHeight * 4;

// A short, soft alert tone: 880 Hz for 120 ms, with a 6 ms attack and a smooth decay.
std::vector<std::int16_t> AlertTone(int sampleRate) {
  constexpr double Pi = 3.14159265358979323846;
  constexpr double Frequency = 880.0;
  constexpr double Length = 0.120;
  constexpr double Attack = 0.006;
  constexpr double Peak = 0.3 * 32767.0;
  const int count = static_cast<int>(Length * sampleRate);
  std::vector<std::int16_t> samples(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    const double rise = t < Attack ? t / Attack : 1.0;
    const double fall = 1.0 - t / Length;
    const double envelope = rise * fall * fall;
    samples[static_cast<size_t>(i)] =
        static_cast<std::int16_t>(Peak * envelope * std::sin(2.0 * Pi * Frequency * t));
  }
  return samples;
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

}  // namespace

Desktop::Desktop() : box_(FindFontFile) {
  // The pointer is held by hand while any button is down; PointerFilter decides what the game
  // is told of it.
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
  // A click that activates the window is a click like any other.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The window's pixels go to the display as they are, a few rectangles at a time; through
  // OpenGL every present would upload and draw the whole frame.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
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

Desktop::~Desktop() {
  box_.close();
  if (audio_) SDL_CloseAudioDevice(audio_);
  if (frameSurface_) SDL_FreeSurface(frameSurface_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

// Puts the outer frame at its designed position, or as near to it as keeps the window wholly on
// the display's usable area, scaled down where the window would not fit at all.
void Desktop::placeWindow() {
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
  if (client.w != SurfaceWidth || client.h != SurfaceHeight)
    SDL_SetWindowSize(window_, client.w, client.h);
  SDL_SetWindowPosition(window_, client.x, client.y);
}

void Desktop::openAudio() {
  const QuietStderr quiet;  // the drivers' probing noise; a missing sound card is no failure
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;  // no sound, and no failure either
  SDL_AudioSpec wanted{};
  wanted.freq = 48000;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  SDL_AudioSpec obtained{};
  audio_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (!audio_) return;
  tone_ = AlertTone(obtained.freq);
  toneBytesPerSecond_ = static_cast<std::uint32_t>(obtained.freq) * 2;
  SDL_PauseAudioDevice(audio_, 0);
}

void Desktop::beep() {
  if (!audio_) return;
  // Queued behind what still plays; a backlog of more than half a second is not added to.
  if (SDL_GetQueuedAudioSize(audio_) > toneBytesPerSecond_ / 2) return;
  SDL_QueueAudio(audio_, tone_.data(), static_cast<std::uint32_t>(tone_.size() * 2));
}

std::uint64_t Desktop::timeOfDayMs() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(
      duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

void Desktop::updateView() {
  SDL_GetWindowSize(window_, &clientW_, &clientH_);
  view_ = FrameView(clientW_, clientH_);
}

// Sends on only what differs from the frame the window shows already; nothing for the same frame.
// A scaled window is sent whole.
void Desktop::present(const Surface& surface) {
  const std::vector<Rect>& changed = damage_.take(surface);
  if (changed.empty()) return;
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  const bool oneToOne = view_.w == SurfaceWidth && view_.h == SurfaceHeight;
  if (!oneToOne || !target || target != shownOn_) {
    show();
    return;
  }
  sent_.clear();
  for (const Rect& r : changed) {
    SDL_Rect from{r.x, r.y, r.w, r.h};
    SDL_Rect to = from;
    SDL_BlitSurface(frameSurface_, &from, target, &to);
    sent_.push_back(from);
  }
  SDL_UpdateWindowSurfaceRects(window_, sent_.data(), static_cast<int>(sent_.size()));
}

// Shows the last frame presented, or black before the first, in the whole window.
void Desktop::show() {
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  shownOn_ = target;
  if (!target) return;
  SDL_Rect to{view_.x, view_.y, view_.w, view_.h};
  if (target->w != view_.w || target->h != view_.h)
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
  if (view_.w == SurfaceWidth && view_.h == SurfaceHeight)
    SDL_BlitSurface(frameSurface_, nullptr, target, &to);
  else if (target->format->format == frameSurface_->format->format)
    SDL_SoftStretchLinear(frameSurface_, nullptr, target, &to);
  else
    SDL_BlitScaled(frameSurface_, nullptr, target, &to);
  SDL_UpdateWindowSurface(window_);
}

bool Desktop::pointerInside(int x, int y) const {
  return x >= 0 && y >= 0 && x < clientW_ && y < clientH_;
}

// Without a button down SDL clamps positions to the window: the pointer leaving it, or a
// release outside that ends the hold, comes as a move to the window's edge. Such a move is
// checked against where the pointer really is.
bool Desktop::reallyInside(int x, int y) const {
  if (x != 0 && y != 0 && x != clientW_ - 1 && y != clientH_ - 1) return true;
  int globalX = 0, globalY = 0, windowX = 0, windowY = 0;
  SDL_GetGlobalMouseState(&globalX, &globalY);
  SDL_GetWindowPosition(window_, &windowX, &windowY);
  return pointerInside(globalX - windowX, globalY - windowY);
}

void Desktop::endCapture() {
  if (pointer_.holding()) SDL_CaptureMouse(SDL_FALSE);
  pointer_.lose();
}

void Desktop::report(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
  endCapture();
  // No tick runs until the box is closed. Where the box cannot be made (no font to write its
  // text in), the system's own box reports, and blocks the loop while it is open.
  if (!box_.open(window_, ErrorBoxText(text))) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", ErrorBoxText(text).c_str(), window_);
    takeFocus();  // it was closed just now, by the player's hand
  }
}

// Raises the game's window and gives it the input focus. Without a window manager nobody else
// would: a window that goes away leaves the focus nowhere.
void Desktop::takeFocus() {
  SDL_RaiseWindow(window_);
  SDL_SetWindowInputFocus(window_);
}

// While the error box is open the game's window is repainted and can be closed, but its
// pointer reports go nowhere: the box is modal.
bool Desktop::handleBox(const SDL_Event& event) {
  if (!box_.isOpen()) return false;
  if (box_.owns(event)) {
    // Closed while it had the focus, the box hands it back to the game's window, whether or not
    // a window manager would: the retry then runs at once. Closed while another program has the
    // focus, it leaves the focus there.
    const bool focused = box_.focused();
    box_.handle(event);
    if (!box_.isOpen() && focused) takeFocus();
    return true;
  }
  switch (event.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
      return true;
    default:
      return false;
  }
}

void Desktop::tick(Game& game, std::uint32_t now) {
  if (const auto failure = PacedTick(pacer_, game, now)) report(*failure);
}

void Desktop::handle(const SDL_Event& event, Game& game) {
  if (handleBox(event)) return;
  switch (event.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          if (!pacer_.active()) pacer_.activate(clock());
          // SDL holds the pointer only for a focused window: a press that came before the focus
          // it brought is held from now on.
          if (pointer_.holding()) SDL_CaptureMouse(SDL_TRUE);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          pacer_.deactivate();
          endCapture();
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
    case SDL_MOUSEMOTION: {
      // While a button is down the pointer is held and every position is true.
      const int x = event.motion.x, y = event.motion.y;
      const bool inside = pointerInside(x, y) && (pointer_.holding() || reallyInside(x, y));
      if (pointer_.move(inside)) {
        const Point p = ToSurface(view_, x, y);
        game.DXDraw1MouseMove(p.x, p.y);
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN: {
      // Held for every button: X's own implicit grab does not survive the pointer leaving and
      // re-entering the window, and a release that SDL never sees makes it drop the next press.
      const bool held = pointer_.holding();
      pointer_.press(event.button.button == SDL_BUTTON_LEFT ? PointerFilter::Button::Left
                                                            : PointerFilter::Button::Other);
      if (!held) SDL_CaptureMouse(SDL_TRUE);
      game.DXDraw1MouseDown();
      break;
    }
    case SDL_MOUSEBUTTONUP: {
      const bool held = pointer_.holding();
      const bool inside = pointerInside(event.button.x, event.button.y);
      const bool left = event.button.button == SDL_BUTTON_LEFT;
      if (pointer_.release(left ? PointerFilter::Button::Left : PointerFilter::Button::Other,
                           inside))
        game.DXDraw1MouseUp();
      if (held && !pointer_.holding()) SDL_CaptureMouse(SDL_FALSE);
      break;
    }
    default:
      break;
  }
}

std::uint32_t Desktop::clock() const {
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - clockStart_).count());
}

int Desktop::run(Game& game) {
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) pacer_.activate(clock());
  SDL_Event event;
  for (;;) {
    // Every waiting report first, then the tick when it is due.
    while (SDL_PollEvent(&event)) {
      handle(event, game);
      if (quit_) return 0;
    }
    // No tick while the error box is open: wait for its reports.
    if (box_.isOpen()) {
      if (SDL_WaitEventTimeout(&event, -1)) handle(event, game);
      if (quit_) return 0;
      continue;
    }
    const std::uint32_t now = clock();
    if (pacer_.due(now)) {
      tick(game, now);
      continue;
    }
    // Without the focus, sleep until a report comes.
    if (!pacer_.active()) {
      if (SDL_WaitEventTimeout(&event, -1)) handle(event, game);
      if (quit_) return 0;
      continue;
    }
    // Sleep until a report comes or the tick is nearly due, then to the very millisecond at
    // which it is due, so that ticks keep their 27 ms and not one more.
    const std::uint32_t wait = pacer_.msUntilDue(now);
    if (wait > 1) {
      if (SDL_WaitEventTimeout(&event, static_cast<int>(wait - 1))) handle(event, game);
      if (quit_) return 0;
    } else {
      std::this_thread::sleep_until(clockStart_ + std::chrono::milliseconds(now + wait));
    }
  }
}

}  // namespace voranka::desktop

// Small jobs for the real-window tests that the shell's tools do not do:
//   window_tool fixtures DIR   writes the 35 fixture pictures into DIR/obr
//   window_tool colour K       prints fixture picture K's colour as RRGGBB
//   window_tool name K [SEP]   prints picture K's file name as the game's errors show it, with
//                              SEP (default /) between folder and file
//   window_tool deal SEED      prints the memory game's first deal in a run seeded with SEED: 24
//                              pair values, slot 0 first
//   window_tool close WINDOW   asks the window politely to close (WM_DELETE_WINDOW)
//   window_tool blank X Y W H  shows a plain grey window titled "blank" until killed
//   window_tool panel HEIGHT   shows a panel HEIGHT pixels tall along the screen's bottom edge,
//                              which the window manager keeps free of other windows (a dock with
//                              a strut), until killed
//   window_tool when X Y W H RRGGBB FILE SECONDS
//                              watches the screen's rectangle (X, Y, W, H) until a pixel of it
//                              has the colour, then FILE, raw 16-bit audio that a program writes
//                              as it plays it, until a sample louder than 1000 is written past
//                              the length it had then; prints that length in bytes and the
//                              milliseconds until then. Fails after SECONDS. It looks every
//                              millisecond: a frame is seen within about one of its being shown
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/harness.h"

namespace {

int Close(unsigned long window) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "window_tool: no display\n");
    return 1;
  }
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XCloseDisplay(display);
  return 0;
}

int Blank(int x, int y, int w, int h) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "window_tool: no display\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  const Window window =
      XCreateSimpleWindow(display, RootWindow(display, screen), x, y, static_cast<unsigned>(w),
                          static_cast<unsigned>(h), 0, BlackPixel(display, screen), 0x808080);
  XStoreName(display, window, "blank");
  XSizeHints hints{};
  hints.flags = USPosition | USSize;
  hints.x = x;
  hints.y = y;
  hints.width = w;
  hints.height = h;
  XSetWMNormalHints(display, window, &hints);
  XMapRaised(display, window);
  XFlush(display);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
  }
}

int Panel(int height) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "window_tool: no display\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  const int width = DisplayWidth(display, screen);
  const int top = DisplayHeight(display, screen) - height;
  const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, top,
                                            static_cast<unsigned>(width),
                                            static_cast<unsigned>(height), 0, 0, 0x404040);
  XStoreName(display, window, "panel");
  XSizeHints hints{};
  hints.flags = USPosition | USSize;
  hints.x = 0;
  hints.y = top;
  hints.width = width;
  hints.height = height;
  XSetWMNormalHints(display, window, &hints);
  const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
  const Atom dock = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
  XChangeProperty(display, window, type, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&dock), 1);
  // The bottom strut, across the whole width: _NET_WM_STRUT_PARTIAL and the older _NET_WM_STRUT.
  const long strut[12] = {0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1};
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STRUT_PARTIAL", False),
                  XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(strut),
                  12);
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STRUT", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 4);
  XMapWindow(display, window);
  XFlush(display);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
  }
}

// The bytes of `file` from `from` on, as far as it is written now.
std::string ReadFrom(const char* file, long long from) {
  std::string bytes;
  if (std::FILE* in = std::fopen(file, "rb")) {
    if (std::fseek(in, static_cast<long>(from), SEEK_SET) == 0) {
      char chunk[65536];
      for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;) bytes.append(chunk, n);
    }
    std::fclose(in);
  }
  return bytes;
}

int When(int x, int y, int w, int h, unsigned long colour, const char* file, int seconds) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "window_tool: no display\n");
    return 1;
  }
  using Clock = std::chrono::steady_clock;
  const Window root = DefaultRootWindow(display);
  const auto end = Clock::now() + std::chrono::seconds(seconds);
  long long size = -1;
  Clock::time_point seenAt;
  while (size < 0 && Clock::now() < end) {
    XImage* image = XGetImage(display, root, x, y, static_cast<unsigned>(w),
                              static_cast<unsigned>(h), AllPlanes, ZPixmap);
    bool seen = false;
    for (int row = 0; image && row < h && !seen; ++row)
      for (int column = 0; column < w && !seen; ++column)
        seen = (XGetPixel(image, column, row) & 0xffffff) == colour;
    if (image) XDestroyImage(image);
    if (seen) {
      struct stat status {};
      size = stat(file, &status) == 0 ? static_cast<long long>(status.st_size) & ~1LL : 0;
      seenAt = Clock::now();
    } else {
      usleep(1000);
    }
  }
  XCloseDisplay(display);
  if (size < 0) return 1;
  while (Clock::now() < end) {
    const auto now = Clock::now();
    const std::string bytes = ReadFrom(file, size);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
      std::int16_t sample;
      std::memcpy(&sample, bytes.data() + i, 2);
      if (sample > 1000 || sample < -1000) {
        std::printf("%lld %lld\n", size,
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                               now - seenAt)
                                               .count()));
        return 0;
      }
    }
    usleep(1000);
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string job = argc > 1 ? argv[1] : "";
  if (job == "fixtures" && argc == 3) {
    voranka::testing::WriteFixturePictures(argv[2]);
    return 0;
  }
  if (job == "colour" && argc == 3) {
    std::printf("%06X\n", voranka::testing::FixtureColour(std::atoi(argv[2])));
    return 0;
  }
  if (job == "name" && (argc == 3 || argc == 4)) {
    const char separator = argc == 4 ? argv[3][0] : '/';
    std::printf("%s\n", voranka::PictureFileName(std::atoi(argv[2]), separator).c_str());
    return 0;
  }
  if (job == "deal" && argc == 3) {
    voranka::testing::Harness h;
    h.host.timeOfDay = std::strtoull(argv[2], nullptr, 10);
    h.tick();  // seeds the random source as the game's first tick does
    voranka::StartMemoryGame(h.game);
    for (const std::int32_t value : h.game.memory.CardValues) std::printf("%d ", value);
    std::printf("\n");
    return 0;
  }
  if (job == "close" && argc == 3) return Close(std::strtoul(argv[2], nullptr, 0));
  if (job == "blank" && argc == 6)
    return Blank(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
  if (job == "panel" && argc == 3) return Panel(std::atoi(argv[2]));
  if (job == "when" && argc == 9)
    return When(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                std::strtoul(argv[6], nullptr, 16), argv[7], std::atoi(argv[8]));
  std::fprintf(
      stderr,
      "usage: window_tool fixtures DIR | colour K | name K [SEP] | deal SEED | close WINDOW | "
      "blank X Y W H | panel HEIGHT | when X Y W H RRGGBB FILE SECONDS\n");
  return 2;
}

// first_frame PROGRAM [ARGS...]: starts the program and prints how many milliseconds pass from
// its start until its window titled "VORANKA" shows anything but black, then leaves it running
// and prints its process id on a second line.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

Window Find(Display* display, Window from) {
  char* name = nullptr;
  if (XFetchName(display, from, &name) && name) {
    const bool match = std::strcmp(name, "VORANKA") == 0;
    XFree(name);
    if (match) return from;
  }
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, from, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) found = Find(display, children[i]);
  if (children) XFree(children);
  return found;
}

// Whether the window shows any pixel that is not black, sampled along three rows, away from its
// edges: a Windows program under Wine draws its own frame and caption inside its X window.
bool ShowsSomething(Display* display, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
    return false;
  for (int part = 1; part <= 3; ++part) {
    XImage* image = XGetImage(display, window, 0, attributes.height * part / 4,
                              static_cast<unsigned>(attributes.width), 1, AllPlanes, ZPixmap);
    if (!image) return false;
    bool found = false;
    for (int x = attributes.width / 8; x < attributes.width * 7 / 8 && !found; ++x)
      found = (XGetPixel(image, x, 0) & 0xffffff) != 0;
    XDestroyImage(image);
    if (found) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: first_frame PROGRAM [ARGS...]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  // A window that goes away or is not viewable yet while it is read is no reason to stop.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    // The program's output is not ours to pass on: whoever reads ours would wait for its end.
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDOUT_FILENO);
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  Window window = 0;
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
    XSync(display, False);
    if (!window) window = Find(display, DefaultRootWindow(display));
    if (window && ShowsSomething(display, window)) {
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - start)
                          .count();
      std::printf("%lld\n%d\n", static_cast<long long>(ms), static_cast<int>(child));
      return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  std::printf("timeout\n%d\n", static_cast<int>(child));
  return 1;
}

// Standard error held on /dev/null for as long as a QuietStderr lives. Opening the sound device
// probes every audio driver, and ALSA writes a screenful of "ALSA lib ..." lines on a machine
// without a sound card; the game then plays without sound, which is no failure. Everything
// written to stderr outside that span (the game's own errors) still gets through.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace voranka::sdl {

class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved_ < 0) return;
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0 || dup2(null, STDERR_FILENO) < 0) {
      close(saved_);
      saved_ = -1;
    }
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace voranka::sdl

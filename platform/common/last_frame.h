// For the real-window tests: with VORANKA_LAST_FRAME set to a file name, the desktop programs
// write their drawing surface there as it stands when the window closes (a binary PPM), so that a
// test can hold it against the screen.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "shell/surface.h"

namespace voranka {

inline void WriteLastFrame(const Surface& surface) {
  const char* path = std::getenv("VORANKA_LAST_FRAME");
  if (!path || !*path) return;
  std::FILE* out = std::fopen(path, "wb");
  if (!out) return;
  std::fprintf(out, "P6\n%d %d\n255\n", SurfaceWidth, SurfaceHeight);
  for (int y = 0; y < SurfaceHeight; ++y)
    for (int x = 0; x < SurfaceWidth; ++x) {
      const Pixel p = surface.pixel(x, y);
      const unsigned char rgb[3] = {static_cast<unsigned char>(RedOf(p)),
                                    static_cast<unsigned char>(GreenOf(p)),
                                    static_cast<unsigned char>(BlueOf(p))};
      std::fwrite(rgb, 1, 3, out);
    }
  std::fclose(out);
}

}  // namespace voranka

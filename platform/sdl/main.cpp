// VORANKA: the game's one window on the desktop. It reads its pictures from obr/ below the working
// directory.
//
// With VORANKA_LAST_FRAME set to a file name, the game writes its drawing surface there as it
// stands when the window closes (a binary PPM), so that a test can hold it against the screen.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/fonts.h"
#include "platform/sdl/desktop.h"
#include "shell/game.h"

namespace {

void WriteFrame(const char* path, const voranka::Surface& surface) {
  std::FILE* out = std::fopen(path, "wb");
  if (!out) return;
  std::fprintf(out, "P6\n%d %d\n255\n", voranka::SurfaceWidth, voranka::SurfaceHeight);
  for (int y = 0; y < voranka::SurfaceHeight; ++y)
    for (int x = 0; x < voranka::SurfaceWidth; ++x) {
      const voranka::Pixel p = surface.pixel(x, y);
      const unsigned char rgb[3] = {static_cast<unsigned char>(voranka::RedOf(p)),
                                    static_cast<unsigned char>(voranka::GreenOf(p)),
                                    static_cast<unsigned char>(voranka::BlueOf(p))};
      std::fwrite(rgb, 1, 3, out);
    }
  std::fclose(out);
}

}  // namespace

int main(int, char**) {
  try {
    voranka::desktop::Desktop desktop;
    voranka::Game game(desktop, voranka::FindFontFile);
    const int code = desktop.run(game);
    if (const char* path = std::getenv("VORANKA_LAST_FRAME")) WriteFrame(path, game.surface());
    return code;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "voranka: %s\n", failure.what());
    return 1;
  }
}

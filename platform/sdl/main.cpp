// VORANKA on a Linux desktop: the game's one window. It reads its pictures from obr/ below the
// working directory.
#include <cstdio>
#include <exception>

#include "platform/common/fonts.h"
#include "platform/common/last_frame.h"
#include "platform/sdl/backend.h"
#include "shell/game.h"

int main(int, char**) {
  try {
    voranka::sdl::Backend backend;
    voranka::Game game(backend, voranka::FindFontFile);
    const int code = backend.run(game);
    voranka::WriteLastFrame(game.surface());
    return code;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "voranka: %s\n", failure.what());
    return 1;
  }
}

// VORANKA: the game's one window on the desktop. It reads its pictures from obr/ below the working
// directory.
#include <cstdio>
#include <exception>

#include "platform/fonts.h"
#include "platform/last_frame.h"
#include "platform/sdl/desktop.h"
#include "shell/game.h"

int main(int, char**) {
  try {
    voranka::desktop::Desktop desktop;
    voranka::Game game(desktop, voranka::FindFontFile);
    const int code = desktop.run(game);
    voranka::WriteLastFrame(game.surface());
    return code;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "voranka: %s\n", failure.what());
    return 1;
  }
}

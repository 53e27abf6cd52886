// VORANKA on a Linux desktop: the game's one window. It reads its pictures from obr/ below the
// working directory. --pristupne starts the accessible mode, --tempo N its slower pace.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "platform/common/fonts.h"
#include "platform/common/last_frame.h"
#include "platform/common/options.h"
#include "platform/sdl/backend.h"
#include "shell/game.h"

int main(int argc, char** argv) {
  const voranka::Options options =
      voranka::DesktopOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!options.error.empty()) {
    std::fprintf(stderr, "voranka: %s\n\n%s", options.error.c_str(), voranka::CommandLineHelp);
    return 2;
  }
  if (options.help) {
    std::fputs(voranka::CommandLineHelp, stdout);
    return 0;
  }
  try {
    voranka::sdl::Backend backend(options);
    voranka::Game game(backend, voranka::FindFontFile);
    const int code = backend.run(game);
    voranka::WriteLastFrame(game.surface());
    return code;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "voranka: %s\n", failure.what());
    return 1;
  }
}

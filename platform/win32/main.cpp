// VORANKA on Windows: the game's one window. It reads its pictures from obr\ below the working
// directory, which is the folder of voranka.exe when it is started from Explorer; where the
// working directory has no obr, from the one beside voranka.exe (platform/common/picture_folder.h).
// --pristupne starts the accessible mode, --tempo N its slower pace.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/common/fonts.h"
#include "platform/common/last_frame.h"
#include "platform/common/options.h"
#include "platform/common/picture_folder.h"
#include "platform/win32/backend.h"
#include "platform/win32/program_folder.h"
#include "platform/win32/unicode.h"
#include "shell/game.h"

namespace {

// The command line's words after the program's name, as the C runtime split them.
std::vector<std::string> Arguments() {
  std::vector<std::string> args;
  for (int i = 1; i < __argc && __wargv; ++i) args.push_back(voranka::win32::Utf8(__wargv[i]));
  return args;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  const voranka::Options options = voranka::DesktopOptions(Arguments());
  if (!options.error.empty() || options.help) {
    // A windowed program has no console to write to: the options are told in a box.
    const std::string text = options.help
                                 ? std::string(voranka::CommandLineHelp)
                                 : "voranka: " + options.error + "\n\n" + voranka::CommandLineHelp;
    MessageBoxW(nullptr, voranka::win32::Utf16(text).c_str(), L"VORANKA",
                MB_OK | (options.help ? MB_ICONINFORMATION : MB_ICONERROR));
    return options.help ? 0 : 2;
  }
  try {
    voranka::win32::Backend backend(instance, options);
    const voranka::PictureFolder pictures =
        voranka::FindPictureFolder(voranka::win32::ProgramFolder());
    voranka::Game game(backend, voranka::FindFontFile, pictures.root, pictures.shown);
    const int code = backend.run(game);
    voranka::WriteLastFrame(game.surface());
    return code;
  } catch (const std::exception& failure) {
    const std::string text = std::string("voranka: ") + failure.what();
    MessageBoxW(nullptr, voranka::win32::Utf16(text).c_str(), L"VORANKA", MB_OK | MB_ICONERROR);
    return 1;
  }
}

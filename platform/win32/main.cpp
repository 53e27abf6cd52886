// VORANKA on Windows: the game's one window. It reads its pictures from obr\ below the working
// directory, which is the folder of voranka.exe when it is started from Explorer.
#include "platform/common/fonts.h"
#include "platform/common/last_frame.h"
#include "platform/win32/backend.h"
#include "platform/win32/unicode.h"
#include "shell/game.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  try {
    voranka::win32::Backend backend(instance);
    voranka::Game game(backend, voranka::FindFontFile);
    const int code = backend.run(game);
    voranka::WriteLastFrame(game.surface());
    return code;
  } catch (const std::exception& failure) {
    const std::string text = std::string("voranka: ") + failure.what();
    MessageBoxW(nullptr, voranka::win32::Utf16(text).c_str(), L"VORANKA", MB_OK | MB_ICONERROR);
    return 1;
  }
}

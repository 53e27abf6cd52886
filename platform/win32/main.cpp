// VORANKA on Windows: the game's one window. It reads its pictures from obr\ below the working
// directory, which is the folder of voranka.exe when it is started from Explorer.
#include "platform/fonts.h"
#include "platform/last_frame.h"
#include "platform/win32/desktop.h"
#include "platform/win32/unicode.h"
#include "shell/game.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  try {
    voranka::win32::Desktop desktop(instance);
    voranka::Game game(desktop, voranka::FindFontFile);
    const int code = desktop.run(game);
    voranka::WriteLastFrame(game.surface());
    return code;
  } catch (const std::exception& failure) {
    const std::string text = std::string("voranka: ") + failure.what();
    MessageBoxW(nullptr, voranka::win32::Utf16(text).c_str(), L"VORANKA", MB_OK | MB_ICONERROR);
    return 1;
  }
}

// The font files the game writes its texts in, found as each platform finds them: on Linux Wine's
// free Tahoma where it is installed (its files are not registered with fontconfig), otherwise
// fontconfig's best bold sans with Slovak coverage (platform/sdl/fonts.cpp); in the browser the
// site's own file at a fixed place (platform/web/fonts.cpp); on Windows the face read through GDI,
// or the copy beside the program (platform/win32/fonts.cpp), which has no paths to name and
// defines FindFontFile alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace voranka {

// The path of the font file for `face` in the given weight, or "" when none can be found. Linux
// and the browser only; FindFontFile reads it (font_file.cpp).
std::string FindFontPath(std::string_view face, bool bold);

// The bytes of that file, or nothing.
std::vector<std::uint8_t> FindFontFile(std::string_view face, bool bold);

}  // namespace voranka

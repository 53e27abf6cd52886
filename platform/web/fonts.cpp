// Font files for the browser build, found at fixed places: the site's own folder fonts/ (Wine's
// free Tahoma Bold, or DejaVu Sans Bold where the site was built without it), and, when the same
// code runs under node on the build machine, that machine's Wine and DejaVu folders. There is no
// fontconfig here; every face the game asks for is written in the first of these that exists.
#include "platform/common/fonts.h"

#include <filesystem>

namespace voranka {

std::string FindFontPath(std::string_view /*face*/, bool bold) {
  const char* const boldFiles[] = {
      "/fonts/tahomabd.ttf",
      "/fonts/DejaVuSans-Bold.ttf",
      "/usr/share/wine/fonts/tahomabd.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
  };
  const char* const regularFiles[] = {
      "/fonts/tahoma.ttf",
      "/fonts/DejaVuSans.ttf",
      "/usr/share/wine/fonts/tahoma.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
  };
  for (const char* file : bold ? boldFiles : regularFiles) {
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error)) return file;
  }
  // A regular face that is not there is written in the bold one.
  return bold ? "" : FindFontPath("", true);
}

}  // namespace voranka

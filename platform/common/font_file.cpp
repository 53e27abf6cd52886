// Reading the font file that each platform's FindFontPath names.
#include "platform/common/fonts.h"
#include "shell/file.h"

namespace voranka {

std::vector<std::uint8_t> FindFontFile(std::string_view face, bool bold) {
  const std::string path = FindFontPath(face, bold);
  std::vector<std::uint8_t> bytes;
  // No font file comes near this; a larger file is not a font of ours.
  if (path.empty() || ReadWholeFile(path, std::uintmax_t{64} << 20, bytes) != FileRead::Read)
    return {};
  return bytes;
}

}  // namespace voranka

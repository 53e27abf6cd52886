// Reading the font file that each platform's FindFontPath names.
#include <fstream>
#include <iterator>

#include "platform/common/fonts.h"

namespace voranka {

std::vector<std::uint8_t> FindFontFile(std::string_view face, bool bold) {
  const std::string path = FindFontPath(face, bold);
  if (path.empty()) return {};
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace voranka

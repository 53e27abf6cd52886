#include "shell/file.h"

#include <cstdio>
#include <memory>

namespace voranka {

namespace {
struct Closer {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Windows names files in UTF-16: a folder such as "Školské hry" has no name in the narrow code
// page, so the wide name is opened there.
std::FILE* OpenToRead(const std::filesystem::path& path) {
#ifdef _WIN32
  return _wfopen(path.c_str(), L"rb");
#else
  return std::fopen(path.c_str(), "rb");
#endif
}
}  // namespace

FileRead ReadWholeFile(const std::filesystem::path& path, std::uintmax_t mostBytes,
                       std::vector<std::uint8_t>& bytes) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return FileRead::CannotOpen;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return FileRead::CannotOpen;
  if (size > mostBytes) return FileRead::TooLarge;
  const std::unique_ptr<std::FILE, Closer> file(OpenToRead(path));
  if (!file) return FileRead::CannotOpen;
  bytes.resize(static_cast<size_t>(size));
  if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
    return FileRead::CannotOpen;
  return FileRead::Read;
}

std::string PathText(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace voranka

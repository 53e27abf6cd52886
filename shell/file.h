// Reading a whole file with the C library's streams, which the browser build carries anyway: the
// C++ ones would bring their locales along, a third of the module's code.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace voranka {

enum class FileRead : std::uint8_t {
  Read,
  CannotOpen,  // missing, not a regular file (a folder, a named pipe, a device: never waited on),
               // or unreadable
  TooLarge,    // larger than the caller's limit; nothing was read
};

// Reads the regular file at `path` into `bytes` (resized to the file's size), if it holds at most
// `mostBytes` bytes.
FileRead ReadWholeFile(const std::filesystem::path& path, std::uintmax_t mostBytes,
                       std::vector<std::uint8_t>& bytes);

// A path as messages show it, in UTF-8 whatever the system's own encoding of paths.
std::string PathText(const std::filesystem::path& path);

}  // namespace voranka

// Where voranka.exe lies: the portable zip puts its pictures and its font beside it.
#pragma once

#include <filesystem>
#include <string>

#include "platform/win32/windows_api.h"

namespace voranka::win32 {

// The folder that holds the running program, or an empty path when Windows cannot tell.
inline std::filesystem::path ProgramFolder() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    if (length < name.size()) {
      name.resize(length);
      return std::filesystem::path(name).parent_path();
    }
    if (name.size() >= 32768) return {};  // longer than any path Windows has
    name.resize(name.size() * 2);
  }
}

}  // namespace voranka::win32

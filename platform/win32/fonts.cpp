// Font files on Windows, in this order:
// 1. the face as the system has it, read whole through GDI (GetFontData), but only where GDI
//    really has that face: asked for a face it lacks, GDI answers with another (Wine answers
//    "Tahoma" with DejaVu Sans), and GetTextFace then names that other one;
// 2. for Tahoma, the copy in the folder fonts beside the program: the zip ships Wine's free
//    Tahoma Bold there (tahomabd.ttf), which serves the regular weight too where no tahoma.ttf is;
// 3. the desktop's fallback faces (FallbackFaces), "sans-serif" being the face in which Windows
//    writes its own messages.
// Each must cover Slovak. A font collection (.ttc) is passed over: the text rasteriser reads the
// first face of a file only.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include "platform/common/fonts.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <filesystem>

#include "platform/win32/program_folder.h"
#include "platform/win32/unicode.h"
#include "shell/text.h"

namespace voranka {
namespace {

std::vector<std::uint8_t> FromGdi(const std::wstring& face, bool bold) {
  if (face.empty() || face.size() >= LF_FACESIZE) return {};
  LOGFONTW request{};
  request.lfHeight = -64;
  request.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  request.lfCharSet = DEFAULT_CHARSET;
  request.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  std::copy(face.begin(), face.end(), request.lfFaceName);
  std::vector<std::uint8_t> bytes;
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = CreateFontIndirectW(&request);
  if (dc && font) {
    const HGDIOBJ before = SelectObject(dc, font);
    wchar_t given[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, given);
    constexpr DWORD Collection = 0x66637474;  // the tag "ttcf", as GetFontData takes it
    if (lstrcmpiW(given, face.c_str()) == 0 &&
        GetFontData(dc, Collection, 0, nullptr, 0) == GDI_ERROR) {
      const DWORD size = GetFontData(dc, 0, 0, nullptr, 0);
      if (size != GDI_ERROR && size > 0) {
        bytes.resize(size);
        if (GetFontData(dc, 0, 0, bytes.data(), size) != size) bytes.clear();
      }
    }
    SelectObject(dc, before);
  }
  if (font) DeleteObject(font);
  if (dc) DeleteDC(dc);
  return bytes;
}

std::vector<std::uint8_t> ReadFontFile(const std::filesystem::path& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::vector<std::uint8_t> bytes;
  LARGE_INTEGER size{};
  // No font file comes near 64 MiB.
  if (GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart <= (64 << 20)) {
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    if (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
        read != bytes.size())
      bytes.clear();
  }
  CloseHandle(file);
  return bytes;
}

// The files beside the program that can stand for the face, in the weight asked for first.
std::vector<std::uint8_t> BesideProgram(std::wstring face, bool bold) {
  std::transform(face.begin(), face.end(), face.begin(),
                 [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
  if (face != L"tahoma") return {};
  const std::filesystem::path folder = win32::ProgramFolder() / L"fonts";
  if (!bold) {
    std::vector<std::uint8_t> regular = ReadFontFile(folder / L"tahoma.ttf");
    if (CoversSlovak(regular)) return regular;
  }
  std::vector<std::uint8_t> file = ReadFontFile(folder / L"tahomabd.ttf");
  return CoversSlovak(file) ? file : std::vector<std::uint8_t>{};
}

// The face Windows writes its message boxes in.
std::wstring SystemSansSerif() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return {};
  return metrics.lfMessageFont.lfFaceName;
}

}  // namespace

std::vector<std::uint8_t> FindFontFile(std::string_view face, bool bold) {
  bool first = true;
  for (const std::string& name : FallbackFaces(face)) {
    const std::wstring wide = name == "sans-serif" ? SystemSansSerif() : win32::Utf16(name);
    std::vector<std::uint8_t> file = FromGdi(wide, bold);
    if (CoversSlovak(file)) return file;
    if (first) {
      file = BesideProgram(wide, bold);
      if (!file.empty()) return file;
      first = false;
    }
  }
  return {};
}

}  // namespace voranka

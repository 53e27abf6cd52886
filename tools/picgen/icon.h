// The game's icon, for menus, shelves and home screens: four street containers in their colours
// under the recycling sign, on a rounded tile of sky and grass. Drawn as vectors at every size, so
// small icons stay sharp.
#pragma once

#include <filesystem>
#include <vector>

#include "art.h"

namespace picgen {

// The sizes that desktop menus and web app manifests ask for.
inline const std::vector<int> kIconSizes = {48, 64, 128, 192, 256, 512};

// The sizes Windows shows a program's icon at: 16 to 64 pixels on displays scaled from 100 to
// 200 %, and 256 for Explorer's largest views.
inline const std::vector<int> kWindowsIconSizes = {16, 20, 24, 32, 40, 48, 64, 256};

// Writes the icon as a PNG with transparent corners, `size` x `size` pixels.
void WriteIconPng(Studio& studio, int size, const std::filesystem::path& path);

// Writes the icon as a Windows icon file (.ico) holding every size of kWindowsIconSizes: those
// below 256 as 32-bit bitmaps with their alpha and mask, 256 as a PNG, as Windows Vista and later
// read it. Nothing in the file depends on the time or the machine.
void WriteIconIco(Studio& studio, const std::filesystem::path& path);

}  // namespace picgen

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

// Writes the icon as a PNG with transparent corners, `size` x `size` pixels.
void WriteIconPng(Studio& studio, int size, const std::filesystem::path& path);

}  // namespace picgen

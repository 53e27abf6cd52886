// The game's 35 pictures, in the order of the game's picture list.
#pragma once

#include <string>
#include <vector>

#include "art.h"

namespace picgen {

constexpr int kScreenWidth = 1022;
constexpr int kScreenHeight = 760;

struct Picture {
  std::string file;  // file name inside the picture folder
  Image image;
};

// The file name of picture k: "0.bmp" .. "21.bmp", then "v1.bmp" .. "v13.bmp" for 22..34.
std::string PictureFile(int k);

std::vector<Picture> MakeAllPictures(Studio& studio);

// Whether picture k is drawn keyed: its key colour must stay exact.
bool Keyed(int k);

// A picture that must show the same as another where both were drawn alike: `picture`, placed at
// (x, y) on picture `base`. The menu's lit variants are drawn over the menu; the lit back button
// over the memory game's background and the sorting intro's, which share its corner.
struct Overlay {
  int picture, base, x, y;
};
std::vector<Overlay> Overlays();

}  // namespace picgen

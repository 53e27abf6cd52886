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
// The pictures written with one palette: a picture nothing else is placed on is written alone;
// one that others are placed on, with them.
struct PaletteSet {
  int base;
  std::vector<Overlay> over;  // the pictures placed on `base`
};
// Every one of the `count` pictures in exactly one set, by the number of its base.
std::vector<PaletteSet> PaletteSets(int count);

}  // namespace picgen

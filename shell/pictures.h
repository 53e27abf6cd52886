// The game's 35 pictures by name: which file each is read from and which are drawn with the colour
// key. Every screen, the loader and the tests name them from here.
#pragma once

#include <filesystem>
#include <string>

namespace voranka {

enum Picture : int {
  MenuBackground = 0,       // the main menu
  MenuSortingLit = 1,       // the main menu with the sorting button lit
  MenuMemoryLit = 2,        // the main menu with the memory button lit
  MemoryBackground = 3,     // the memory table, with the back button in its corner
  SortIntroBackground = 4,  // the sorting intro, with the same back button
  UnusedPicture = 5,        // loaded with the others, never drawn
  FirstCardFace = 6,        // the face of pair value v is picture 6 + v, up to 17
  LastCardFace = 17,
  CardBack = 18,
  NewGamePicture = 19,      // the memory game's new deal and the sorting game's restart
  SortGameBackground = 20,  // the sorting game, with its four containers
  BackButtonLit = 21,       // the back button lit, with the ground around it
  FirstItem = 22,           // waste items 1..13, read from obr/v1.bmp .. obr/v13.bmp
  LastItem = 34,
};

constexpr int PictureCount = 35;

// The card face of pair value 0..11.
constexpr int CardFace(int value) {
  return FirstCardFace + value;
}

// The button and the waste items are drawn with the colour key; every other picture is opaque.
constexpr bool IsKeyed(int k) {
  return k == NewGamePicture || k >= FirstItem;
}

// The file name of picture k as the loader builds it and its errors show it: "obr/0.bmp" ..
// "obr/21.bmp" for pictures 0..21, "obr/v1.bmp" .. "obr/v13.bmp" for the items, with the given
// separator between folder and file: by default the system's own (obr\0.bmp on Windows).
inline std::string PictureFileName(
    int k, char separator = static_cast<char>(std::filesystem::path::preferred_separator)) {
  const std::string folder = std::string("obr") + separator;
  if (k < FirstItem) return folder + std::to_string(k) + ".bmp";
  return folder + "v" + std::to_string(k - FirstItem + 1) + ".bmp";
}

}  // namespace voranka

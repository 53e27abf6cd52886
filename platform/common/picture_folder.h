// Where a desktop program that travels as a folder (the Windows zip) reads its pictures. The
// working directory comes first, exactly as the game has always read them: a double click in
// Explorer sets it to the program's folder. A shortcut with an empty "Start in", a batch file on
// a network share (cmd falls back to C:\Windows) or a launcher leaves it elsewhere: only when it
// has no obr folder at all and the program's own folder has one, the pictures are read from there,
// and the errors then name that folder. With obr in neither, the working directory it is.
#pragma once

#include <filesystem>
#include <system_error>

#include "shell/catalogue.h"

namespace voranka {

struct PictureFolder {
  std::filesystem::path root;  // empty: the working directory
  ShownNames shown = ShownNames::BelowRoot;
};

constexpr const char* PictureFolderName = "obr";

// The rule itself, from what is there: whether the working directory and the program's folder
// each hold an obr folder.
inline PictureFolder ChoosePictureFolder(bool workingHasPictures, bool programHasPictures,
                                         const std::filesystem::path& programFolder) {
  if (workingHasPictures || !programHasPictures || programFolder.empty()) return {};
  return {programFolder, ShownNames::WithRoot};
}

// The same, looking at the working directory and at `programFolder` (empty when unknown).
inline PictureFolder FindPictureFolder(const std::filesystem::path& programFolder) {
  std::error_code error;
  const bool working = std::filesystem::is_directory(PictureFolderName, error);
  const bool program = !programFolder.empty() &&
                       std::filesystem::is_directory(programFolder / PictureFolderName, error);
  return ChoosePictureFolder(working, program, programFolder);
}

}  // namespace voranka

// Where the Windows program reads its pictures from, and how its errors then name them.
#include "platform/common/picture_folder.h"

#include <gtest/gtest.h>

#include "platform/common/fonts.h"
#include "tests/harness.h"

namespace voranka::testing {
namespace {

TEST(PictureFolder, TheWorkingDirectoryComesFirst) {
  const std::filesystem::path program = std::filesystem::path("D:") / "Hry" / "VORANKA";
  struct Case {
    const char* what;
    bool working, beside;
    std::filesystem::path program;
    std::filesystem::path root;
    ShownNames shown;
  };
  const Case cases[] = {
      {"both: the working directory", true, true, program, {}, ShownNames::BelowRoot},
      {"only the working directory", true, false, program, {}, ShownNames::BelowRoot},
      {"only beside the program", false, true, program, program, ShownNames::WithRoot},
      {"neither: the working directory", false, false, program, {}, ShownNames::BelowRoot},
      {"the program's folder unknown", false, true, {}, {}, ShownNames::BelowRoot},
  };
  for (const Case& c : cases) {
    const PictureFolder folder = ChoosePictureFolder(c.working, c.beside, c.program);
    EXPECT_EQ(folder.root, c.root) << c.what;
    EXPECT_EQ(folder.shown, c.shown) << c.what;
  }
}

// A picture missing from another folder than the working directory is named with that folder;
// one missing below the working directory keeps the name the game has always shown.
TEST(PictureFolder, AnErrorNamesTheFolderThatWasTried) {
  TempDir dir;
  const std::filesystem::path folder = dir.path() / std::filesystem::path(u8"Školské hry");
  WriteFixturePictures(folder);
  std::filesystem::remove(folder / PictureFileName(7));
  RecordingHost host;
  Game named(host, FindFontFile, folder, ShownNames::WithRoot);
  try {
    named.DXTimer1Timer();
    FAIL() << "no error";
  } catch (const GameError& error) {
    const std::u8string path = (folder / PictureFileName(7)).u8string();
    EXPECT_EQ(error.what(), "Cannot open file " + std::string(path.begin(), path.end()));
  }
  Game below(host, FindFontFile, folder);
  try {
    below.DXTimer1Timer();
    FAIL() << "no error";
  } catch (const GameError& error) {
    EXPECT_EQ(error.what(), "Cannot open file " + PictureFileName(7));
  }
}

}  // namespace
}  // namespace voranka::testing

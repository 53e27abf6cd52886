// The desktop window's placement on small and large displays, at 100 % and on scaled displays.
#include "platform/common/placement.h"

#include <gtest/gtest.h>

#include <vector>

namespace voranka {
namespace {

TEST(WindowPlacement, DesignedPositionKeptOrMendedOrScaled) {
  const Borders openbox{20, 1, 1, 1};  // a title bar and thin edges
  // A tool window's small caption and sizing frame on Windows, at 100 % and at 125 %.
  const Borders win100{31, 8, 8, 8};
  const Borders win125{37, 9, 9, 9};
  struct Case {
    const char* what;
    Rect usable;
    Borders borders;
    int dpi;
    Rect client;
  };
  const std::vector<Case> cases = {
      {"fits as designed", {0, 0, 1600, 1000}, openbox, 96, {305, 145, 1022, 760}},
      {"no decorations", {0, 0, 1600, 1000}, {}, 96, {304, 125, 1022, 760}},
      {"1366 x 768: scaled to the height, moved up",
       {0, 0, 1366, 768},
       openbox,
       96,
       {305, 20, 1004, 747}},
      {"1280 x 1024: moved left", {0, 0, 1280, 1024}, openbox, 96, {257, 145, 1022, 760}},
      {"just fits: moved to the corner", {0, 0, 1024, 781}, openbox, 96, {1, 20, 1022, 760}},
      {"a panel at the top", {0, 40, 1920, 1040}, openbox, 96, {305, 145, 1022, 760}},
      {"a panel taking the designed spot", {0, 200, 1920, 880}, openbox, 96, {305, 220, 1022, 760}},
      {"800 x 600: scaled to the height", {0, 0, 800, 600}, openbox, 96, {21, 20, 778, 579}},
      {"second display right of the first",
       {1920, 0, 1366, 768},
       openbox,
       96,
       {1921, 20, 1004, 747}},
      // On a scaled display the window grows as every program's does, the designed position
      // with it.
      {"Windows, 1920 x 1040 at 100 %", {0, 0, 1920, 1040}, win100, 96, {312, 156, 1022, 760}},
      {"Windows, 2560 x 1400 at 125 %", {0, 0, 2560, 1400}, win125, 120, {389, 193, 1278, 950}},
      {"Windows, 3840 x 2100 at 150 %", {0, 0, 3840, 2100}, win100, 144, {464, 219, 1533, 1140}},
      {"Windows, 3840 x 2100 at 200 %", {0, 0, 3840, 2100}, win100, 192, {616, 281, 2044, 1520}},
      // A laptop's 1920 x 1080 at 125 %: the scaled window fits above the task bar, moved up.
      {"Windows, 1920 x 1040 at 125 %", {0, 0, 1920, 1040}, win125, 120, {389, 81, 1278, 950}},
      // At 150 % it does not: as tall as the work area allows, still larger than at 100 %.
      {"Windows, 1920 x 1040 at 150 %", {0, 0, 1920, 1040}, win100, 144, {464, 31, 1346, 1001}},
      {"Windows, 1366 x 728 at 125 %", {0, 0, 1366, 728}, win125, 120, {389, 37, 917, 682}},
  };
  for (const Case& c : cases) {
    const Rect client = PlaceClient(c.usable, c.borders, c.dpi);
    EXPECT_EQ(client.x, c.client.x) << c.what;
    EXPECT_EQ(client.y, c.client.y) << c.what;
    EXPECT_EQ(client.w, c.client.w) << c.what;
    EXPECT_EQ(client.h, c.client.h) << c.what;
    // Wholly on the usable area, decorations included.
    EXPECT_GE(client.x - c.borders.left, c.usable.x) << c.what;
    EXPECT_GE(client.y - c.borders.top, c.usable.y) << c.what;
    EXPECT_LE(client.x + client.w + c.borders.right, c.usable.x + c.usable.w) << c.what;
    EXPECT_LE(client.y + client.h + c.borders.bottom, c.usable.y + c.usable.h) << c.what;
  }
}

// Where the user (or Windows, moving the window onto a display of another scale) has put the
// frame: kept there when the whole window fits, pulled back onto the usable area where it sticks
// out, and sized by the same rule as at start-up.
TEST(WindowPlacement, AFramePutElsewhereIsKeptWhollyOnTheUsableArea) {
  const Borders win100{31, 8, 8, 8};
  const Borders win150{45, 11, 11, 11};
  struct Case {
    const char* what;
    Rect usable;
    Borders borders;
    int dpi;
    Point frame;
    Rect client;
  };
  const std::vector<Case> cases = {
      {"left where it is", {0, 0, 1920, 1040}, win100, 96, {500, 100}, {508, 131, 1022, 760}},
      {"sticking out on the right",
       {0, 0, 1920, 1040},
       win100,
       96,
       {1500, 100},
       {890, 131, 1022, 760}},
      {"sticking out below", {0, 0, 1920, 1040}, win100, 96, {500, 900}, {508, 272, 1022, 760}},
      {"above and left of the area",
       {0, 0, 1920, 1040},
       win100,
       96,
       {-300, -20},
       {8, 31, 1022, 760}},
      {"a projector at 1024 x 768", {0, 0, 1024, 768}, win100, 96, {304, 125}, {36, 31, 980, 729}},
      {"a second display left of the first, at 150 %",
       {-2560, 0, 2560, 1400},
       win150,
       144,
       {-200, 300},
       {-1544, 249, 1533, 1140}},
  };
  for (const Case& c : cases) {
    const Rect client = PlaceClientNear(c.usable, c.borders, c.dpi, c.frame);
    EXPECT_EQ(client.x, c.client.x) << c.what;
    EXPECT_EQ(client.y, c.client.y) << c.what;
    EXPECT_EQ(client.w, c.client.w) << c.what;
    EXPECT_EQ(client.h, c.client.h) << c.what;
  }
}

TEST(WindowPlacement, ScaledForDpiRoundsToTheNearestPixel) {
  EXPECT_EQ(ScaledForDpi(1022, 96), 1022);
  EXPECT_EQ(ScaledForDpi(1022, 120), 1278);  // 1277.5
  EXPECT_EQ(ScaledForDpi(760, 120), 950);
  EXPECT_EQ(ScaledForDpi(304, 120), 380);
  EXPECT_EQ(ScaledForDpi(125, 168), 219);  // 218.75
}

}  // namespace
}  // namespace voranka

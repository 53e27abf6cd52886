// The desktop window's placement on small and large displays.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/layout.h"

namespace voranka::desktop {
namespace {

TEST(WindowPlacement, DesignedPositionKeptOrMendedOrScaled) {
  const Borders openbox{20, 1, 1, 1};  // a title bar and thin edges
  struct Case {
    const char* what;
    Rect usable;
    Borders borders;
    Rect client;
  };
  const std::vector<Case> cases = {
      {"fits as designed", {0, 0, 1600, 1000}, openbox, {305, 145, 1022, 760}},
      {"no decorations", {0, 0, 1600, 1000}, {}, {304, 125, 1022, 760}},
      {"1366 x 768: scaled to the height, moved up",
       {0, 0, 1366, 768},
       openbox,
       {305, 20, 1004, 747}},
      {"1280 x 1024: moved left", {0, 0, 1280, 1024}, openbox, {257, 145, 1022, 760}},
      {"just fits: moved to the corner", {0, 0, 1024, 781}, openbox, {1, 20, 1022, 760}},
      {"a panel at the top", {0, 40, 1920, 1040}, openbox, {305, 145, 1022, 760}},
      {"a panel taking the designed spot", {0, 200, 1920, 880}, openbox, {305, 220, 1022, 760}},
      {"800 x 600: scaled to the height", {0, 0, 800, 600}, openbox, {21, 20, 778, 579}},
      {"second display right of the first", {1920, 0, 1366, 768}, openbox, {1921, 20, 1004, 747}},
  };
  for (const Case& c : cases) {
    const Rect client = PlaceClient(c.usable, c.borders);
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

}  // namespace
}  // namespace voranka::desktop

// The frame fitted into a window of any size, the pointer's way back to surface pixels, and which
// mouse reports reach the game: the rules every platform shows the game through.
#include "platform/common/viewport.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/common/pointer.h"

namespace voranka {
namespace {

TEST(WindowPlacement, FrameViewFillsTheClientAreaWithTheAspectKept) {
  struct Case {
    int clientW, clientH;
    Rect view;
  };
  const std::vector<Case> cases = {
      {1022, 760, {0, 0, 1022, 760}},
      {1100, 800, {0, 0, 1022, 760}},  // larger than asked for: 1:1 at the corner
      {1000, 747, {0, 2, 1000, 743}},  // width decides; two black rows above and below
      {511, 380, {0, 0, 511, 380}},
      {1022, 500, {175, 0, 672, 500}},  // height decides
  };
  for (const Case& c : cases) {
    const Rect view = FrameView(c.clientW, c.clientH);
    EXPECT_EQ(view.x, c.view.x) << c.clientW << "x" << c.clientH;
    EXPECT_EQ(view.y, c.view.y) << c.clientW << "x" << c.clientH;
    EXPECT_EQ(view.w, c.view.w) << c.clientW << "x" << c.clientH;
    EXPECT_EQ(view.h, c.view.h) << c.clientW << "x" << c.clientH;
  }
}

TEST(WindowPlacement, ZoomedFrameViewScalesUpAndDownAndCentres) {
  struct Case {
    int clientW, clientH;
    Rect view;
  };
  const std::vector<Case> cases = {
      {1022, 760, {0, 0, 1022, 760}},      // 1:1
      {1022, 900, {0, 70, 1022, 760}},     // 1:1, centred between black bands
      {2044, 1520, {0, 0, 2044, 1520}},    // twice as large
      {1920, 1048, {255, 0, 1409, 1048}},  // height decides; black bands left and right
      {800, 600, {0, 3, 800, 594}},        // width decides
      {0, 0, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    const Rect view = ZoomedFrameView(c.clientW, c.clientH);
    EXPECT_EQ(view.x, c.view.x) << c.clientW << "x" << c.clientH;
    EXPECT_EQ(view.y, c.view.y) << c.clientW << "x" << c.clientH;
    EXPECT_EQ(view.w, c.view.w) << c.clientW << "x" << c.clientH;
    EXPECT_EQ(view.h, c.view.h) << c.clientW << "x" << c.clientH;
  }
}

TEST(PointerMapping, ClientPositionsToSurfacePixels) {
  struct Case {
    Rect view;
    int x, y;
    Point surface;
  };
  const Rect whole{0, 0, 1022, 760};
  const Rect half{0, 0, 511, 380};
  const Rect letterboxed{0, 2, 1000, 743};
  const std::vector<Case> cases = {
      {whole, 0, 0, {0, 0}},
      {whole, 1021, 759, {1021, 759}},
      {whole, -5, 800, {-5, 800}},  // outside while captured: signed and unclipped
      {half, 0, 0, {1, 1}},
      {half, 205, 143, {411, 287}},
      {half, 510, 379, {1021, 759}},
      {half, -1, -1, {-1, -1}},
      {half, -2, -2, {-3, -3}},  // floor, not truncation, left of and above the window
      {letterboxed, 0, 2, {0, 0}},
      {letterboxed, 999, 744, {1021, 759}},  // the last pixel of each way is reachable
      {letterboxed, 0, 0, {0, -2}},          // the black band above the frame
      {letterboxed, 402, 287, {411, 292}},
      {letterboxed, 401, 287, {410, 292}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ToSurface(c.view, c.x, c.y), c.surface) << c.x << "," << c.y;
}

// The left button captures the pointer until its release; other buttons do not.
TEST(PointerFilter, OnlyTheLeftButtonCaptures) {
  using B = PointerFilter::Button;
  PointerFilter filter;
  EXPECT_TRUE(filter.move(true));
  EXPECT_FALSE(filter.move(false));  // nothing held: no moves outside

  EXPECT_TRUE(filter.press(B::Left));
  EXPECT_TRUE(filter.capturing());
  EXPECT_TRUE(filter.move(false));
  EXPECT_TRUE(filter.release(B::Other, false));  // everything goes to the capture
  EXPECT_TRUE(filter.release(B::Left, false));
  EXPECT_FALSE(filter.capturing());
  EXPECT_FALSE(filter.move(false));

  EXPECT_TRUE(filter.press(B::Other));
  EXPECT_FALSE(filter.capturing());
  EXPECT_FALSE(filter.move(false));
  EXPECT_FALSE(filter.release(B::Other, false));  // released outside: not reported
  EXPECT_TRUE(filter.press(B::Other));
  EXPECT_TRUE(filter.release(B::Other, true));
  EXPECT_FALSE(filter.release(B::Left, false));  // a left release never pressed here

  EXPECT_TRUE(filter.press(B::Left));
  filter.lose();  // the focus went elsewhere, and the capture with it
  EXPECT_FALSE(filter.move(false));
  EXPECT_FALSE(filter.release(B::Left, false));
}

// The platform holds the pointer while any button is down, to see every release; the game is
// told only what the capture rules allow.
TEST(PointerFilter, ThePointerIsHeldWhileAnyButtonIsDown) {
  using B = PointerFilter::Button;
  PointerFilter filter;
  EXPECT_FALSE(filter.holding());
  filter.press(B::Other);  // right
  EXPECT_TRUE(filter.holding());
  EXPECT_FALSE(filter.capturing());
  EXPECT_FALSE(filter.move(false));  // dragged out: not reported
  EXPECT_TRUE(filter.move(true));    // back in: reported
  EXPECT_FALSE(filter.release(B::Other, false));
  EXPECT_FALSE(filter.holding());

  filter.press(B::Other);
  filter.press(B::Left);
  EXPECT_TRUE(filter.release(B::Left, false));  // the left button's release is seen outside
  EXPECT_TRUE(filter.holding());                // the right one is still down
  EXPECT_FALSE(filter.move(false));
  EXPECT_FALSE(filter.release(B::Other, false));
  EXPECT_FALSE(filter.holding());
  EXPECT_FALSE(filter.release(B::Other, true) &&
               filter.holding());  // a stray release holds nothing

  filter.press(B::Other);
  filter.lose();
  EXPECT_FALSE(filter.holding());
}

}  // namespace
}  // namespace voranka

#include "platform/common/damage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/common/fonts.h"
#include "shell/text.h"
#include "tests/harness.h"

namespace voranka::testing {
namespace {

PreparedPicture Flat(int width, int height, Pixel colour, bool keyed = false) {
  PreparedPicture p;
  p.width = width;
  p.height = height;
  p.pixels.assign(static_cast<size_t>(width) * height, colour);
  p.keyed = keyed;
  if (keyed)  // a keyed corner, so the key test is exercised
    for (int y = 0; y < std::min(height, 4); ++y)
      for (int x = 0; x < std::min(width, 4); ++x)
        p.pixels[static_cast<size_t>(y) * width + x] = KeyColour;
  return p;
}

// A pixel as a copy in `layout` keeps it.
std::uint32_t Kept(FrameDamage::Layout layout, Pixel p) {
  return layout == FrameDamage::Layout::Rgba ? RgbaOf(p) : p;
}

// Takes the surface's frame and checks what a platform relies on: the rectangles lie on the
// surface and do not overlap, every pixel that differs from `before` lies in one of them, and
// the damage's own copy is now exactly the frame, in its layout. Returns the rectangles.
std::vector<Rect> TakeAndCheck(FrameDamage& damage, const Surface& surface,
                               std::vector<Pixel>& before,
                               FrameDamage::Layout layout = FrameDamage::Layout::Surface) {
  const std::vector<Rect> rects = damage.take(surface);
  static std::vector<int> cover;  // kept: a whole frame's worth at every flip
  cover.assign(before.size(), 0);
  for (const Rect& r : rects) {
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= SurfaceWidth &&
                r.y + r.h <= SurfaceHeight)
        << r.x << "," << r.y << " " << r.w << "x" << r.h;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) ++cover[static_cast<size_t>(y) * SurfaceWidth + x];
  }
  int uncovered = 0, overlapping = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    if (surface.pixels()[i] != before[i] && cover[i] == 0) ++uncovered;
    if (cover[i] > 1) ++overlapping;
  }
  EXPECT_EQ(uncovered, 0) << "changed pixels outside every rectangle";
  EXPECT_EQ(overlapping, 0) << "pixels in more than one rectangle";
  EXPECT_TRUE(std::equal(surface.pixels(), surface.pixels() + before.size(), damage.frame(),
                         [&](Pixel p, std::uint32_t kept) { return Kept(layout, p) == kept; }))
      << "the damage's copy is not the frame";
  before.assign(surface.pixels(), surface.pixels() + before.size());
  return rects;
}

int Area(const std::vector<Rect>& rects) {
  int area = 0;
  for (const Rect& r : rects) area += r.w * r.h;
  return area;
}

// Every case for both layouts of the damage's copy.
class DamageTest : public ::testing::TestWithParam<FrameDamage::Layout> {
 protected:
  std::vector<Rect> TakeAndCheck(FrameDamage& damage, const Surface& surface,
                                 std::vector<Pixel>& before) {
    return voranka::testing::TakeAndCheck(damage, surface, before, GetParam());
  }

  FontLibrary fonts{FindFontFile};
  Surface surface{fonts};
  FrameDamage damage{GetParam()};
  std::vector<Pixel> shown =
      std::vector<Pixel>(static_cast<size_t>(SurfaceWidth) * SurfaceHeight, Black);
  PreparedPicture background = Flat(SurfaceWidth, SurfaceHeight, RGB(10, 20, 30));
  PreparedPicture other = Flat(SurfaceWidth, SurfaceHeight, RGB(30, 20, 10));
  PreparedPicture item = Flat(107, 107, RGB(200, 0, 0), true);
};

TEST_P(DamageTest, BlackFrameFirstChangesNothingAndRepeatedFrameNothingEither) {
  EXPECT_TRUE(TakeAndCheck(damage, surface, shown).empty());
  surface.draw(background, 0, 0);
  EXPECT_EQ(Area(TakeAndCheck(damage, surface, shown)), SurfaceWidth * SurfaceHeight);
  surface.draw(background, 0, 0);
  surface.draw(item, 300, 200);
  TakeAndCheck(damage, surface, shown);
  surface.draw(background, 0, 0);
  surface.draw(item, 300, 200);
  EXPECT_TRUE(TakeAndCheck(damage, surface, shown).empty());
}

// An item moving over one background: its old and new places are damaged, nothing else, and
// across the last, narrower tile column and row too.
TEST_P(DamageTest, MovingItemDamagesItsOldAndNewPlaceOnly) {
  surface.draw(background, 0, 0);
  TakeAndCheck(damage, surface, shown);
  const struct {
    int x, y;
  } path[] = {{300, 200},  {303, 237},  {-20, 400},  {950, 700},
              {1000, 740}, {1000, 740}, {-200, -200}};
  Rect previous{0, 0, 0, 0};
  for (const auto& at : path) {
    surface.draw(background, 0, 0);
    surface.draw(item, at.x, at.y);
    const std::vector<Rect> rects = TakeAndCheck(damage, surface, shown);
    // Each place's pixels lie within one tile of it on every side.
    const int limit = ((previous.w + 2 * TileSize) * (previous.h + 2 * TileSize)) +
                      ((107 + 2 * TileSize) * (107 + 2 * TileSize));
    EXPECT_LE(Area(rects), limit) << "item at " << at.x << "," << at.y;
    previous = {at.x, at.y, 107, 107};
  }
}

TEST_P(DamageTest, TextOutlinesAndStretchesAreTracked) {
  surface.brush.style = BrushStyle::Clear;
  surface.font.name = "Tahoma";
  surface.font.bold = true;
  surface.font.height = 74;
  surface.pen.width = 3;
  surface.pen.color = Yellow;
  const auto paint = [&](int step) {
    surface.draw(background, 0, 0);
    surface.font.color = step % 2 ? RGB(250, 100, 100) : RGB(50, 50, 50);
    surface.write("PREHRALI STE", 269 + step, 379);
    surface.release();
    if (step % 3 == 0) {
      surface.outline(382, 452, 617, 508);
      surface.release();
    }
    surface.stretch(item, 100, 300, 100 + 4 * step, 390);
  };
  for (int step = 0; step < 8; ++step) {
    paint(step);
    TakeAndCheck(damage, surface, shown);
  }
  paint(7);
  EXPECT_TRUE(TakeAndCheck(damage, surface, shown).empty());
}

// A background drawn over the whole surface hides everything painted before, to the last pixel,
// whether it is the background the pixels hold already (then only the tiles painted on since are
// copied, across the narrower last tile column and row too) or another one drawn just before.
TEST_P(DamageTest, ABackgroundHidesEverythingPaintedBefore) {
  PreparedPicture patterned = Flat(SurfaceWidth, SurfaceHeight, Black);
  for (int y = 0; y < SurfaceHeight; ++y)
    for (int x = 0; x < SurfaceWidth; ++x)
      patterned.pixels[static_cast<size_t>(y) * SurfaceWidth + x] = RGB(x, y, x ^ y);
  const auto showsOnly = [&](const PreparedPicture& picture) {
    return std::equal(picture.pixels.begin(), picture.pixels.end(), surface.pixels());
  };
  surface.font.name = "Tahoma";
  surface.font.height = 40;
  surface.pen.width = 3;
  const auto paintOver = [&](int round) {
    surface.draw(item, 1000 - round * 300, 740 - round * 200);
    surface.draw(item, -50, -50);
    surface.stretch(item, 10, 600, 1100, 800);
    surface.write("PATRÍ SEM", 55 + round, 357);
    surface.release();
    surface.outline(0, 0, SurfaceWidth, SurfaceHeight);
    surface.release();
  };
  for (int round = 0; round < 3; ++round) {
    surface.draw(patterned, 0, 0);
    EXPECT_TRUE(showsOnly(patterned)) << "round " << round;
    paintOver(round);
  }
  // One background after another, as the menu draws its lit button: the last one shows.
  for (int round = 0; round < 3; ++round) {
    surface.draw(background, 0, 0);
    if (round == 1) paintOver(round);
    surface.draw(patterned, 0, 0);
    EXPECT_TRUE(showsOnly(patterned)) << "over another background, round " << round;
  }
  surface.draw(other, 0, 0);
  surface.fill(RGB(9, 9, 9));
  EXPECT_EQ(surface.pixel(500, 500), RGB(9, 9, 9)) << "a fill after a background";
  surface.draw(patterned, 0, 0);
  EXPECT_TRUE(showsOnly(patterned)) << "after a fill";
  paintOver(0);
  surface.draw(patterned, 0, 0);
  surface.picturesReplaced();
  for (Pixel& p : patterned.pixels) p ^= 0x00ffffff;
  surface.draw(patterned, 0, 0);
  EXPECT_TRUE(showsOnly(patterned)) << "after the pictures were loaded anew";
  // A background drawn last before a load stays on the surface once its picture is gone.
  auto gone = std::make_unique<PreparedPicture>(Flat(SurfaceWidth, SurfaceHeight, RGB(7, 7, 7)));
  surface.draw(*gone, 0, 0);
  surface.picturesReplaced();
  gone.reset();
  EXPECT_EQ(surface.pixel(1021, 759), RGB(7, 7, 7));
}

// Another background, a background drawn keyed or off (0, 0), pictures loaded anew at the same
// address, a fill, or a forgotten screen: all compared (or sent) whole, and still exact.
TEST_P(DamageTest, AnythingButTheSameBackgroundIsComparedWhole) {
  surface.draw(background, 0, 0);
  surface.draw(item, 500, 500);
  TakeAndCheck(damage, surface, shown);

  surface.draw(other, 0, 0);
  TakeAndCheck(damage, surface, shown);

  surface.draw(background, 0, 0);
  TakeAndCheck(damage, surface, shown);
  surface.picturesReplaced();
  background.pixels[static_cast<size_t>(10) * SurfaceWidth + 10] = RGB(1, 1, 1);
  surface.draw(background, 0, 0);
  EXPECT_EQ(Area(TakeAndCheck(damage, surface, shown)), TileSize * TileSize);

  surface.draw(background, -1, 0);
  surface.draw(background, 0, 0);  // over an unknown frame: not a background of the last one's
  surface.draw(background, 1, 0);
  TakeAndCheck(damage, surface, shown);
  surface.draw(background, 0, 0);
  TakeAndCheck(damage, surface, shown);

  surface.fill(RGB(9, 9, 9));
  TakeAndCheck(damage, surface, shown);

  damage.forget();
  EXPECT_EQ(Area(damage.take(surface)), SurfaceWidth * SurfaceHeight);
  EXPECT_TRUE(damage.take(surface).empty());
}

// Two frames over the same background that differ in one setting or argument of one verb only:
// the difference must be found each time.
TEST_P(DamageTest, EverySettingAndArgumentOfAVerbCounts) {
  PreparedPicture twin = Flat(107, 107, RGB(0, 0, 200), true);
  surface.font.name = "Tahoma";
  surface.brush.style = BrushStyle::Clear;
  struct Case {
    const char* what;
    std::function<void(Surface&, int)> paint;  // the second argument is 0 or 1
  };
  const Case cases[] = {
      {"font colour",
       [](Surface& s, int v) {
         s.font.color = v ? Yellow : Black;
         s.write("AÁ", 50, 50);
       }},
      {"font height",
       [](Surface& s, int v) {
         s.font.height = v ? 26 : 29;
         s.write("AÁ", 50, 50);
       }},
      {"bold",
       [](Surface& s, int v) {
         s.font.bold = v;
         s.write("AÁ", 50, 50);
       }},
      {"text", [](Surface& s, int v) { s.write(v ? "SKLO" : "SKLÁ", 50, 50); }},
      {"text place", [](Surface& s, int v) { s.write("SKLO", 50 + v, 50); }},
      {"pen colour",
       [](Surface& s, int v) {
         s.pen.color = v ? Yellow : DarkGreen;
         s.outline(20, 20, 90, 90);
       }},
      {"pen width",
       [](Surface& s, int v) {
         s.pen.width = 1 + 2 * v;
         s.outline(20, 20, 90, 90);
       }},
      {"solid brush colour",
       [](Surface& s, int v) {
         s.brush.style = BrushStyle::Solid;
         s.brush.color = v ? Yellow : Black;
         s.outline(20, 20, 90, 90);
         s.brush.style = BrushStyle::Clear;
       }},
      {"outline box", [](Surface& s, int v) { s.outline(20, 20, 90 + v, 90); }},
      {"picture place", [this](Surface& s, int v) { s.draw(item, 40, 40 + v); }},
      {"picture", [&](Surface& s, int v) { s.draw(v ? twin : item, 40, 40); }},
      {"stretch box", [this](Surface& s, int v) { s.stretch(item, 40, 40, 100 + v, 90); }},
      {"order",
       [&](Surface& s, int v) {
         s.draw(v ? twin : item, 40, 40);
         s.draw(v ? item : twin, 60, 60);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    surface.draw(background, 0, 0);
    c.paint(surface, 0);
    surface.release();
    TakeAndCheck(damage, surface, shown);
    for (int v : {1, 0}) {  // the frame before was painted with 0
      surface.draw(background, 0, 0);
      c.paint(surface, v);
      surface.release();
      EXPECT_FALSE(TakeAndCheck(damage, surface, shown).empty());
    }
    surface.draw(background, 0, 0);
    c.paint(surface, 0);
    surface.release();
    EXPECT_TRUE(TakeAndCheck(damage, surface, shown).empty());
  }
}

// What a tile shows is compared, not what painted it: a picture whose pixels change where it
// lies in memory, or a glyph cache made again at the same address, cannot hide a change.
TEST_P(DamageTest, PixelsChangedBehindTheSameAddressAreFound) {
  surface.draw(background, 0, 0);
  surface.draw(item, 40, 40);
  TakeAndCheck(damage, surface, shown);
  std::fill(item.pixels.begin() + 5, item.pixels.end(), RGB(0, 90, 0));
  surface.draw(background, 0, 0);
  surface.draw(item, 40, 40);
  EXPECT_FALSE(TakeAndCheck(damage, surface, shown).empty());
  surface.draw(background, 0, 0);
  surface.draw(item, 40, 40);
  EXPECT_TRUE(TakeAndCheck(damage, surface, shown).empty());
}

TEST_P(DamageTest, BareFramesAreComparedWhole) {
  std::vector<Pixel> frame(shown.size(), Black);
  EXPECT_TRUE(damage.take(frame.data()).empty());
  frame[static_cast<size_t>(759) * SurfaceWidth + 1021] = RGB(1, 2, 3);
  frame[5] = RGB(1, 2, 3);
  const std::vector<Rect> rects = damage.take(frame.data());
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0].x, 0);
  EXPECT_EQ(rects[0].y, 0);
  EXPECT_EQ(rects[1].x + rects[1].w, SurfaceWidth);
  EXPECT_EQ(rects[1].y + rects[1].h, SurfaceHeight);
  EXPECT_EQ(damage.frame()[5], Kept(GetParam(), RGB(1, 2, 3)));
}

INSTANTIATE_TEST_SUITE_P(Layouts, DamageTest,
                         ::testing::Values(FrameDamage::Layout::Surface, FrameDamage::Layout::Rgba),
                         [](const auto& info) {
                           return info.param == FrameDamage::Layout::Rgba ? "Rgba" : "Surface";
                         });

// The real screens through many ticks of play, every flip taken and checked: the memory game's
// turning cards and messages, the sorting game's falling, held and hinted items.
TEST(DamageInPlay, EveryPresentedFrameIsExactAndMostAreSmall) {
  Harness h;
  FrameDamage damage;
  std::vector<Pixel> shown(static_cast<size_t>(SurfaceWidth) * SurfaceHeight, Black);
  int frames = 0, partial = 0, unchanged = 0;
  h.host.keepLast = false;
  h.host.onPresent = [&](const Surface& surface) {
    const int area = Area(TakeAndCheck(damage, surface, shown));
    ++frames;
    if (area == 0) ++unchanged;
    if (area > 0 && area < SurfaceWidth * SurfaceHeight / 4) ++partial;
  };
  h.forceRandom({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  h.tick();
  h.move(500, 300);
  h.ticks(3);
  h.click(500, 300);  // the memory table
  h.click(98, 345);
  h.click(218, 345);
  h.move(700, 200);
  h.ticks(120);      // two cards open, the pause, the turn back
  h.click(960, 60);  // back to the menu, whichever button it is; then the sorting game
  h.ticks(2);
  h.move(0, 0);
  h.ticks(2);
  h.click(500, 550);
  h.click(500, 720);
  for (int t = 0; t < 600; ++t) {
    // Sweep the pointer across the lanes, pressing now and then, so items are taken, carried,
    // dropped right and wrong, and hinted.
    h.move(285 + (t * 7) % 460, 100 + (t * 3) % 500);
    if (t % 40 == 0) h.press();
    if (t % 40 == 25) h.release();
    h.tick();
  }
  EXPECT_GT(frames, 700);
  EXPECT_GT(partial + unchanged, frames * 3 / 4)
      << partial << " partial, " << unchanged << " unchanged";
  EXPECT_GT(unchanged, 0);
}

}  // namespace
}  // namespace voranka::testing

// The invariant checker that the game fuzzer and the soak rely on: a short game played through
// it passes, and each kind of broken state is named.
#include "tests/player.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/common/fonts.h"

namespace voranka::testing {
namespace {

// Plays into the memory game and, two clicks on, into the sorting game, checking every tick.
std::string PlayBothGames(Player& p) {
  using E = PlayerEvent;
  std::string broken;
  const auto run = [&](std::vector<PlayerEvent> events) {
    for (const PlayerEvent& e : events) {
      if (broken.empty()) broken = p.apply(e);
    }
  };
  const auto click = [&](int x, int y) {
    run({{E::Move, x, y}, {E::PressLeft}, {E::Tick}, {E::ReleaseLeft}, {E::Tick}});
  };
  run({{E::FailingTick}, {E::Tick}});
  click(500, 340);  // the memory game
  click(98, 345);
  click(218, 345);
  click(60, 725);  // back to the menu
  run({{E::Tick}});
  click(500, 545);  // the sorting intro
  click(520, 722);  // the sorting game
  for (int i = 0; i < 200; ++i) run({{E::Tick}});
  return broken;
}

// Puts `count` items of `picture` at (x, y) in flight, and no others.
void InFlight(Game& g, int count, std::int32_t x, std::int32_t y, std::int32_t picture) {
  FallingItemLists& items = g.sorting.FallingItems;
  items = {};
  for (int i = 0; i < count; ++i)
    items.ItemX.push_back(x), items.ItemY.push_back(y), items.ItemPicture.push_back(picture);
}

TEST(InvariantChecker, APlayedGamePassesAndEveryBrokenStateIsNamed) {
  TempDir dir;
  WriteSmallFixturePictures(dir.path(), 8);
  {
    Player p(dir.path(), FindFontFile);
    EXPECT_EQ(PlayBothGames(p), "");
    EXPECT_GT(p.screenTicks[ScreenMemory], 0);
    EXPECT_GT(p.screenTicks[ScreenSortGame], 100);
  }
  // Each case breaks one thing in the played game, which ends in the sorting game, or reports a
  // tick that broke one to a new checker; the checker's message names the invariant.
  struct Break {
    const char* invariant;
    std::function<void(Game&)> breakIt;  // nullptr: only the tick is wrong
    int flips = 1;
    bool failed = false;
  };
  const std::vector<Break> breaks = {
      {"a failed tick flipped", nullptr, 1, true},
      {"a completed tick flipped 0 times", nullptr, 0},
      {"a completed tick flipped 3 times", nullptr, 3},
      {"the first completed tick ended off the menu", nullptr},
      {"ScreenState 4", [](Game& g) { g.ScreenState = 4; }},
      {"the canvas still holds the surface",
       [](Game& g) { g.canvas().font.name = "Tahoma", g.write("A", 0, 0); }},
      {"memory game: a card holds value 12", [](Game& g) { g.memory.CardValues[7] = 12; }},
      {"memory game: pair value 0 lies in 1 slots",
       [](Game& g) {
         for (size_t i = 0; i < 24; ++i) g.memory.CardValues[i] = static_cast<std::int32_t>(i / 2);
         g.memory.CardValues[0] = 1;
       }},
      {"memory game: a turned card's slot is out of range",
       [](Game& g) { g.memory.FirstCard = 24; }},
      {"memory game: a second card without its own first",
       [](Game& g) { g.memory.FirstCard = -1, g.memory.SecondCard = 3; }},
      {"memory game: a second card without its own first",
       [](Game& g) { g.memory.FirstCard = g.memory.SecondCard = 3; }},
      {"memory game: a turned card has left the table",
       [](Game& g) {
         const std::int32_t value = g.memory.CardValues[0];
         for (std::int32_t& v : g.memory.CardValues) v = v == value ? -1 : v;
         g.memory.FirstCard = 0, g.memory.SecondCard = -1;
       }},
      {"memory game: PairPause 71", [](Game& g) { g.memory.PairPause = 71; }},
      {"memory game: a flip phase out of range", [](Game& g) { g.memory.FirstFlip = 51; }},
      {"memory game: a flip phase out of range", [](Game& g) { g.memory.SecondFlip = -52; }},
      {"memory game: MessageTicks 151", [](Game& g) { g.memory.MessageTicks = 151; }},
      {"memory game: MessageIndex 12", [](Game& g) { g.memory.MessageIndex = 12; }},
      {"memory game: MessageIndex -2", [](Game& g) { g.memory.MessageIndex = -2; }},
      {"sorting game: the item lists differ in length",
       [](Game& g) { g.sorting.FallingItems.ItemY.push_back(0); }},
      {"sorting game: 8 items in flight", [](Game& g) { InFlight(g, 8, 285, 0, 22); }},
      {"sorting game: an item at x 300", [](Game& g) { InFlight(g, 1, 300, 0, 22); }},
      {"sorting game: an item at y 742", [](Game& g) { InFlight(g, 1, 630, 742, 22); }},
      {"sorting game: an item at y -31", [](Game& g) { InFlight(g, 1, 400, -31, 34); }},
      {"sorting game: an item of picture 21", [](Game& g) { InFlight(g, 1, 515, 0, 21); }},
      {"sorting game: an item of picture 35", [](Game& g) { InFlight(g, 1, 515, 741, 35); }},
      {"sorting game: HeldPicture 21", [](Game& g) { g.sorting.HeldPicture = 21; }},
      {"sorting game: SortClock 5502", [](Game& g) { g.sorting.SortClock = 5502; }},
      {"sorting game: SortClock -41", [](Game& g) { g.sorting.SortClock = -41; }},
      {"ErrorCount fell from", [](Game& g) { g.sorting.ErrorCount = -1; }},
  };
  for (const Break& b : breaks) {
    Player p(dir.path(), FindFontFile);
    ASSERT_EQ(PlayBothGames(p), "") << b.invariant;
    ASSERT_EQ(p.check(), "") << b.invariant;
    std::string broken;
    if (b.breakIt) {
      b.breakIt(p.game);
      broken = p.check();
    } else {
      broken = InvariantChecker().afterTick(p.game, b.flips, b.failed);
    }
    EXPECT_TRUE(broken.find(b.invariant) != std::string::npos)
        << "expected \"" << b.invariant << "\", got \"" << broken << "\"";
  }
}

}  // namespace
}  // namespace voranka::testing

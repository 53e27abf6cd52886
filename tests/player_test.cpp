// The invariant checker that the game fuzzer and the soak rely on: a short game played through
// it passes, and each kind of broken state is named.
#include "tests/player.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/fonts.h"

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

TEST(InvariantChecker, APlayedGamePassesAndEveryBrokenStateIsNamed) {
  TempDir dir;
  WriteSmallFixturePictures(dir.path(), 8);
  {
    Player p(dir.path(), FindFontFile);
    EXPECT_EQ(PlayBothGames(p), "");
    EXPECT_GT(p.screenTicks[ScreenMemory], 0);
    EXPECT_GT(p.screenTicks[ScreenSortGame], 100);
  }
  const std::vector<std::pair<const char*, std::function<void(Game&)>>> breaks = {
      {"a third card of a pair",
       [](Game& g) { g.memory.CardValues[0] = g.memory.CardValues[1] ^ 1; }},
      {"a second card without a first",
       [](Game& g) { g.memory.FirstCard = -1, g.memory.SecondCard = 3; }},
      {"a pause past its end", [](Game& g) { g.memory.PairPause = 71; }},
      {"a message past its end", [](Game& g) { g.memory.MessageTicks = 151; }},
      {"lists of different lengths", [](Game& g) { g.sorting.FallingItems.ItemY.push_back(0); }},
      {"an item off its lane",
       [](Game& g) {
         auto& items = g.sorting.FallingItems;
         items.ItemX.push_back(300), items.ItemY.push_back(0), items.ItemPicture.push_back(22);
       }},
      {"a held picture that is no item", [](Game& g) { g.sorting.HeldPicture = 21; }},
      {"errors falling mid-game", [](Game& g) { g.sorting.ErrorCount = -1; }},
      {"a clock past its end", [](Game& g) { g.sorting.SortClock = 5502; }},
      {"a screen that is none", [](Game& g) { g.ScreenState = 4; }},
      {"the canvas left holding",
       [](Game& g) { g.canvas().font.name = "Tahoma", g.write("A", 0, 0); }},
  };
  for (const auto& [what, breakIt] : breaks) {
    Player p(dir.path(), FindFontFile);
    ASSERT_EQ(PlayBothGames(p), "") << what;
    ASSERT_EQ(p.check(), "") << what;
    breakIt(p.game);
    EXPECT_NE(p.check(), "") << what;
  }
}

}  // namespace
}  // namespace voranka::testing

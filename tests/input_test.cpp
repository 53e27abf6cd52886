// The way every pointer report and key goes to the game's latch: the default mode's rules for
// fingers and pens, and the accessible mode's keys, clicks and taps, each played through the real
// screens on the fixture pictures.
#include "platform/common/input.h"

#include <gtest/gtest.h>

#include <string>

#include "sorting/sorting.h"
#include "tests/play.h"

namespace voranka::testing {
namespace {

const char* Screen(std::uint8_t state) {
  switch (state) {
    case ScreenMenu:
      return "menu";
    case ScreenMemory:
      return "memory";
    case ScreenSortIntro:
      return "intro";
    case ScreenSortGame:
      return "sorting";
  }
  return "?";
}

// The default mode: keys do nothing; a mouse's press and release between two ticks are lost, a
// finger's are kept for the next tick; a second finger counts for nothing.
TEST(Input, TheDefaultModeKeepsTheLatchsRulesAndKeepsATapForTheNextTick) {
  const struct {
    const char* script;
    const char* screen;
  } cases[] = {
      {"T Tab Enter T Enter T 1 T", "menu"},  // keys do nothing at all
      {"T m:500,350 d u T", "menu"},          // a click between two ticks is lost
      {"T m:500,350 d T u T", "memory"},      // a press that a tick sees acts
      {"T f:500,350 F:500,350 T", "memory"},  // a tap between two ticks is kept
      {"T m:500,550 f:500,350 g:500,550 F:500,350 T", "memory"},  // the second finger is ignored
      {"T g:500,550 T", "intro"},                                 // alone, any finger is the first
  };
  for (const auto& c : cases) {
    Play play(false);
    play.run(c.script);
    EXPECT_STREQ(Screen(play.h.game.ScreenState), c.screen) << c.script;
    EXPECT_FALSE(play.input.key(Key::Next));
  }
}

TEST(Input, TheDefaultModeChangesNoFrame) {
  Play keys(false), none(false);
  keys.h.host.keepFrames = none.h.host.keepFrames = true;
  keys.run("T m:500,350 Tab T Enter T 2 T P T d T u T Tab Enter T");
  none.run("T m:500,350 T T T T d T u T T");
  EXPECT_EQ(keys.h.host.frames, none.h.host.frames);
}

// The accessible mode on the menu and the intro: the keyboard moves among the buttons and presses
// them; a click or a tap acts on its release over the same button, and sliding off cancels.
TEST(AccessibleInput, ButtonsActOnTheirReleaseAndOnTheKeyboard) {
  const struct {
    const char* script;
    const char* screen;
  } cases[] = {
      {"T Tab Enter T", "memory"},
      {"T Tab Tab Enter T", "intro"},
      {"T S-Tab Enter T", "intro"},               // from the start backwards: the last button
      {"T Tab Tab Tab Enter T", "memory"},        // round again
      {"T Enter Enter T", "memory"},              // Enter with nothing focused focuses the first
      {"T Tab Enter u T", "memory"},              // a stray release changes nothing
      {"T m:500,350 d T T", "menu"},              // a press alone does nothing yet
      {"T m:500,350 d T u T", "memory"},          // its release does
      {"T m:500,350 d u T", "memory"},            // even between two ticks: nothing is lost
      {"T m:500,350 d m:700,100 u T T", "menu"},  // slid off: cancelled
      {"T m:500,350 d m:700,100 m:450,300 u T", "memory"},  // and back on before the release
      {"T m:700,100 d m:500,350 u T T", "menu"},    // pressed elsewhere, released on the button
      {"T m:500,350 d m:500,550 u T T", "menu"},    // released on the other button
      {"T f:500,350 F:500,350 T", "memory"},        // a tap
      {"T f:500,350 F:700,100 T", "menu"},          // a finger slid off
      {"T Tab Tab Enter T Enter T", "sorting"},     // a new screen's first target has the focus
      {"T Tab Tab Enter T Tab Enter T T", "menu"},  // SPÄŤ
      {"T Tab Tab Enter T m:500,720 d u T", "sorting"},  // ŠTART clicked
  };
  for (const auto& c : cases) {
    Play play(true);
    play.run(c.script);
    EXPECT_STREQ(Screen(play.h.game.ScreenState), c.screen) << c.script;
    EXPECT_FALSE(play.h.game.MousePressed) << c.script << ": a press left latched";
  }
}

// The keyboard takes the focus to the target and the pointer with it, so the game lights it.
TEST(AccessibleInput, ThePointerFollowsTheFocus) {
  Play play(true);
  play.run("T Tab");
  EXPECT_EQ(play.input.focused(), "pexeso");
  play.run("T");
  EXPECT_TRUE(MenuMemoryBox.has(play.h.game.MouseX, play.h.game.MouseY));
  EXPECT_EQ(play.h.at(20, 20), FixtureColour(MenuMemoryLit));
  play.run("Tab T");
  EXPECT_EQ(play.input.focused(), "triedenie");
  EXPECT_EQ(play.h.at(20, 20), FixtureColour(MenuSortingLit));
  play.run("m:700,100 T");  // the mouse takes over
  EXPECT_EQ(play.h.at(20, 20), FixtureColour(MenuBackground));
}

// The memory game with the keyboard alone: a pair turned, its line said, the table cleared.
TEST(AccessibleInput, AMemoryGameIsPlayedWithTheKeyboard) {
  Play play(true);
  play.run("T Tab Enter T");
  ASSERT_EQ(play.h.game.ScreenState, ScreenMemory);
  EXPECT_EQ(play.input.focused(), "card-0");
  play.run("Enter T Tab Enter T");
  EXPECT_EQ(play.h.game.memory.FirstCard, 0);
  EXPECT_EQ(play.h.game.memory.SecondCard, 1);
  EXPECT_EQ(play.input.targets().find("card-0")->name, "Karta, riadok 1, stĺpec 1");
  play.run("T10");  // turned far enough to show its face
  EXPECT_EQ(play.input.targets().find("card-0")->name, "Karta, riadok 1, stĺpec 1: jablko");
  play.run("T100");
  EXPECT_EQ(play.h.game.memory.CardValues[0], -1);
  EXPECT_EQ(play.input.focused(), "card-2");  // the target in the pair's place
  EXPECT_EQ(play.input.takeAnnouncements(), std::vector<std::string>{"BIOODPAD - HNEDÝ KONTAJNER"});
  for (int pair = 1; pair < 12; ++pair) play.run("Enter T Tab Enter T T110");
  EXPECT_EQ(play.input.targets().targets().front().id, "nova-hra");
  EXPECT_EQ(play.input.takeAnnouncements().size(), 11u);
  play.run("Enter T");
  EXPECT_EQ(play.h.game.memory.CardValues[0], 0);  // dealt again
}

// The sorting game: an item taken and dropped by keys, by two clicks, by two taps or dragged;
// each drop judged by the game as a drag's release, and a wrong one said with its container.
TEST(AccessibleInput, ItemsAreTakenAndDroppedWithoutDragging) {
  const struct {
    int picture;  // 29 belongs in container 1, 22 in container 2
    const char* script;
    int errors;
  } cases[] = {
      {29, "Tab Enter T Enter T", 0},      // taken; the focus on container 1, Enter drops it there
      {22, "Tab Enter T Tab Enter T", 0},  // container 2
      {29, "Tab Enter T Tab Enter T", 1},  // the wrong one
      {29, "Tab Enter T 1 T", 0},          // a digit drops a carried item straight in
      {22, "Tab Enter T 1 T", 1},
      {22, "Tab 2 T T", 0},  // or takes the focused item and drops it in one go
      {29, "m:453,353 d u T m:98,312 d u T", 0},                // two clicks
      {29, "m:453,353 d u T m:98,312 T T m:500,100 d u T", 1},  // dropped where it is clicked
      {29, "f:453,353 F:453,353 T f:98,312 F:98,312 T", 0},     // two taps
      {29, "m:453,353 d T m:98,312 u T", 0},                    // a drag still works
      {29, "m:453,353 d T m:600,150 u T", 1},
      {29, "m:453,353 d u T 1 T", 0},  // clicked, then a digit
  };
  for (const auto& c : cases) {
    Play play(true);
    play.sorting(c.picture);
    play.run(c.script);
    const SortState& s = play.h.game.sorting;
    EXPECT_EQ(s.HeldPicture, -1) << c.script;
    EXPECT_EQ(s.ErrorCount, c.errors) << c.script;
    EXPECT_FALSE(play.h.game.MousePressed) << c.script;
  }
}

TEST(AccessibleInput, ACarriedItemFollowsThePointerAndTheFocusGoesAmongTheContainers) {
  Play play(true);
  play.sorting(29);
  play.run("m:453,353 d u T");
  EXPECT_EQ(play.h.game.sorting.HeldPicture, 29);
  EXPECT_TRUE(play.h.game.MousePressed);  // carried with no button held
  play.run("m:300,200 T");
  EXPECT_EQ(play.h.at(300, 200), FixtureColour(29));  // drawn where the pointer is

  play.run("Tab T");
  const auto& targets = play.input.targets().targets();
  ASSERT_EQ(targets.size(), 4u);
  EXPECT_EQ(targets[0].name, "PAPIER – modrý kontajner");
  EXPECT_EQ(play.input.focused(), "bin-1");
  play.run("Tab Tab Enter T");
  EXPECT_EQ(play.h.game.sorting.ErrorCount, 1);
  EXPECT_EQ(play.input.takeAnnouncements(),
            std::vector<std::string>{"PATRÍ SEM: PAPIER – modrý kontajner. CHYBY: 1 /3"});
}

// A press on an item the next tick finds nothing under (it fell away) takes nothing and is let go.
TEST(AccessibleInput, APressThatTakesNothingIsLetGo) {
  Play play(true);
  play.sorting(29);
  play.run("m:453,300 d u T T");
  EXPECT_EQ(play.h.game.sorting.HeldPicture, -1);
  EXPECT_FALSE(play.h.game.MousePressed);
  play.run("m:453,353 d u T");
  EXPECT_EQ(play.h.game.sorting.HeldPicture, 29);
}

TEST(AccessibleInput, PauseStopsAndStartsAndTheRestWaits) {
  Play play(true);
  play.run("T P");
  EXPECT_TRUE(play.input.paused());
  EXPECT_FALSE(play.input.key(Key::Next));
  play.run("P");
  EXPECT_FALSE(play.input.paused());
  EXPECT_EQ(play.input.takeAnnouncements(),
            (std::vector<std::string>{"Hra stojí.", "Hra pokračuje."}));
}

TEST(AccessibleInput, ItemsKeepTheirIdsAsTheyFall) {
  Play play(true);
  play.sorting(29);
  auto& items = play.h.game.sorting.FallingItems;
  items.ItemX.push_back(515);
  items.ItemY.push_back(100);
  items.ItemPicture.push_back(33);
  play.run("T");
  const std::string first = play.input.targets().targets()[0].id;
  const std::string second = play.input.targets().targets()[1].id;
  play.run("Tab Tab T5");
  EXPECT_EQ(play.input.focused(), second);
  play.h.game.sorting.RemoveItem(0);  // the first one goes
  play.run("T");
  EXPECT_EQ(play.input.targets().targets()[0].id, second);
  EXPECT_EQ(play.input.focused(), second);
  EXPECT_NE(first, second);
}

}  // namespace
}  // namespace voranka::testing

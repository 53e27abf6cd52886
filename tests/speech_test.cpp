// What the game says, and when: scripted plays through the real screens, with the lines the voice
// was handed and the tick each was handed in.
#include "shell/speech.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "tests/play.h"

namespace voranka::testing {
namespace {

// Every clip lasts ten ticks of 27 ms.
constexpr std::uint32_t ClipMs = 270;

struct Heard {
  int tick;  // from the first tick of the script
  std::string text;
  friend bool operator==(const Heard&, const Heard&) = default;
};

std::ostream& operator<<(std::ostream& out, const Heard& heard) {
  return out << "{" << heard.tick << ", \"" << heard.text << "\"}";
}

// A play with the voice on and the fixed clip lengths.
struct Voiced : Play {
  explicit Voiced(bool accessible) : Play(accessible, true) {
    h.game.speech.setClipLengths([](std::string_view) { return ClipMs; });
    // Every recording a line asks for is one of the catalogue's.
    h.host.onSay = [](const Utterance& line) {
      for (std::string_view clip : line.clips)
        EXPECT_TRUE(std::any_of(SpokenClips().begin(), SpokenClips().end(),
                                [&](const SpokenClip& known) { return known.name == clip; }))
            << clip << " in " << line.text;
    };
  }
  // Runs the script and returns what was said during it.
  std::vector<Heard> said(const std::string& script) {
    const std::uint64_t base = h.host.ticks;
    h.host.said.clear();
    run(script);
    std::vector<Heard> heard;
    for (const SaidLine& line : h.host.said)
      heard.push_back({static_cast<int>(line.tick - base), line.line.text});
    return heard;
  }
};

// A play from a set-up: the voice's lines of `script` only.
struct Case {
  const char* what;
  bool accessible;
  std::function<void(Voiced&)> setUp;
  const char* script;
  std::vector<Heard> said;
};

// The sorting game with one newspaper (picture 29, container 1) falling at (400, 300), and the
// clock and the error count set.
std::function<void(Voiced&)> Sorting(std::int32_t clock = 100, std::int32_t errors = 0,
                                     std::int32_t y = 299) {
  return [=](Voiced& play) {
    play.sorting(29);
    play.h.game.sorting.SortClock = clock;
    play.h.game.sorting.ErrorCount = errors;
    play.h.game.sorting.FallingItems.ItemY = {y};
  };
}

// The memory table with one pair left, of value `value`, in slots 0 and 1.
std::function<void(Voiced&)> LastPair(std::int32_t value) {
  return [=](Voiced& play) {
    play.run("T m:500,350 d T u T30");
    play.h.game.memory.CardValues.fill(-1);
    play.h.game.memory.CardValues[0] = play.h.game.memory.CardValues[1] = value;
  };
}

void ExpectSaid(std::span<const Case> cases) {
  for (const Case& c : cases) {
    Voiced play(c.accessible);
    c.setUp(play);
    EXPECT_EQ(play.said(c.script), c.said) << c.what;
  }
}

const std::function<void(Voiced&)> Menu = [](Voiced& play) { play.run("T"); };

constexpr const char* Intro =
    "Chyť padajúci odpad myšou a potiahni ho do správneho kontajnera. Keď odpad spadne na zem "
    "alebo do zlého kontajnera, je to chyba. Po troch chybách sa hra končí. Veľa šťastia! Papier: "
    "noviny, krabice, zošity. Plasty: fľaše, kelímky, vedrá. Sklo: fľaše, poháre, zaváraniny. "
    "Kovy: plechovky, skrutky, kľúče";

TEST(Speech, EachScreenSaysWhatItShowsWhenItShowsIt) {
  const Case cases[] = {
      // A button as it lights; again only once its name has ended (ten ticks) and it lights anew.
      {"menu",
       false,
       Menu,
       "m:500,350 T T m:500,550 T m:700,100 T m:500,550 T T20 m:700,100 T m:500,550 T",
       {{1, "Pexeso"}, {3, "Triedenie odpadu"}, {27, "Triedenie odpadu"}}},
      // Its task when it opens; each card's waste once its face shows; the pair's line as it
      // leaves, and the new deal the empty table offers; the buttons as they light.
      {"memory game",
       false,
       Menu,
       "m:500,350 d T u T",
       {{1, "Pexeso. Nájdi dvojice rovnakých obrázkov!"}}},
      {"memory pair",
       false,
       LastPair(7),
       "m:97,345 d T u T20 m:217,345 d T u T140 m:500,480 T T m:60,720 T",
       {{12, "konzerva"},
        {33, "konzerva"},
        {131, "Kovy – čierny alebo červený kontajner. Nová hra"},
        {163, "Nová hra"},
        {165, "Späť"}}},
      {"memory lines",
       false,
       LastPair(8),
       "m:97,345 d T u T20 m:217,345 d T u T140",
       {{12, "nápojový kartón"},
        {33, "nápojový kartón"},
        {131, "Nápojový kartón – oranžový kontajner. Nová hra"}}},
      // The intro's rules and examples as it opens; ŠTART lighting cuts them short.
      {"intro",
       false,
       Menu,
       "m:500,550 d T u T3 m:500,720 T",
       {{1, std::string("Triedenie odpadu. ") + Intro}, {5, "Štart"}}},
      {"intro back",
       false,
       Menu,
       "m:500,550 d T u T3 m:60,720 T",
       {{1, std::string("Triedenie odpadu. ") + Intro}, {5, "Späť"}}},
      // An item's name as it is taken; where it belonged after a wrong drop, with the errors.
      {"wrong drop",
       false,
       Sorting(),
       "m:453,353 d T m:100,550 u T",
       {{1, "noviny"}, {2, "Patrí sem: papier, modrý kontajner. Chyby: jedna z troch"}}},
      {"right drop", false, Sorting(), "m:453,353 d T m:100,300 u T", {{1, "noviny"}}},
      {"miss", false, Sorting(100, 1, 740), "T", {{1, "Chyba. Chyby: dve z troch"}}},
      // The error that loses the game, and the result in the same line.
      {"lost",
       false,
       Sorting(100, 2, 740),
       "T T",
       {{1, "Chyba. Chyby: tri z troch. Prehrali ste."}}},
      {"won",
       false,
       Sorting(5500),
       "m:453,353 d T m:100,300 u T",
       {{1, "noviny"}, {2, "Vyhrali ste!"}}},
      {"back to the intro",
       false,
       Sorting(),
       "m:900,50 T d T u T",
       {{1, "Späť"}, {2, std::string(Intro)}}},
  };
  ExpectSaid(cases);
}

// The accessible mode: each target's name as the focus reaches it, by a key or after a tick that
// took its target away, joined to what that tick said.
TEST(Speech, TheFocusSaysEachTargetsName) {
  const Case cases[] = {
      {"menu",
       true,
       Menu,
       "Tab T Tab T S-Tab",
       {{0, "Pexeso"}, {1, "Triedenie odpadu"}, {2, "Pexeso"}}},
      {"memory",
       true,
       Menu,
       "Tab Enter T Tab T Enter T T11 Tab",
       {{0, "Pexeso"},
        {1, "Nájdi dvojice rovnakých obrázkov! Karta, riadok jeden, stĺpec jeden"},
        {1, "Karta, riadok jeden, stĺpec dva"},
        {14, "jablko"},
        {14, "Karta, riadok jeden, stĺpec tri"}}},
      {"sorting",
       true,
       Sorting(),
       "Tab T Enter T Tab",
       {{0, "noviny"}, {2, "noviny. papier, modrý kontajner"}, {2, "plasty, žltý kontajner"}}},
  };
  ExpectSaid(cases);
}

// A new line is handed on at once, cutting off the one being said; nothing waits behind it. A
// result is not cut off by a name, and the repeat says the last message again.
TEST(Speech, ANewLineCutsInAndAResultIsNotCutByAName) {
  const Case cases[] = {
      {"fast hovers, nothing queued",
       false,
       Menu,
       "m:500,350 T m:500,550 T m:500,350 T m:700,100 T30",
       {{1, "Pexeso"}, {2, "Triedenie odpadu"}, {3, "Pexeso"}}},
      {"a miss cuts the wrong drop's line",
       false,
       [](Voiced& play) {
         Sorting()(play);
         auto& items = play.h.game.sorting.FallingItems;
         items.ItemX.push_back(515);
         items.ItemY.push_back(738);
         items.ItemPicture.push_back(33);
       },
       "m:453,353 d T m:100,550 u T T T20",
       {{1, "noviny"},
        {2, "Patrí sem: papier, modrý kontajner. Chyby: jedna z troch"},
        {3, "Chyba. Chyby: dve z troch"}}},
      {"won, then NOVÁ HRA and SPÄŤ light while it is said",
       false,
       Sorting(5500),
       "m:453,353 d T m:100,300 u T m:500,480 T m:900,50 T m:700,300 T10 m:500,480 T",
       {{1, "noviny"}, {2, "Vyhrali ste!"}, {15, "Nová hra"}}},
      {"lost, and SPÄŤ lights while it is said",
       false,
       Sorting(100, 2, 740),
       "T m:900,50 T T50 m:700,300 T m:900,50 T",
       {{1, "Chyba. Chyby: tri z troch. Prehrali ste."}, {54, "Späť"}}},
      {"a result said again is not cut by a name either",
       false,
       Sorting(5500),
       "m:453,353 d T m:100,300 u T T15 R m:500,480 T",
       {{1, "noviny"}, {2, "Vyhrali ste!"}, {17, "Vyhrali ste!"}}},
      {"the repeat",
       false,
       Sorting(),
       "R T m:453,353 d T m:100,550 u T m:900,50 T R T R",
       {{2, "noviny"},
        {3, "Patrí sem: papier, modrý kontajner. Chyby: jedna z troch"},
        {4, "Späť"},
        {4, "Patrí sem: papier, modrý kontajner. Chyby: jedna z troch"},
        {5, "Patrí sem: papier, modrý kontajner. Chyby: jedna z troch"}}},
  };
  ExpectSaid(cases);
}

// A frame's pixels, folded into one number.
std::uint64_t Fold(const Surface& surface) {
  std::uint64_t hash = 1469598103934665603ull;
  const Pixel* pixels = surface.pixels();
  for (std::size_t i = 0; i < static_cast<std::size_t>(SurfaceWidth) * SurfaceHeight; ++i)
    hash = (hash ^ pixels[i]) * 1099511628211ull;
  return hash;
}

// The voice changes no frame, and says nothing unless it is on; the status region says the same
// with it and without it.
TEST(Speech, TheVoiceChangesNoFrameAndIsSilentWhenOff) {
  // A pair found and the memory game left; the sorting game started, an item dropped wrongly, and
  // the error that loses it.
  const char* script =
      "T m:500,350 T d T u T m:97,345 d T u T20 m:217,345 d T u T140 m:60,720 d T u T "
      "m:500,550 d T u T5 m:500,720 d T u T";
  const char* sorting = "T m:453,353 d T m:100,550 u T5 m:500,480 T20";
  for (const bool accessible : {false, true}) {
    Play quiet(accessible);
    Voiced voiced(accessible);
    std::vector<std::uint64_t> frames[2];
    quiet.h.host.onPresent = [&](const Surface& s) { frames[0].push_back(Fold(s)); };
    voiced.h.host.onPresent = [&](const Surface& s) { frames[1].push_back(Fold(s)); };
    for (Play* play : {static_cast<Play*>(&quiet), static_cast<Play*>(&voiced)}) {
      play->run(script);
      SortState& s = play->h.game.sorting;
      s.ErrorCount = 2;
      s.FallingItems.ItemX = {400, 515};
      s.FallingItems.ItemY = {299, 739};
      s.FallingItems.ItemPicture = {29, 33};
      play->run(sorting);
    }
    EXPECT_EQ(frames[0], frames[1]) << accessible;
    EXPECT_GT(frames[0].size(), 200u);
    EXPECT_TRUE(quiet.h.host.said.empty()) << accessible;
    EXPECT_GT(voiced.h.host.said.size(), 8u) << accessible;
    EXPECT_EQ(quiet.input.takeAnnouncements(), voiced.input.takeAnnouncements()) << accessible;
    EXPECT_EQ(voiced.h.game.sorting.ErrorCount, 4);
  }
}

}  // namespace
}  // namespace voranka::testing

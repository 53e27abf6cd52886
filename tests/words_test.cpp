// The word catalogue: its clips as the voice's recordings are made from them, and the lines it
// composes of several words.
#include "shell/words.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace voranka::testing {
namespace {

TEST(Words, EveryClipHasAFileNameAndWordsOfItsOwn) {
  std::set<std::string_view> names, texts;
  for (const SpokenClip& clip : SpokenClips()) {
    EXPECT_FALSE(clip.name.empty());
    EXPECT_EQ(clip.name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-"),
              std::string_view::npos)
        << clip.name;
    EXPECT_NE(clip.name.front(), '-') << clip.name;
    EXPECT_NE(clip.name.back(), '-') << clip.name;
    EXPECT_TRUE(names.insert(clip.name).second) << "twice: " << clip.name;
    EXPECT_TRUE(texts.insert(clip.text).second) << "twice: " << clip.text;
    EXPECT_FALSE(clip.text.empty()) << clip.name;
    // The words as spoken, not as the frame draws them in capitals.
    EXPECT_EQ(clip.text.find("KONTAJNER"), std::string_view::npos) << clip.name;
  }
  EXPECT_GT(names.size(), 70u);
}

TEST(Words, LinesOfSeveralWordsAreSaidAsTheyRead) {
  const struct {
    Utterance said;
    const char* text;
    std::vector<std::string_view> clips;
  } cases[] = {
      {SayErrors(1), "Chyby: jedna z troch", {"chyby", "cislo-jedna", "z-troch"}},
      {SayErrors(2), "Chyby: dve z troch", {"chyby", "cislo-dve", "z-troch"}},
      {SayErrors(3), "Chyby: tri z troch", {"chyby", "cislo-3", "z-troch"}},
      {SayErrors(12), "Chyby: dvanásť z troch", {"chyby", "cislo-12", "z-troch"}},
      {SayErrors(21), "Chyby: dvadsaťjeden z troch", {"chyby", "cislo-20", "cislo-1", "z-troch"}},
      {SayErrors(40), "Chyby: štyridsať z troch", {"chyby", "cislo-40", "z-troch"}},
      {SayErrors(105),
       "Chyby: jeden nula päť z troch",
       {"chyby", "cislo-1", "cislo-0", "cislo-5", "z-troch"}},
      {SayCard(1, 2, NoWaste),
       "Karta, riadok jeden, stĺpec dva",
       {"karta-riadok", "cislo-1", "stlpec", "cislo-2"}},
      {SayCard(3, 8, Word::Key),
       "Karta, riadok tri, stĺpec osem: kľúč",
       {"karta-riadok", "cislo-3", "stlpec", "cislo-8", "odpad-kluc"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.said.text, c.text);
    EXPECT_EQ(c.said.clips, c.clips) << c.text;
  }
  EXPECT_EQ(ErrorLine(2), "CHYBY: 2 /3");
  EXPECT_EQ(CardName(3, 8, Word::Key), "Karta, riadok 3, stĺpec 8: kľúč");
}

}  // namespace
}  // namespace voranka::testing

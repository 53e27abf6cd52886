// The game's words, once: every text the frame draws, every word drawn into its pictures, the
// names a screen reader is given, the status region's texts and the lines the voice says, each
// kept under what it means with its forms side by side. The screens, the accessible targets, the
// picture generator and the web page's words all take them from here; a later language would be
// one more table of the same entries.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "shell/host.h"

namespace voranka {

// What a text means.
enum class Word : std::uint8_t {
  // The main menu and the titles.
  Title,        // the game's name, over the menu
  Invitation,   // the ribbon under it
  MemoryGame,   // the menu's button and the memory game's title
  SortingGame,  // the menu's button and the sorting intro's title
  // Buttons that more than one screen shows.
  Back,
  NewGame,
  Start,
  // The memory game: its task, the lines naming each pair's container, a card's place.
  MemoryTask,
  PairBio,
  PairPaper,
  PairHazardous,
  PairPlastics,
  PairMetal,
  PairCarton,
  PairGlass,
  CardRow,     // "Karta, riadok" 1
  CardColumn,  // "stĺpec" 2
  // The waste that the card faces and the falling items show.
  Apple,
  Newspaper,
  CardboardBox,
  BananaSkin,
  Battery,
  DetergentBottle,
  CupWithStraw,
  FoodCan,
  BeverageCarton,
  Notebook,
  Key,
  GreenBottle,
  Bucket,
  BabyBottle,
  NutAndBolt,
  Bottle,
  Jar,
  Glass,
  // The sorting intro: its three rules, and the examples over each container.
  RuleCatch,
  RuleMistake,
  RuleEnd,
  ExamplesPaper,
  ExamplesPlastics,
  ExamplesGlass,
  ExamplesMetal,
  // The sorting game's four containers, 1..4, as their labels show them.
  ContainerPaper,
  ContainerPlastics,
  ContainerGlass,
  ContainerMetal,
  // The sorting game's texts.
  BelongsHere,  // over the container where a wrongly dropped item belonged
  Mistake,      // an item fell to the ground
  Errors,       // the error line: "CHYBY: 2 /3"
  OutOfThree,
  Lost,
  Won,
  // The accessible mode's pause.
  Paused,
  Resumed,
  // The web page's group of targets over the frame; its bar's voice toggle and the button that
  // says the last line again.
  PageGame,
  PageChooseContainer,
  PageVoice,
  PageRepeat,
  // Numbers as said aloud: 0..19, then the tens 20..90; 1 and 2 also in their feminine forms.
  Number0,
  Number19 = Number0 + 19,
  Tens20,
  Tens90 = Tens20 + 7,
  OneFeminine,
  TwoFeminine,
  Count_
};

constexpr std::size_t WordCount = static_cast<std::size_t>(Word::Count_);

// One entry of the catalogue.
struct Wording {
  Word key;
  // As the frame or a picture shows it, byte for byte (the memory game's lines with the spaces
  // that place them); "" where nothing shows it.
  std::string_view drawn;
  // As a screen reader and the status region have it; "" when that is the drawn form without the
  // spaces that place it.
  std::string_view named;
  // As the voice says it: Slovak words with their normal capitals and punctuation.
  std::string_view spoken;
  // The file stem of its recording (lowercase ASCII letters, digits and '-'); "" when the game
  // never says it as a recording of its own.
  std::string_view clip;
};

// The whole catalogue, indexed by Word.
std::span<const Wording> Catalogue();
const Wording& Wordings(Word key);

inline std::string_view Drawn(Word key) {
  return Wordings(key).drawn;
}
std::string_view Named(Word key);
inline std::string_view Spoken(Word key) {
  return Wordings(key).spoken;
}

// A text without the leading spaces that place it.
std::string_view Unpadded(std::string_view text);

// A recording the game can play, and the exact words it speaks.
struct SpokenClip {
  std::string_view name;  // an ASCII file stem: "menu-pexeso", "odpad-noviny", "cislo-2"
  std::string_view text;  // the Slovak words, as a voice is to say them
};

// Every clip the game can say, each once, in the catalogue's order.
std::span<const SpokenClip> SpokenClips();

// The one-recording line of a word: its spoken form and its clip.
Utterance Say(Word key);
// Adds a word's recording and its words to a line, after `glue` ("" at the start of the line).
void Append(Utterance& line, Word key, std::string_view glue = " ");
// Adds a word as a sentence of its own: the text before it ends with a full stop when it has no
// mark of its own.
void AppendSentence(Utterance& line, Word key);
// Joins two texts said one after the other, as sentences.
void JoinSentences(std::string& text, std::string_view next);
// Adds a whole number as said aloud ("dvadsaťtri", two recordings); `feminine` for a count of
// errors (jedna, dve). Numbers from 100 on are said digit by digit.
void AppendNumber(Utterance& line, int number, bool feminine, std::string_view glue = " ");

// The sorting game's error line as the frame draws it ("CHYBY: 2 /3") and as it is said.
std::string ErrorLine(int errors);
Utterance SayErrors(int errors);

// No word: a picture that shows no waste, a card whose face does not show.
constexpr Word NoWaste = Word::Count_;

// The waste that picture k shows: the card faces and the falling items, as the picture generator
// draws them. NoWaste for any other picture.
Word WasteShown(int picture);

// A card of the memory table, by its row and column from 1: its name for a screen reader
// ("Karta, riadok 1, stĺpec 2", with ": kľúč" once its face shows), and as it is said.
std::string CardName(int row, int column, Word waste);
Utterance SayCard(int row, int column, Word waste);

}  // namespace voranka

/*
 * Holds every word the game draws, names or speaks in one table indexed by its key, and builds
 * spoken lines (Utterance) from it that pair text with the clips to play. Compile-time checks keep
 * the table at one entry per key, in key order, so every lookup is plain indexing. Say starts a
 * line, and Append, AppendSentence and AppendNumber extend it, each adding an entry's spoken text
 * and its clip together. CardName and ErrorLine build written forms of the same facts that SayCard
 * and SayErrors speak. WasteShown maps a picture index to the word for the waste it shows.
 */
#include "shell/words.h"

#include <array>
#include <vector>

#include "shell/pictures.h"

namespace voranka {

namespace {

using W = Word;

// The numbers 0..19, and the tens 20..90 by their first digit.
constexpr Word NumberWord(int n) {
  // Only correct while Number0 to Number19 and Tens20 to Tens90 are consecutive keys. The
  // key-order assertion below fails to compile if the table's number entries and the keys
  // disagree.
  return static_cast<Word>(static_cast<int>(Word::Number0) + n);
}
constexpr Word TensWord(int tens) {
  return static_cast<Word>(static_cast<int>(Word::Tens20) + tens - 2);
}

// key, drawn, named, spoken, clip
constexpr Wording Table[] = {
    {W::Title, "VORANKA", "", "Voranka", ""},
    {W::Invitation, "Hrajme sa a trieďme odpad!", "", "Hrajme sa a trieďme odpad!", ""},
    {W::MemoryGame, "PEXESO", "", "Pexeso", "menu-pexeso"},
    {W::SortingGame, "TRIEDENIE ODPADU", "", "Triedenie odpadu", "menu-triedenie"},

    {W::Back, "SPÄŤ", "", "Späť", "tlacidlo-spat"},
    {W::NewGame, "NOVÁ HRA", "", "Nová hra", "tlacidlo-nova-hra"},
    {W::Start, "ŠTART", "", "Štart", "tlacidlo-start"},

    {W::MemoryTask, "Nájdi dvojice rovnakých obrázkov!", "", "Nájdi dvojice rovnakých obrázkov!",
     "pexeso-uloha"},
    // The spaces in front of each line place it: written from x = 285, its words come out
    // roughly centred on the screen.
    {W::PairBio, "                 BIOODPAD - HNEDÝ KONTAJNER", "", "Bioodpad – hnedý kontajner",
     "pexeso-bioodpad"},
    {W::PairPaper, "                    PAPIER - MODRÝ KONTAJNER", "", "Papier – modrý kontajner",
     "pexeso-papier"},
    {W::PairHazardous, "      NEBEZPEČNÝ ODPAD - ZBERNÝ KONTAJNER", "",
     "Nebezpečný odpad – zberný kontajner", "pexeso-nebezpecny-odpad"},
    {W::PairPlastics, "                      PLASTY - ŽLTÝ KONTAJNER", "",
     "Plasty – žltý kontajner", "pexeso-plasty"},
    {W::PairMetal, "     KOVY - ČIERNY ALEBO ČERVENÝ KONTAJNER", "",
     "Kovy – čierny alebo červený kontajner", "pexeso-kovy"},
    {W::PairCarton, "   NÁPOJOVÝ KARTÓN - ORANŽOVÝ KONTAJNER", "",
     "Nápojový kartón – oranžový kontajner", "pexeso-napojovy-karton"},
    {W::PairGlass, "             FAREBNÉ SKLO - ZELENÝ KONTAJNER", "",
     "Farebné sklo – zelený kontajner", "pexeso-farebne-sklo"},
    {W::CardRow, "", "Karta, riadok", "Karta, riadok", "karta-riadok"},
    {W::CardColumn, "", "stĺpec", "stĺpec", "stlpec"},

    {W::Apple, "", "jablko", "jablko", "odpad-jablko"},
    {W::Newspaper, "", "noviny", "noviny", "odpad-noviny"},
    {W::CardboardBox, "", "kartónová krabica", "kartónová krabica", "odpad-kartonova-krabica"},
    {W::BananaSkin, "", "banánová šupka", "banánová šupka", "odpad-bananova-supka"},
    {W::Battery, "", "batéria", "batéria", "odpad-bateria"},
    {W::DetergentBottle, "", "fľaša od saponátu", "fľaša od saponátu", "odpad-flasa-od-saponatu"},
    {W::CupWithStraw, "", "pohár so slamkou", "pohár so slamkou", "odpad-pohar-so-slamkou"},
    {W::FoodCan, "", "konzerva", "konzerva", "odpad-konzerva"},
    {W::BeverageCarton, "", "nápojový kartón", "nápojový kartón", "odpad-napojovy-karton"},
    {W::Notebook, "", "zošit", "zošit", "odpad-zosit"},
    {W::Key, "", "kľúč", "kľúč", "odpad-kluc"},
    {W::GreenBottle, "", "zelená fľaša", "zelená fľaša", "odpad-zelena-flasa"},
    {W::Bucket, "", "vedierko", "vedierko", "odpad-vedierko"},
    {W::BabyBottle, "", "dojčenská fľaša", "dojčenská fľaša", "odpad-dojcenska-flasa"},
    {W::NutAndBolt, "", "skrutka s maticou", "skrutka s maticou", "odpad-skrutka-s-maticou"},
    {W::Bottle, "", "fľaša", "fľaša", "odpad-flasa"},
    {W::Jar, "", "zaváraninový pohár", "zaváraninový pohár", "odpad-zavaraninovy-pohar"},
    {W::Glass, "", "pohár", "pohár", "odpad-pohar"},

    {W::RuleCatch, "Chyť padajúci odpad myšou a potiahni ho do správneho kontajnera.", "",
     "Chyť padajúci odpad myšou a potiahni ho do správneho kontajnera.", "uvod-pravidlo-1"},
    {W::RuleMistake, "Keď odpad spadne na zem alebo do zlého kontajnera, je to chyba.", "",
     "Keď odpad spadne na zem alebo do zlého kontajnera, je to chyba.", "uvod-pravidlo-2"},
    {W::RuleEnd, "Po troch chybách sa hra končí. Veľa šťastia!", "",
     "Po troch chybách sa hra končí. Veľa šťastia!", "uvod-pravidlo-3"},
    {W::ExamplesPaper, "noviny, krabice, zošity", "", "Papier: noviny, krabice, zošity",
     "uvod-papier"},
    {W::ExamplesPlastics, "fľaše, kelímky, vedrá", "", "Plasty: fľaše, kelímky, vedrá",
     "uvod-plasty"},
    {W::ExamplesGlass, "fľaše, poháre, zaváraniny", "", "Sklo: fľaše, poháre, zaváraniny",
     "uvod-sklo"},
    {W::ExamplesMetal, "plechovky, skrutky, kľúče", "", "Kovy: plechovky, skrutky, kľúče",
     "uvod-kovy"},

    {W::ContainerPaper, "PAPIER", "PAPIER – modrý kontajner", "papier, modrý kontajner",
     "kontajner-papier"},
    {W::ContainerPlastics, "PLASTY", "PLASTY – žltý kontajner", "plasty, žltý kontajner",
     "kontajner-plasty"},
    {W::ContainerGlass, "SKLO", "SKLO – zelený kontajner", "sklo, zelený kontajner",
     "kontajner-sklo"},
    {W::ContainerMetal, "KOVY", "KOVY – červený kontajner", "kovy, červený kontajner",
     "kontajner-kovy"},

    {W::BelongsHere, "PATRÍ SEM", "", "Patrí sem", "patri-sem"},
    {W::Mistake, "", "Chyba", "Chyba", "chyba"},
    {W::Errors, "CHYBY", "", "Chyby", "chyby"},
    {W::OutOfThree, "/3", "", "z troch", "z-troch"},
    {W::Lost, "PREHRALI STE", "", "Prehrali ste.", "prehrali-ste"},
    {W::Won, "VYHRALI STE", "", "Vyhrali ste!", "vyhrali-ste"},

    {W::Paused, "", "Hra stojí.", "Hra stojí.", "hra-stoji"},
    {W::Resumed, "", "Hra pokračuje.", "Hra pokračuje.", "hra-pokracuje"},

    {W::PageGame, "", "Hra VORANKA", "Hra Voranka", ""},
    {W::PageChooseContainer, "", "vyberte kontajner", "vyberte kontajner", ""},
    {W::PageVoice, "", "Hlas", "Hlas", ""},
    {W::PageRepeat, "", "Zopakuj", "Zopakuj", ""},

    {NumberWord(0), "", "0", "nula", "cislo-0"},
    {NumberWord(1), "", "1", "jeden", "cislo-1"},
    {NumberWord(2), "", "2", "dva", "cislo-2"},
    {NumberWord(3), "", "3", "tri", "cislo-3"},
    {NumberWord(4), "", "4", "štyri", "cislo-4"},
    {NumberWord(5), "", "5", "päť", "cislo-5"},
    {NumberWord(6), "", "6", "šesť", "cislo-6"},
    {NumberWord(7), "", "7", "sedem", "cislo-7"},
    {NumberWord(8), "", "8", "osem", "cislo-8"},
    {NumberWord(9), "", "9", "deväť", "cislo-9"},
    {NumberWord(10), "", "10", "desať", "cislo-10"},
    {NumberWord(11), "", "11", "jedenásť", "cislo-11"},
    {NumberWord(12), "", "12", "dvanásť", "cislo-12"},
    {NumberWord(13), "", "13", "trinásť", "cislo-13"},
    {NumberWord(14), "", "14", "štrnásť", "cislo-14"},
    {NumberWord(15), "", "15", "pätnásť", "cislo-15"},
    {NumberWord(16), "", "16", "šestnásť", "cislo-16"},
    {NumberWord(17), "", "17", "sedemnásť", "cislo-17"},
    {NumberWord(18), "", "18", "osemnásť", "cislo-18"},
    {NumberWord(19), "", "19", "devätnásť", "cislo-19"},
    {TensWord(2), "", "20", "dvadsať", "cislo-20"},
    {TensWord(3), "", "30", "tridsať", "cislo-30"},
    {TensWord(4), "", "40", "štyridsať", "cislo-40"},
    {TensWord(5), "", "50", "päťdesiat", "cislo-50"},
    {TensWord(6), "", "60", "šesťdesiat", "cislo-60"},
    {TensWord(7), "", "70", "sedemdesiat", "cislo-70"},
    {TensWord(8), "", "80", "osemdesiat", "cislo-80"},
    {TensWord(9), "", "90", "deväťdesiat", "cislo-90"},
    {W::OneFeminine, "", "1", "jedna", "cislo-jedna"},
    {W::TwoFeminine, "", "2", "dve", "cislo-dve"},
};

// Together with the order check, this makes Wordings a direct index with no search and no missing
// key.
static_assert(std::size(Table) == WordCount, "one entry for every word");

// Evaluated at compile time: entry i must carry key i.
constexpr bool InKeyOrder() {
  for (std::size_t i = 0; i < std::size(Table); ++i)
    if (static_cast<std::size_t>(Table[i].key) != i) return false;
  return true;
}
static_assert(InKeyOrder(), "the entries in the order of their keys");

// What the pictures of the game's own art show.
constexpr std::array<Word, LastCardFace - FirstCardFace + 1> CardWaste = {
    W::Apple,            // bio waste
    W::Newspaper,        // paper
    W::CardboardBox,     // paper
    W::BananaSkin,       // bio waste
    W::Battery,          // hazardous waste
    W::DetergentBottle,  // plastics
    W::CupWithStraw,     // plastics
    W::FoodCan,          // metal
    W::BeverageCarton,   // beverage carton
    W::Notebook,         // paper
    W::Key,              // metal
    W::GreenBottle,      // coloured glass
};
constexpr std::array<Word, LastItem - FirstItem + 1> ItemWaste = {
    W::DetergentBottle,  // plastics
    W::CupWithStraw,     // plastics
    W::Bucket,           // plastics
    W::BabyBottle,       // plastics
    W::FoodCan,          // metal
    W::NutAndBolt,       // metal
    W::Key,              // metal
    W::Newspaper,        // paper
    W::CardboardBox,     // paper
    W::Notebook,         // paper
    W::Bottle,           // glass
    W::Jar,              // glass
    W::Glass,            // glass
};

}  // namespace

// The whole table in key order.
std::span<const Wording> Catalogue() {
  return Table;
}

// Indexes the table by the key's value, which the assertions above keep valid for every key.
const Wording& Wordings(Word key) {
  return Table[static_cast<std::size_t>(key)];
}

// Drops only leading spaces, the padding of the drawn pair lines; "   PAPIER" gives "PAPIER", and
// an all-space or empty text gives an empty view.
std::string_view Unpadded(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// Entries with no separate name use their drawn text without its padding, so W::PairPaper is named
// "PAPIER - MODRÝ KONTAJNER".
std::string_view Named(Word key) {
  const Wording& entry = Wordings(key);
  return entry.named.empty() ? Unpadded(entry.drawn) : entry.named;
}

std::span<const SpokenClip> SpokenClips() {
  // Built once on first call and kept for the program's life. Entries without a clip are left out,
  // so every item pairs a clip name with the text it speaks.
  static const std::vector<SpokenClip> clips = [] {
    std::vector<SpokenClip> list;
    for (const Wording& entry : Table)
      if (!entry.clip.empty()) list.push_back({entry.clip, entry.spoken});
    return list;
  }();
  return clips;
}

Utterance Say(Word key) {
  // Starting from an empty text means the glue is never used, so the line begins with the entry's
  // spoken text.
  Utterance line;
  Append(line, key, "");
  return line;
}

void Append(Utterance& line, Word key, std::string_view glue) {
  const Wording& entry = Wordings(key);
  // Glue goes in only between parts, never at the start. The entry's clip is pushed even when it
  // is empty, so one entry always adds exactly one clip.
  if (!line.text.empty()) line.text += glue;
  line.text += entry.spoken;
  line.clips.push_back(entry.clip);
}

void JoinSentences(std::string& text, std::string_view next) {
  // An empty sentence adds nothing, not even a space.
  if (next.empty()) return;
  if (!text.empty()) {
    const char last = text.back();
    // A full stop is added only when the previous text lacks closing punctuation: "Chyba" then
    // "Hra stojí." gives "Chyba. Hra stojí.", while "Hra stojí." then "Chyba" gives "Hra stojí.
    // Chyba".
    if (last != '.' && last != '!' && last != '?' && last != ':') text += '.';
    text += ' ';
  }
  text += next;
}

void AppendSentence(Utterance& line, Word key) {
  // Same as Append, but joined as a new sentence through JoinSentences rather than with glue.
  const Wording& entry = Wordings(key);
  JoinSentences(line.text, entry.spoken);
  line.clips.push_back(entry.clip);
}

void AppendNumber(Utterance& line, int number, bool feminine, std::string_view glue) {
  // Outside 0..99 the number is spoken digit by digit, without its sign. 123 gives "jeden dva
  // tri", with the caller's glue before the first digit and single spaces after.
  if (number < 0 || number >= 100) {
    // Never reached by the game's counts; said as its digits rather than not at all.
    const std::string digits = std::to_string(number < 0 ? -number : number);
    for (std::size_t i = 0; i < digits.size(); ++i)
      Append(line, NumberWord(digits[i] - '0'), i == 0 ? glue : std::string_view(" "));
    return;
  }
  // Only 1 and 2 have their own feminine forms, "jedna" and "dve"; every other number uses the
  // common word.
  if (feminine && (number == 1 || number == 2)) {
    Append(line, number == 1 ? Word::OneFeminine : Word::TwoFeminine, glue);
  } else if (number < 20) {
    Append(line, NumberWord(number), glue);
  } else {
    // Tens and units each add a clip: 23 gives "dvadsať" then "tri", joined without glue as
    // "dvadsaťtri", with clips cislo-20 and cislo-3.
    Append(line, TensWord(number / 10), glue);
    // Written as one word: "dvadsaťtri".
    if (number % 10 != 0) Append(line, NumberWord(number % 10), "");
  }
}

// The written count, such as "CHYBY: 2 /3" for two errors.
std::string ErrorLine(int errors) {
  return std::string(Drawn(Word::Errors)) + ": " + std::to_string(errors) + " " +
         std::string(Drawn(Word::OutOfThree));
}

// Spoken with feminine numbers, so two errors say "dve" where the written line shows "2".
Utterance SayErrors(int errors) {
  Utterance line = Say(Word::Errors);
  AppendNumber(line, errors, true, ": ");
  Append(line, Word::OutOfThree);
  return line;
}

// Picture indices outside both the card-face and the item ranges show no waste and give NoWaste.
Word WasteShown(int picture) {
  if (picture >= FirstCardFace && picture <= LastCardFace)
    return CardWaste[static_cast<std::size_t>(picture - FirstCardFace)];
  if (picture >= FirstItem && picture <= LastItem)
    return ItemWaste[static_cast<std::size_t>(picture - FirstItem)];
  return NoWaste;
}

// For row 2, column 3 showing an apple this gives "Karta, riadok 2, stĺpec 3: jablko"; with
// NoWaste the colon part is left off.
std::string CardName(int row, int column, Word waste) {
  std::string name = std::string(Named(Word::CardRow)) + " " + std::to_string(row) + ", " +
                     std::string(Named(Word::CardColumn)) + " " + std::to_string(column);
  if (waste != NoWaste) name += ": " + std::string(Named(waste));
  return name;
}

// Spoken twin of CardName: the numbers go through AppendNumber in the masculine, so row 1 is
// "jeden", and the waste's own clip ends the line.
Utterance SayCard(int row, int column, Word waste) {
  Utterance line = Say(Word::CardRow);
  AppendNumber(line, row, false);
  Append(line, Word::CardColumn, ", ");
  AppendNumber(line, column, false);
  if (waste != NoWaste) Append(line, waste, ": ");
  return line;
}

}  // namespace voranka

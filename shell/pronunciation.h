// How the voice says what espeak-ng's Slovak rules misread in the game's spoken lines. Each entry
// names a word, or words joined by single spaces, as the lines write them, in small letters, and
// what espeak-ng is given in their place: phonemes in espeak-ng's own mnemonics between [[ and ]]
// (' before the stressed vowel, which in Slovak is the first; R is the Slovak r). The voice's
// generator puts them into every line, whatever their capitals; the table of every line's
// phonemes in tests/ shows the result. Only the generator reads this list: the game plays the
// recordings.
#pragma once

#include <string_view>

namespace voranka {

// The voice's pace: espeak-ng's words a minute for the game's lines, a child's pace below its
// default. A device's own voice (the browser's) speaks at the same fraction of its default.
inline constexpr int SpokenWordsPerMinute = 140;
inline constexpr int EspeakWordsPerMinute = 175;
inline constexpr double SpokenPace = static_cast<double>(SpokenWordsPerMinute) / EspeakWordsPerMinute;

struct PronunciationMend {
  std::string_view words;
  std::string_view spoken;
};

inline constexpr PronunciationMend PronunciationMends[] = {
    // d, t, n before e and i are soft in Slovak words, and espeak-ng makes them so everywhere;
    // they stay hard in words taken from other languages and in a few of Slovakia's own.
    {"ste", "[[ste]]"},               // the verb (you are), never stressed: not sťe
    {"jedenásť", "[[j'edena:st;]]"},  // hard like jeden, which espeak-ng knows: not jeďenásť
    {"kontajner", "[[k'ontajneR]]"},  // a loanword: not kontajňer
    {"kontajnera", "[[k'ontajn,eRa]]"},
    // i before a vowel in a loanword is a vowel of its own, joined to the next by j; espeak-ng
    // makes a diphthong of it, as in Slovakia's own words (riadok, papier).
    {"batéria", "[[b'ate:Rija]]"},    // not baté-rja
    {"bioodpad", "[[b'ijo,otpat]]"},  // not bjo-odpad
    // A preposition of one consonant is said with the next word, as one, and takes its voicing;
    // espeak-ng says it apart, after a pause, and keeps z voiced before t.
    {"z troch", "[[stR'ox]]"},
    {"s maticou", "[[sm'at;itsoU]]"},
};

}  // namespace voranka

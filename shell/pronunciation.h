// How the voice says the words that espeak-ng's Slovak rules misread. Each entry names a word as
// the spoken lines write it, in lower case, and what espeak-ng is given in its place: phonemes in
// espeak-ng's own mnemonics between [[ and ]] (a stress mark ' before the stressed syllable, which
// in Slovak is the first). The voice's generator applies the list to every spoken line, whatever
// the word's capitals; the table of every line's phonemes in tests/ shows the result. Only the
// generator reads it: the game plays the recorded lines.
#pragma once

#include <string_view>

namespace voranka {

struct PronunciationMend {
  std::string_view word;
  std::string_view spoken;
};

inline constexpr PronunciationMend PronunciationMends[] = {
    // The verb "ste" (you are) keeps a hard t; espeak-ng's rule for "te" softens it to ť. It is
    // never stressed.
    {"ste", "[[ste]]"},
    // A loanword: its n before e stays hard, where espeak-ng says ň.
    {"kontajner", "[[k'ontajneR]]"},
};

}  // namespace voranka

// Speaking the game's lines with espeak-ng's Slovak voice, and storing them as Ogg Vorbis.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace voranka::voice {

// What went wrong while speaking or storing a line; the generator prints it and stops.
class VoiceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// espeak-ng's words a minute for the game's lines: a child's pace, below its default of 175.
constexpr int WordsPerMinute = 140;

// The line as espeak-ng is given it: each word that the pronunciation list mends replaced by its
// mend, wherever it stands and however it is capitalised.
std::string MendedText(std::string_view text);

// espeak-ng's phonemes (its -x mnemonics) for the mended line, its clauses joined by " | ".
std::string Phonemes(std::string_view text);

struct Speech {
  int rate = 0;                       // samples a second
  std::vector<std::int16_t> samples;  // mono
};

// The mended line spoken, without the silence espeak-ng leaves before and after it.
Speech Speak(std::string_view text);

// The speech as one mono Ogg Vorbis stream of about 20 kbit/s, its pages numbered `serial`: the
// same speech and serial always give the same bytes.
std::vector<std::uint8_t> EncodeVorbis(const Speech& speech, std::uint32_t serial);

}  // namespace voranka::voice

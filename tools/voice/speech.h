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


// The line as espeak-ng is given it: each word that the pronunciation list mends replaced by its
// mend, wherever it stands and however it is capitalised.
std::string MendedText(std::string_view text);

// espeak-ng's phonemes (its -x mnemonics) for the mended line, its clauses joined by " | ".
std::string Phonemes(std::string_view text);

// The clips' rate. espeak-ng speaks at 22050 Hz; at 16000 Hz the clips take an eighth fewer bytes
// (the many short ones are mostly the format's 3 KB of headers), and Vorbis keeps their sound up
// to 6.5 kHz, where s and š still differ. Lower rates would cut it at 4.5 kHz.
constexpr int ClipRate = 16000;

struct Speech {
  int rate = 0;                       // samples a second
  std::vector<std::int16_t> samples;  // mono
};

// The mended line spoken at ClipRate, without the silence espeak-ng leaves before and after it.
Speech Speak(std::string_view text);

// The speech as one mono Ogg Vorbis stream of about 17 kbit/s besides its headers, its pages
// numbered `serial`: the same speech and serial always give the same bytes.
std::vector<std::uint8_t> EncodeVorbis(const Speech& speech, std::uint32_t serial);

}  // namespace voranka::voice

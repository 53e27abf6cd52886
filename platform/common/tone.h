// The alert tone of the game's beep, where a platform makes its own (Linux, the browser; Windows
// sounds its own MessageBeep): a short, soft 880 Hz tone, its figures written once here.
#pragma once

#include <cstdint>
#include <vector>

namespace voranka {

struct AlertTone {
  static constexpr double Frequency = 880.0;  // Hz
  static constexpr double Length = 0.120;     // seconds
  static constexpr double Attack = 0.006;     // seconds until it is at its loudest
  static constexpr double Peak = 0.3;         // of full scale
  // A beep waits behind the tones still sounding, but is not added to more than this many
  // seconds of them.
  static constexpr double Backlog = 0.5;

  // How loud it is `t` seconds after its start, 0 to Peak: it rises straight over the attack
  // while it decays smoothly, as the square of the time left, to silence at its end.
  static double Loudness(double t);
  // The whole tone as 16-bit samples, `sampleRate` a second.
  static std::vector<std::int16_t> Samples(int sampleRate);
};

}  // namespace voranka

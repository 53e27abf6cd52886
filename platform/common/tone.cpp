#include "platform/common/tone.h"

#include <cmath>

namespace voranka {

double AlertTone::Loudness(double t) {
  if (t < 0 || t >= Length) return 0;
  const double rise = t < Attack ? t / Attack : 1.0;
  const double fall = 1.0 - t / Length;
  return Peak * rise * fall * fall;
}

std::vector<std::int16_t> AlertTone::Samples(int sampleRate) {
  constexpr double Pi = 3.14159265358979323846;
  const int count = static_cast<int>(Length * sampleRate);
  std::vector<std::int16_t> samples(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    samples[static_cast<size_t>(i)] =
        static_cast<std::int16_t>(32767.0 * Loudness(t) * std::sin(2.0 * Pi * Frequency * t));
  }
  return samples;
}

}  // namespace voranka

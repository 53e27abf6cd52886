// The desktops' mixer: the beep and the voice's line summed so that neither cuts the other, a new
// line cutting off the one being said (not the beep), clips resampled to the device's rate, and
// nothing sounding while nothing was asked for.
#include "platform/common/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/common/tone.h"

namespace voranka::testing {
namespace {

Clip Constant(int rate, int count, std::int16_t value) {
  return {rate, std::vector<std::int16_t>(static_cast<size_t>(count), value)};
}

Clip Sine(int rate, int ms, double hz, double amplitude) {
  Clip clip{rate, {}};
  for (int i = 0; i < rate * ms / 1000; ++i)
    clip.samples.push_back(static_cast<std::int16_t>(
        std::lround(amplitude * std::sin(2 * 3.14159265358979323846 * hz * i / rate))));
  return clip;
}

std::vector<std::int16_t> Mix(Mixer& mixer, size_t count) {
  std::vector<std::int16_t> out(count, 1234);
  mixer.mix(out);
  return out;
}

// How far the samples sound (up to the last that is not silence), and their sign changes.
struct Heard {
  size_t loud = 0;
  int changes = 0;
};
Heard Hear(const std::vector<std::int16_t>& out) {
  Heard heard;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] != 0) heard.loud = i + 1;
    if (i > 0 && (out[i - 1] < 0) != (out[i] < 0)) ++heard.changes;
  }
  return heard;
}

TEST(Mixer, NothingAskedForIsSilenceAtNoCost) {
  Mixer mixer(48000);
  std::vector<std::int16_t> out(1024, 1234);
  EXPECT_FALSE(mixer.mix(out));
  EXPECT_EQ(out, std::vector<std::int16_t>(1024, 0));
  EXPECT_FALSE(mixer.sounding());
  // A line of nothing but missing clips sounds nothing either.
  mixer.say({});
  EXPECT_FALSE(mixer.mix(out));
}

// The beep is the alert tone itself; beeps wait behind each other up to the backlog, and more are
// dropped.
TEST(Mixer, BeepsQueueBehindEachOtherUpToTheBacklog) {
  constexpr int Rate = 8000;
  const std::vector<std::int16_t> tone = AlertTone::Samples(Rate);
  Mixer mixer(Rate);
  for (int i = 0; i < 10; ++i) mixer.beep();
  // Each waits behind at most 0.5 s of tones: the first five of 0.12 s.
  std::vector<std::int16_t> expected;
  for (int i = 0; i < 5; ++i) expected.insert(expected.end(), tone.begin(), tone.end());
  expected.resize(expected.size() + 100, 0);
  std::vector<std::int16_t> out(expected.size());
  EXPECT_TRUE(mixer.mix(out));
  EXPECT_EQ(out, expected);
  EXPECT_FALSE(mixer.sounding());
}

TEST(Mixer, ALineIsItsClipsBackToBackAtTheVoicesLevelAndTheBeepIsAddedToIt) {
  constexpr int Rate = 16000;
  const Clip first = Constant(Rate, 300, 10000), second = Constant(Rate, 200, -5000);
  const Clip* line[] = {&first, nullptr, &second};  // a missing clip is left out
  const std::vector<std::int16_t> tone = AlertTone::Samples(Rate);
  Mixer mixer(Rate);
  mixer.say(line);
  EXPECT_TRUE(mixer.sounding());
  Mix(mixer, 100);
  mixer.beep();  // in the middle of the line, which goes on under it
  const std::vector<std::int16_t> out = Mix(mixer, 500);
  for (size_t i = 0; i < out.size(); ++i) {
    const double voice = i < 200 ? 10000 : i < 400 ? -5000 : 0;
    const double beep = i < tone.size() ? tone[i] : 0;
    ASSERT_NEAR(out[i], Mixer::VoiceLevel * voice + beep, 1) << i;
  }
  Mix(mixer, tone.size());
  EXPECT_FALSE(mixer.sounding());
  // Saying the line over the beep leaves the beep whole too.
  mixer.beep();
  Mix(mixer, 50);
  mixer.say(line);
  const std::vector<std::int16_t> over = Mix(mixer, 300);
  for (size_t i = 0; i < over.size(); ++i)
    ASSERT_NEAR(over[i], Mixer::VoiceLevel * 10000 + tone[50 + i], 1) << i;
}

// A clip of another rate than the device's lasts as long and sounds at the same pitch.
TEST(Mixer, ClipsAreResampledToTheDevicesRate) {
  struct Case {
    int clipRate, deviceRate;
  };
  for (const Case c : {Case{16000, 48000}, Case{22050, 48000}, Case{16000, 44100},
                       Case{22050, 16000}}) {
    SCOPED_TRACE(std::to_string(c.clipRate) + " Hz at " + std::to_string(c.deviceRate) + " Hz");
    // 400 ms at 440 Hz, then 200 ms at 660 Hz.
    const Clip low = Sine(c.clipRate, 400, 440, 12000), high = Sine(c.clipRate, 200, 660, 12000);
    const Clip* line[] = {&low, &high};
    Mixer mixer(c.deviceRate);
    mixer.say(line);
    const std::vector<std::int16_t> out = Mix(mixer, static_cast<size_t>(c.deviceRate));
    const Heard heard = Hear(out);
    EXPECT_NEAR(heard.loud, c.deviceRate * 0.6, 2);
    EXPECT_NEAR(heard.changes, 2 * (440 * 0.4 + 660 * 0.2), 4);
    // Between the samples, the line goes straight from one to the next: no step larger than a
    // 660 Hz sine's at this rate.
    int step = 0;
    for (size_t i = 1; i < heard.loud; ++i) step = std::max(step, std::abs(out[i] - out[i - 1]));
    EXPECT_LE(step, Mixer::VoiceLevel * 12000 * 2 * 3.1416 * 660 / c.deviceRate + 2);
  }
}

// A new line cuts off the one being said: that one fades out within FadeMs under the new one, and
// a beep sounding meanwhile is not touched.
TEST(Mixer, ANewLineCutsOffTheLineBeingSaidButNotTheBeep) {
  constexpr int Rate = 48000, Fade = Rate * Mixer::FadeMs / 1000;
  const Clip said = Constant(Rate, Rate, 8000), next = Constant(Rate, Rate / 10, 2000);
  const Clip* first[] = {&said};
  const Clip* second[] = {&next};
  const std::vector<std::int16_t> tone = AlertTone::Samples(Rate);
  Mixer mixer(Rate);
  mixer.say(first);
  mixer.beep();
  Mix(mixer, 1000);
  mixer.say(second);
  const std::vector<std::int16_t> out = Mix(mixer, Rate / 10 + 10);
  const auto voice = [&](size_t i) { return out[i] - (1000 + i < tone.size() ? tone[1000 + i] : 0); };
  EXPECT_NEAR(voice(0), Mixer::VoiceLevel * (8000 + 2000), 2);
  for (size_t i = 1; i < Fade; ++i) ASSERT_LE(voice(i), voice(i - 1) + 1) << i;
  for (size_t i = Fade; i < Rate / 10; ++i) ASSERT_NEAR(voice(i), Mixer::VoiceLevel * 2000, 1) << i;
  EXPECT_EQ(Hear(out).loud, static_cast<size_t>(Rate / 10));
  // A line with no clip at all silences the voice as well.
  mixer.say(first);
  Mix(mixer, 100);
  mixer.say({});
  Mix(mixer, Fade);
  std::vector<std::int16_t> after(100);
  EXPECT_FALSE(mixer.mix(after));
}

}  // namespace
}  // namespace voranka::testing

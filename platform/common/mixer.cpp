#include "platform/common/mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/common/tone.h"

namespace voranka {

Mixer::Mixer(int rate)
    : rate_(std::max(rate, 1)),
      voiceGain_(static_cast<std::int32_t>(std::lround(VoiceLevel * 32768))),
      fadeSamples_(std::max(1, rate_ * FadeMs / 1000)),
      tone_(AlertTone::Samples(rate_)) {}

void Mixer::Line::enter(int rate) {
  while (clip < clips.size() && clips[clip]->samples.empty()) ++clip;
  if (clip < clips.size())
    step = (static_cast<std::uint64_t>(clips[clip]->rate) << 32) / static_cast<std::uint64_t>(rate);
}

bool Mixer::Line::next(int rate, std::int32_t& sample) {
  while (clip < clips.size()) {
    const std::vector<std::int16_t>& samples = clips[clip]->samples;
    const std::uint64_t index = at >> 32;
    if (index < samples.size()) {
      // Between this sample and the next, the next clip's first one at a clip's end.
      const std::int32_t a = samples[index];
      std::int32_t b = a;
      if (index + 1 < samples.size())
        b = samples[index + 1];
      else if (clip + 1 < clips.size() && !clips[clip + 1]->samples.empty())
        b = clips[clip + 1]->samples.front();
      const auto fraction = static_cast<std::int64_t>(at & 0xffffffffu);
      sample = a + static_cast<std::int32_t>(((b - a) * fraction) >> 32);
      at += step;
      return true;
    }
    at -= static_cast<std::uint64_t>(samples.size()) << 32;
    ++clip;
    enter(rate);
  }
  return false;
}

void Mixer::beep() {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (static_cast<double>(toneEnd_ - toneAt_) > AlertTone::Backlog * rate_) return;
  toneEnd_ += tone_.size();
}

void Mixer::say(std::span<const Clip* const> clips) {
  Line line;
  for (const Clip* clip : clips)
    if (clip && clip->rate > 0 && !clip->samples.empty()) line.clips.push_back(clip);
  line.enter(rate_);
  const std::lock_guard<std::mutex> lock(mutex_);
  if (line_.playing()) {
    fading_ = std::move(line_);
    fadeLeft_ = fadeSamples_;
  }
  line_ = std::move(line);
}

bool Mixer::sounding() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return soundingLocked();
}

bool Mixer::mix(std::span<std::int16_t> out) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (!soundingLocked()) {
    std::fill(out.begin(), out.end(), std::int16_t{0});
    return false;
  }
  for (std::int16_t& sample : out) {
    std::int32_t sum = 0, voice = 0;
    if (toneAt_ < toneEnd_) sum += tone_[toneAt_++ % tone_.size()];
    if (line_.next(rate_, voice)) sum += (voice * voiceGain_) >> 15;
    if (fadeLeft_ > 0) {
      if (fading_.next(rate_, voice))
        sum += static_cast<std::int32_t>(
            (static_cast<std::int64_t>(voice) * voiceGain_ * fadeLeft_ / fadeSamples_) >> 15);
      --fadeLeft_;
    }
    sample = static_cast<std::int16_t>(std::clamp(sum, -32768, 32767));
  }
  if (toneAt_ == toneEnd_) toneAt_ = toneEnd_ = 0;
  if (fadeLeft_ == 0) fading_ = {};
  return true;
}

}  // namespace voranka

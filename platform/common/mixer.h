// The game's sound as one stream of 16-bit mono samples at an audio device's rate, which the
// desktop platforms' devices pull (SDL's callback on Linux, waveOut's buffers on Windows):
// - the beep, the common AlertTone, waits behind the tones still sounding (up to
//   AlertTone::Backlog of them), as it always has;
// - the voice's line plays its clips back to back, each resampled from its own rate to the
//   device's; a new line cuts off the one being said (fading it out over FadeMs, so that the cut
//   does not click), but never the beep, and the beep never cuts the line: they are summed;
// - one loudness on every platform: the tone at its AlertTone::Peak, the voice at VoiceLevel of
//   its recorded samples. espeak-ng records the lines with peaks near full scale and a loudness
//   (RMS over the speech) about a tenth of it; at 0.7 the voice's loudness is about the tone's
//   (0.3 peak, 0.09 RMS over its 120 ms), and a voice's peak with a tone's stays below full scale;
// - while nothing sounds, a mix only clears the buffer.
// The game's thread (beep, say) and the device's (mix) may call it at the same time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "shell/clips.h"

namespace voranka {

class Mixer {
 public:
  // The voice's samples are played at this fraction of their recorded level.
  static constexpr double VoiceLevel = 0.7;
  // A line cut off fades out over this long.
  static constexpr int FadeMs = 5;

  // A device playing `rate` samples a second.
  explicit Mixer(int rate);
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  int rate() const { return rate_; }
  // The alert tone, behind the tones still sounding; dropped when more than AlertTone::Backlog
  // of them wait.
  void beep();
  // Says a line: its clips back to back from the next sample on, cutting off the line being said.
  // No clips: the voice falls silent. The clips must outlive their line (the session's library
  // keeps them).
  void say(std::span<const Clip* const> clips);
  // Fills `out` with the next samples of the device. False when nothing sounded: `out` is silence.
  bool mix(std::span<std::int16_t> out);
  // Whether a beep or a line still sounds.
  bool sounding() const;

 private:
  // A line's clips and how far it has played, at the device's rate.
  struct Line {
    std::vector<const Clip*> clips;
    std::size_t clip = 0;
    std::uint64_t at = 0;    // the position in the clip, in its samples, 32.32 fixed point
    std::uint64_t step = 0;  // the clip's samples to one of the device's, 32.32 fixed point
    bool playing() const { return clip < clips.size(); }
    // The next sample at `rate`, or false at the line's end.
    bool next(int rate, std::int32_t& sample);
    void enter(int rate);
  };

  bool soundingLocked() const { return toneAt_ < toneEnd_ || line_.playing() || fadeLeft_ > 0; }

  const int rate_;
  const std::int32_t voiceGain_;  // VoiceLevel, of 32768
  const int fadeSamples_;
  const std::vector<std::int16_t> tone_;
  mutable std::mutex mutex_;
  std::size_t toneAt_ = 0, toneEnd_ = 0;  // the samples of the queued tones played, and in all
  Line line_;
  Line fading_;  // the line cut off, as it fades
  int fadeLeft_ = 0;
};

}  // namespace voranka

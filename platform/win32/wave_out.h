// The game's sound on Windows with the voice on: the common Mixer (the beep and the voice's line)
// played through winmm's waveOut, 16-bit mono at 48 kHz, in four buffers of 20 ms. A thread of its
// own fills a buffer as the device hands it back (waveOut sets an event), and only while something
// sounds: when nothing does, nothing is queued and the thread sleeps. A new line is heard after
// what is queued already, at most 80 ms.
//
// For the real-window tests under Wine: with VORANKA_AUDIO_OUT naming a file, every buffer handed
// to waveOut is also appended there (the raw samples), as Wine's own output cannot be heard.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <thread>

#include "platform/common/mixer.h"
#include "platform/win32/windows_api.h"

namespace voranka::win32 {

class WaveOutput {
 public:
  static constexpr int Rate = 48000;

  // The system's default output device, or null when there is none: no sound, the game goes on.
  static std::unique_ptr<WaveOutput> Open();
  ~WaveOutput();
  WaveOutput(const WaveOutput&) = delete;
  WaveOutput& operator=(const WaveOutput&) = delete;

  void beep();
  void say(std::span<const Clip* const> clips);

 private:
  WaveOutput() = default;
  void feed();

  struct Buffer {
    WAVEHDR header{};
    std::array<std::int16_t, Rate / 50> samples{};
  };

  Mixer mixer_{Rate};
  HWAVEOUT device_ = nullptr;
  HANDLE wake_ = nullptr;  // set by the device as it hands a buffer back, and by beep() and say()
  std::array<Buffer, 4> buffers_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::FILE* copy_ = nullptr;  // VORANKA_AUDIO_OUT
};

}  // namespace voranka::win32

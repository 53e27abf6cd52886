#include "platform/win32/wave_out.h"

#include <cstdlib>

namespace voranka::win32 {

std::unique_ptr<WaveOutput> WaveOutput::Open() {
  std::unique_ptr<WaveOutput> out(new WaveOutput);
  out->wake_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (!out->wake_) return nullptr;
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 1;
  format.nSamplesPerSec = Rate;
  format.wBitsPerSample = 16;
  format.nBlockAlign = 2;
  format.nAvgBytesPerSec = Rate * 2;
  if (waveOutOpen(&out->device_, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(out->wake_), 0,
                  CALLBACK_EVENT) != MMSYSERR_NOERROR) {
    out->device_ = nullptr;
    return nullptr;
  }
  for (Buffer& buffer : out->buffers_) {
    buffer.header.lpData = reinterpret_cast<LPSTR>(buffer.samples.data());
    buffer.header.dwBufferLength = static_cast<DWORD>(sizeof buffer.samples);
    if (waveOutPrepareHeader(out->device_, &buffer.header, sizeof buffer.header) !=
        MMSYSERR_NOERROR)
      return nullptr;
  }
  if (const char* copy = std::getenv("VORANKA_AUDIO_OUT"); copy && *copy)
    out->copy_ = std::fopen(copy, "ab");
  out->thread_ = std::thread([raw = out.get()] { raw->feed(); });
  return out;
}

WaveOutput::~WaveOutput() {
  if (thread_.joinable()) {
    stop_ = true;
    SetEvent(wake_);
    thread_.join();
  }
  if (device_) {
    waveOutReset(device_);  // every buffer handed back
    for (Buffer& buffer : buffers_)
      if (buffer.header.dwFlags & WHDR_PREPARED)
        waveOutUnprepareHeader(device_, &buffer.header, sizeof buffer.header);
    waveOutClose(device_);
  }
  if (wake_) CloseHandle(wake_);
  if (copy_) std::fclose(copy_);
}

void WaveOutput::beep() {
  mixer_.beep();
  SetEvent(wake_);
}

void WaveOutput::say(std::span<const Clip* const> clips) {
  mixer_.say(clips);
  SetEvent(wake_);
}

// Every buffer the device does not hold is filled and queued while something sounds.
void WaveOutput::feed() {
  for (;;) {
    WaitForSingleObject(wake_, INFINITE);
    if (stop_) return;
    for (Buffer& buffer : buffers_) {
      if (buffer.header.dwFlags & WHDR_INQUEUE) continue;
      if (!mixer_.mix(buffer.samples)) break;
      if (copy_) {
        std::fwrite(buffer.samples.data(), sizeof buffer.samples[0], buffer.samples.size(), copy_);
        std::fflush(copy_);
      }
      waveOutWrite(device_, &buffer.header, sizeof buffer.header);
    }
  }
}

}  // namespace voranka::win32

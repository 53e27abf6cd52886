#include "shell/clips.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "shell/file.h"
#include "shell/vorbis_check.h"

// stb_vorbis's declarations; its code is compiled in shell/vorbis.cpp.
#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_INTEGER_CONVERSION
#include <stb_vorbis.h>

namespace voranka {

namespace {
// A decoded value as a 16-bit sample. A broken stream's values may be far out of range, or not
// numbers at all: they come out as the loudest sample, or as silence.
std::int16_t ToSample(float value) {
  if (!(value == value)) return 0;
  return static_cast<std::int16_t>(std::lround(std::clamp(value * 32768.0f, -32768.0f, 32767.0f)));
}

struct Closer {
  void operator()(stb_vorbis* decoder) const { stb_vorbis_close(decoder); }
};

}  // namespace

std::optional<Clip> DecodeClip(std::span<const std::uint8_t> file, std::string& why) {
  if (file.size() > MaxClipFileBytes) {
    why = "it is larger than " + std::to_string(MaxClipFileBytes >> 10) + " KiB";
    return std::nullopt;
  }
  why = CheckVorbisFile(file);
  if (!why.empty()) return std::nullopt;
  // All of the decoder's memory, its tables and its scratch space: a setup that asks for more is
  // refused, not allocated. Zeroed, so that what an error leaves half made reads as not made.
  const auto memory = std::make_unique<char[]>(ClipDecoderBytes);
  const stb_vorbis_alloc alloc{memory.get(), static_cast<int>(ClipDecoderBytes)};
  int error = VORBIS__no_error;
  const std::unique_ptr<stb_vorbis, Closer> decoder(
      stb_vorbis_open_memory(file.data(), static_cast<int>(file.size()), &error, &alloc));
  if (!decoder) {
    why = error == VORBIS_outofmem
              ? "its setup would take more than " + std::to_string(ClipDecoderBytes >> 10) +
                    " KiB to decode"
              : "it is not Ogg Vorbis (stb_vorbis error " + std::to_string(error) + ")";
    return std::nullopt;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(decoder.get());
  if (info.channels != 1) {
    why = "it has " + std::to_string(info.channels) + " channels, not one";
    return std::nullopt;
  }
  if (info.sample_rate < MinClipRate || info.sample_rate > MaxClipRate) {
    why = "its rate of " + std::to_string(info.sample_rate) + " Hz is not " +
          std::to_string(MinClipRate) + " to " + std::to_string(MaxClipRate) + " Hz";
    return std::nullopt;
  }
  Clip clip;
  clip.rate = static_cast<int>(info.sample_rate);
  const std::size_t most = static_cast<std::size_t>(MaxClipSeconds) * info.sample_rate;
  for (;;) {
    float** frame = nullptr;
    const int n = stb_vorbis_get_frame_float(decoder.get(), nullptr, &frame);
    if (n <= 0) break;
    if (clip.samples.size() + static_cast<std::size_t>(n) > most) {
      why = "it is longer than " + std::to_string(MaxClipSeconds) + " s";
      return std::nullopt;
    }
    for (int i = 0; i < n; ++i) clip.samples.push_back(ToSample(frame[0][i]));
  }
  error = stb_vorbis_get_error(decoder.get());
  if (error != VORBIS__no_error) {
    why = "its audio is broken (stb_vorbis error " + std::to_string(error) + ")";
    return std::nullopt;
  }
  if (clip.samples.empty()) {
    why = "it holds no sound";
    return std::nullopt;
  }
  clip.samples.shrink_to_fit();
  return clip;
}

ClipLibrary::ClipLibrary(std::filesystem::path root, ShownNames shown)
    : root_(std::move(root)), shown_(shown) {}

const Clip* ClipLibrary::Find(std::string_view name) {
  auto found = entries_.find(name);
  if (found == entries_.end()) found = entries_.emplace(std::string(name), Entry{}).first;
  Entry& entry = found->second;
  if (entry.clip || entry.broken) return entry.clip.get();

  const std::filesystem::path folder = root_ / ClipFolderName;
  const std::filesystem::path path = folder / (std::string(name) + ".ogg");
  const bool withRoot = shown_ == ShownNames::WithRoot;
  const std::string shownPath =
      withRoot ? PathText(path) : std::string(ClipFolderName) + "/" + std::string(name) + ".ogg";
  std::error_code ignored;
  if (!std::filesystem::is_directory(folder, ignored)) {
    if (!folderReported_)
      messages_.push_back("No folder " + (withRoot ? PathText(folder) : ClipFolderName) +
                          " with the voice's clips: the voice is silent");
    folderReported_ = true;
    return nullptr;
  }
  std::vector<std::uint8_t> file;
  std::string why;
  switch (ReadWholeFile(path, MaxClipFileBytes, file)) {
    case FileRead::CannotOpen:
      if (!entry.reported)
        messages_.push_back("Cannot open file " + shownPath + ": that line is silent");
      entry.reported = true;
      return nullptr;
    case FileRead::TooLarge:
      why = "it is larger than " + std::to_string(MaxClipFileBytes >> 10) + " KiB";
      break;
    case FileRead::Read:
      if (std::optional<Clip> clip = DecodeClip(file, why)) {
        entry.clip = std::make_unique<Clip>(std::move(*clip));
        decodedBytes_ += entry.clip->samples.size() * sizeof(std::int16_t);
        return entry.clip.get();
      }
      break;
  }
  entry.broken = true;
  messages_.push_back("Voice clip " + shownPath + " cannot be played, " + why +
                      ": that line is silent");
  return nullptr;
}

std::vector<std::string> ClipLibrary::TakeMessages() {
  std::vector<std::string> taken;
  taken.swap(messages_);
  return taken;
}

}  // namespace voranka

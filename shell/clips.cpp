#include "shell/clips.h"

#include <memory>

#include "shell/file.h"

// stb_vorbis's declarations; its code is compiled in shell/vorbis.cpp.
#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_NO_STDIO
#include <stb_vorbis.h>

namespace voranka {

namespace {
struct Closer {
  void operator()(stb_vorbis* decoder) const { stb_vorbis_close(decoder); }
};

// Whether the file is whole: Ogg pages of one stream from its first byte to its last, each with
// its checksum right, the last one marked as the stream's end. stb_vorbis reads the pages without
// their checksums and stops quietly where a file is cut short, which would play half a line or
// a burst of noise.
bool WholePages(std::span<const std::uint8_t> file) {
  const auto le32 = [&](std::size_t at) {
    return std::uint32_t{file[at]} | std::uint32_t{file[at + 1]} << 8 |
           std::uint32_t{file[at + 2]} << 16 | std::uint32_t{file[at + 3]} << 24;
  };
  bool last = false;
  for (std::size_t at = 0; at < file.size();) {
    constexpr std::size_t Header = 27;
    if (last || file.size() - at < Header || le32(at) != 0x5367674F /* "OggS" */ ||
        le32(at + 14) != le32(14))
      return false;
    const std::size_t segments = file[at + 26];
    if (file.size() - at - Header < segments) return false;
    std::size_t size = Header + segments;
    for (std::size_t k = 0; k < segments; ++k) size += file[at + Header + k];
    if (file.size() - at < size || OggPageChecksum(file.subspan(at, size)) != le32(at + 22))
      return false;
    last = (file[at + 5] & 4) != 0;
    at += size;
  }
  return last;
}
}  // namespace

// CRC-32 with the polynomial 0x04C11DB7, not reflected, from 0.
std::uint32_t OggPageChecksum(std::span<const std::uint8_t> page) {
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < page.size(); ++i) {
    crc ^= static_cast<std::uint32_t>(i >= 22 && i < 26 ? 0 : page[i]) << 24;
    for (int bit = 0; bit < 8; ++bit) crc = (crc << 1) ^ ((crc & 0x80000000u) ? 0x04C11DB7u : 0);
  }
  return crc;
}

std::optional<Clip> DecodeClip(std::span<const std::uint8_t> file, std::string& why) {
  if (file.size() > MaxClipFileBytes) {
    why = "it is larger than " + std::to_string(MaxClipFileBytes >> 10) + " KiB";
    return std::nullopt;
  }
  if (!WholePages(file)) {
    why = "it is cut short or damaged";
    return std::nullopt;
  }
  // All of the decoder's memory, its tables and its scratch space: a setup that asks for more is
  // refused, not allocated.
  const std::unique_ptr<char[]> memory(new char[ClipDecoderBytes]);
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
  short chunk[4096];
  for (;;) {
    const int n = stb_vorbis_get_samples_short_interleaved(decoder.get(), 1, chunk, 4096);
    if (n <= 0) break;
    if (clip.samples.size() + static_cast<std::size_t>(n) > most) {
      why = "it is longer than " + std::to_string(MaxClipSeconds) + " s";
      return std::nullopt;
    }
    clip.samples.insert(clip.samples.end(), chunk, chunk + n);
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

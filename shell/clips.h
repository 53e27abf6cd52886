// The voice's recorded lines: one Ogg Vorbis file per line in the folder hlas, beside the
// pictures' obr, each decoded into 16-bit mono samples the first time it is asked for. The voice
// is an add-on: a clip that is missing or broken is silent, never an error of the game, and the
// library says why once, for the platform to print.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/catalogue.h"

namespace voranka {

constexpr const char* ClipFolderName = "hlas";

// What a clip may be. A file of the game's is a few kilobytes and a few seconds long; these
// bounds keep what a hostile one can cost small, since the decoder's memory is a fixed buffer of
// ClipDecoderBytes besides the samples, which stop at MaxClipSeconds.
constexpr std::uintmax_t MaxClipFileBytes = 512u << 10;
constexpr int MaxClipSeconds = 30;
constexpr int MinClipRate = 8000;
constexpr int MaxClipRate = 48000;
constexpr std::size_t ClipDecoderBytes = 256u << 10;

struct Clip {
  int rate = 0;                       // samples a second
  std::vector<std::int16_t> samples;  // mono

  // The clip's length, rounded up to a whole millisecond.
  int LengthMs() const {
    return rate > 0 ? static_cast<int>(
                          (static_cast<std::int64_t>(samples.size()) * 1000 + rate - 1) / rate)
                    : 0;
  }
};

// Decodes one mono Ogg Vorbis file. Gives nothing when the file is not such a clip, with the
// reason in `why`: larger than MaxClipFileBytes, cut short or damaged, not Ogg Vorbis or beyond
// the bounds its headers are checked against (shell/vorbis_check.h), not mono, a rate outside
// MinClipRate..MaxClipRate, longer than MaxClipSeconds, or no samples at all.
std::optional<Clip> DecodeClip(std::span<const std::uint8_t> file, std::string& why);

class ClipLibrary {
 public:
  // The clips in the folder hlas below `root` (empty: the working directory), their files named
  // in the messages as the pictures' are (ShownNames).
  explicit ClipLibrary(std::filesystem::path root = {}, ShownNames shown = ShownNames::BelowRoot);

  // The clip of the line `name` (the file hlas/NAME.ogg), read and decoded when first asked for,
  // or null when there is none. A clip that is not there now is looked for again the next time
  // (the browser may still be fetching it); one that is broken stays silent. The pointer stays
  // valid as long as the library.
  const Clip* Find(std::string_view name);

  // What went wrong since the last call, one message a line, for the platform's log (stderr, the
  // browser's console): each clip's trouble once, and a missing folder once for all of them.
  std::vector<std::string> TakeMessages();

  // The bytes of the samples decoded so far.
  std::size_t DecodedBytes() const { return decodedBytes_; }

 private:
  struct Entry {
    std::unique_ptr<Clip> clip;
    bool broken = false;    // refused: never read again
    bool reported = false;  // its absence has been said
  };

  std::filesystem::path root_;
  ShownNames shown_;
  std::map<std::string, Entry, std::less<>> entries_;
  std::vector<std::string> messages_;
  bool folderReported_ = false;
  std::size_t decodedBytes_ = 0;
};

}  // namespace voranka

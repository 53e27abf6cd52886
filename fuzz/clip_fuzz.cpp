// The voice clip decoder from any bytes: as they come, when nearly any change breaks a page's
// checksum, and with every page's checksum made right, so that the changes reach stb_vorbis
// behind it. A file is refused with a reason, or decodes to a clip within the decoder's bounds;
// its memory is held to a few MiB by the fuzzer's malloc limit (tools/test-fuzz.sh).
#include <cstdlib>
#include <vector>

#include "shell/clips.h"
#include "tests/clip_cases.h"

namespace {
// Whether `clip` is what the decoder may give: a reason exactly when nothing was decoded, and a
// decoded clip within its bounds.
bool Bounded(const std::optional<voranka::Clip>& clip, const std::string& why) {
  using namespace voranka;
  if (!clip) return !why.empty();
  return why.empty() && clip->rate >= MinClipRate && clip->rate <= MaxClipRate &&
         !clip->samples.empty() &&
         clip->samples.size() <= static_cast<std::size_t>(MaxClipSeconds) * clip->rate;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> file(data, data + size);
  std::string why;
  const std::optional<voranka::Clip> raw = voranka::DecodeClip(file, why);
  if (!Bounded(raw, why)) std::abort();
  voranka::testing::SealOggPages(file);
  std::string sealedWhy;
  const std::optional<voranka::Clip> sealed = voranka::DecodeClip(file, sealedWhy);
  if (!Bounded(sealed, sealedWhy)) std::abort();
  // Pages that were right already are left as they were: the same clip.
  if (raw && (!sealed || sealed->samples != raw->samples)) std::abort();
  return 0;
}

#include "platform/web/backend.h"

#include "platform/common/fonts.h"
#include "platform/common/paced.h"

extern "C" {
// From library.js.
// The changed rectangles (x, y, w, h each) and their pixels, each rectangle's rows one after the
// other as RGBA, the next rectangle right after.
void voranka_web_present(const std::uint8_t* rgba, const std::int32_t* boxes, int count);
void voranka_web_beep();
}

namespace voranka::web {

Backend::Backend() : game(*this, FindFontFile, "/"), input(game) {}

void Backend::present(const Surface& surface) {
  const std::vector<Rect>& changed = damage_.take(surface);
  if (changed.empty()) return;
  // 0x00RRGGBB to the bytes R, G, B, 255 (wasm is little-endian), rectangle by rectangle.
  const Pixel* pixels = damage_.frame();
  boxes_.clear();
  std::uint32_t* out = rgba_.data();
  for (const Rect& r : changed) {
    for (int y = r.y; y < r.y + r.h; ++y) {
      const Pixel* row = pixels + static_cast<size_t>(y) * SurfaceWidth + r.x;
      for (const Pixel* p = row; p < row + r.w; ++p)
        *out++ = 0xff000000u | ((*p & 0xffu) << 16) | (*p & 0xff00u) | ((*p >> 16) & 0xffu);
    }
    boxes_.insert(boxes_.end(), {r.x, r.y, r.w, r.h});
  }
  voranka_web_present(reinterpret_cast<const std::uint8_t*>(rgba_.data()), boxes_.data(),
                      static_cast<int>(changed.size()));
}

void Backend::beep() {
  voranka_web_beep();
}

std::uint64_t Backend::timeOfDayMs() {
  return TimeOfDayMs();
}

int Backend::step(std::uint32_t now) {
  if (!pacer.due(now)) return 0;
  int result = 1;
  if (const auto failed = PacedTick(pacer, game, now)) {
    failure = ErrorBoxText(*failed);
    input.lose();
    result = -1;
  }
  input.ticked();
  return result;
}

}  // namespace voranka::web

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

Backend::Backend() : game(*this, FindFontFile, "/") {
  input.emplace(game);
}

void Backend::configure(std::string_view query) {
  const Options options = ParseQuery(query);
  pacer = FramePacer(options.interval());
  // The page shows the focus with an outline of its own element: no ring in the frame.
  input.reset();
  input.emplace(game, InputMode{options.accessible, false});
  told_ = ~0u;
}

void Backend::setActive(bool active, std::uint32_t now) {
  active_ = active;
  if (!active) input->lose();
  updateActivity(now);
}

void Backend::updateActivity(std::uint32_t now) {
  const bool wanted = active_ && !input->paused();
  if (wanted && !pacer.active()) pacer.activate(now);
  if (!wanted) pacer.deactivate();
}

bool Backend::key(Key key, std::uint32_t now) {
  const bool used = input->key(key);
  if (used && key == Key::Pause) updateActivity(now);
  return used;
}

namespace {

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      out += ' ';
    } else {
      out += c;
    }
  }
  out += '"';
}

const char* KindName(Target::Kind kind) {
  switch (kind) {
    case Target::Kind::Button:
      return "button";
    case Target::Kind::Card:
      return "card";
    case Target::Kind::Item:
      return "item";
    case Target::Kind::Container:
      return "container";
  }
  return "button";
}

}  // namespace

const std::string& Backend::access() {
  access_.clear();
  if (!input->accessible()) return access_;
  const std::vector<std::string> said = input->takeAnnouncements();
  const TargetList& list = input->targets();
  if (said.empty() && list.revision() == told_ && input->focused() == toldFocus_ &&
      input->paused() == toldPaused_)
    return access_;
  told_ = list.revision();
  toldFocus_ = input->focused();
  toldPaused_ = input->paused();
  access_ = "{\"targets\":[";
  bool first = true;
  for (const Target& t : list.targets()) {
    if (!first) access_ += ',';
    first = false;
    const Rect box = t.box();
    access_ += "{\"id\":";
    AppendJsonString(access_, t.id);
    access_ += ",\"kind\":\"";
    access_ += KindName(t.kind);
    access_ += "\",\"name\":";
    AppendJsonString(access_, t.name);
    access_ += ",\"x\":" + std::to_string(box.x) + ",\"y\":" + std::to_string(box.y) +
               ",\"w\":" + std::to_string(box.w) + ",\"h\":" + std::to_string(box.h) + "}";
  }
  access_ += "],\"focus\":";
  AppendJsonString(access_, input->focused());
  access_ += ",\"carrying\":";
  access_ += list.carrying() ? "true" : "false";
  access_ += ",\"paused\":";
  access_ += input->paused() ? "true" : "false";
  access_ += ",\"say\":[";
  for (size_t i = 0; i < said.size(); ++i) {
    if (i) access_ += ',';
    AppendJsonString(access_, said[i]);
  }
  access_ += "]}";
  return access_;
}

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
    input->lose();
    result = -1;
  }
  input->ticked();
  return result;
}

}  // namespace voranka::web

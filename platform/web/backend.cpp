#include "platform/web/backend.h"

#include "platform/common/fonts.h"
#include "platform/common/paced.h"
#include "shell/bitmap.h"

extern "C" {
// From library.js.
// The changed rectangles (x, y, w, h each) of the frame the canvas is to show: its pixels as
// RGBA, SurfaceWidth a row.
void voranka_web_present(const std::uint8_t* frame, const std::int32_t* boxes, int count);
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

void Backend::warmUp() {
  // A small picture in runs, with runs and stretches of single pixels in each row.
  constexpr int Width = 64, Height = 16, Times = 30;
  std::vector<Pixel> palette(256);
  for (size_t i = 0; i < palette.size(); ++i)
    palette[i] = static_cast<Pixel>((i * 0x010203u) & 0xffffffu);
  std::vector<std::uint8_t> indices(Width * Height);
  for (size_t i = 0; i < indices.size(); ++i)
    indices[i] = i % Width < 24 ? 1 : static_cast<std::uint8_t>(i * 7);
  const std::vector<std::uint8_t> file = EncodeBmpRuns(Width, Height, palette, indices.data());
  for (int i = 0; i < Times; ++i) {
    CheckBmp(file);
    DecodeBmp(file);
  }
}

void Backend::present(const Surface& surface) {
  const std::vector<Rect>& changed = damage_.take(surface);
  if (changed.empty()) return;
  boxes_.clear();
  for (const Rect& r : changed) boxes_.insert(boxes_.end(), {r.x, r.y, r.w, r.h});
  voranka_web_present(reinterpret_cast<const std::uint8_t*>(damage_.frame()), boxes_.data(),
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

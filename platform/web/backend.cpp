#include "platform/web/backend.h"

#include "platform/common/fonts.h"
#include "shell/bitmap.h"

extern "C" {
// From library.js.
// The changed rectangles (x, y, w, h each) of the frame the canvas is to show: its pixels as
// RGBA, SurfaceWidth a row.
void voranka_web_present(const std::uint8_t* frame, const std::int32_t* boxes, int count);
void voranka_web_beep();
// A line said: its words, and for each of its recordings at hand its rate, the address of its
// 16-bit samples and their count (three numbers each); `again`: the last line once more, now with
// its recordings. A line of the game's own trouble for the browser's console.
void voranka_web_say(const char* text, const std::int32_t* clips, int count, int again);
void voranka_web_log(const char* text);
}

namespace voranka::web {

// The page shows the focus with an outline of its own element: no ring in the frame.
Backend::Backend() : Session({}, false), game(*this, FindFontFile, "/") {
  attach(game);
}

Backend::~Backend() {
  detach();
}

void Backend::configure(std::string_view query) {
  Session::configure(ParseQuery(query));
  told_ = ~0u;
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
  Input& in = input();
  if (!in.accessible()) return access_;
  const std::vector<std::string> said = in.takeAnnouncements();
  const TargetList& list = in.targets();
  if (said.empty() && list.revision() == told_ && in.focused() == toldFocus_ &&
      in.paused() == toldPaused_)
    return access_;
  told_ = list.revision();
  toldFocus_ = in.focused();
  toldPaused_ = in.paused();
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
  AppendJsonString(access_, in.focused());
  access_ += ",\"carrying\":";
  access_ += list.carrying() ? "true" : "false";
  access_ += ",\"paused\":";
  access_ += in.paused() ? "true" : "false";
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

void Backend::play(Sound /*sound*/) {
  voranka_web_beep();
}

void Backend::speak(const Utterance& line, std::span<const Clip* const> clips) {
  last_ = line;
  lastBare_ = !clipsIn_;
  hand(line, clips, false);
}

void Backend::hand(const Utterance& line, std::span<const Clip* const> clips, bool again) {
  segments_.clear();
  for (const Clip* clip : clips)
    segments_.insert(segments_.end(),
                     {clip->rate,
                      static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(clip->samples.data())),
                      static_cast<std::int32_t>(clip->samples.size())});
  voranka_web_say(line.text.c_str(), segments_.data(), static_cast<int>(clips.size()),
                  again ? 1 : 0);
}

void Backend::log(const std::string& message) {
  if (clipsIn_) voranka_web_log(message.c_str());
}

void Backend::clipsIn() {
  clipsIn_ = true;
  ClipLibrary* library = clips();
  if (!lastBare_ || !library) return;
  lastBare_ = false;
  found_.clear();
  for (const std::string_view name : last_.clips)
    if (const Clip* clip = library->Find(name)) found_.push_back(clip);
  for (const std::string& message : library->TakeMessages()) log(message);
  hand(last_, found_, true);
}

// The page holds the pointer at every press itself, so that it sees every release.
void Backend::hold(bool /*on*/) {}

// The worker shows the box on the page once the tick has returned, and says when it was closed.
void Backend::showError(const std::string& text) {
  failure = ErrorBoxText(text);
}

}  // namespace voranka::web

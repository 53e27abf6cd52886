#include "shell/speech.h"

#include <algorithm>

namespace voranka {

namespace {

// Whether `part` is a run of `whole`.
bool Contains(const std::vector<std::string_view>& whole,
              const std::vector<std::string_view>& part) {
  return !part.empty() &&
         std::search(whole.begin(), whole.end(), part.begin(), part.end()) != whole.end();
}

// A slow voice for children: about 12 letters a second, and a breath at the end.
constexpr std::uint32_t MsPerLetter = 80;
constexpr std::uint32_t MsAtTheEnd = 200;

}  // namespace

Line Said(Word key, Weight weight, bool status) {
  return {Say(key), status ? std::string(Named(key)) : std::string(), weight};
}

std::uint32_t EstimatedLength(const Utterance& line) {
  // Letters, not bytes: a UTF-8 sequence's continuation bytes are not counted.
  const auto letters = std::count_if(line.text.begin(), line.text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  });
  return static_cast<std::uint32_t>(letters) * MsPerLetter + MsAtTheEnd;
}

void Speech::say(Line line) {
  if (!active()) return;
  // Said already in this moment, or (a name) still being said.
  const bool said = Contains(pending_.spoken.clips, line.spoken.clips) ||
                    (line.weight == Weight::Name && tick_ < until_ &&
                     Contains(current_.clips, line.spoken.clips));
  if (voice_ && !said) {
    JoinSentences(pending_.spoken.text, line.spoken.text);
    pending_.spoken.clips.insert(pending_.spoken.clips.end(), line.spoken.clips.begin(),
                                 line.spoken.clips.end());
    pending_.weight = std::max(pending_.weight, line.weight);
    hasPending_ = true;
  }
  if (status_ && !line.status.empty()) {
    JoinSentences(pending_.status, line.status);
    hasPending_ = true;
  }
}

void Speech::lit(Word key) {
  if (!voice_) return;
  const auto at = static_cast<std::size_t>(key);
  litNow_.set(at);
  if (!litBefore_.test(at)) say(Said(key, Weight::Name));
}

void Speech::endTick() {
  if (!active()) return;
  litBefore_ = litNow_;
  litNow_.reset();
  if (!deferred_) flush();
}

std::string Speech::flush() {
  if (!hasPending_) return {};
  Line line = std::move(pending_);
  pending_ = Line{{}, {}, Weight::Name};
  hasPending_ = false;
  if (!line.spoken.empty()) {
    const bool saying = tick_ < until_;
    const bool overResult = line.weight == Weight::Name && currentWeight_ == Weight::Result;
    if (!(saying && (overResult || Contains(current_.clips, line.spoken.clips)))) {
      if (line.weight == Weight::Name) {
        lastName_ = line.spoken;
      } else {
        lastMessage_ = line.spoken;
        lastWeight_ = line.weight;
      }
      start(line.spoken, line.weight);
    }
  }
  return std::move(line.status);
}

void Speech::repeat() {
  if (!voice_) return;
  if (!lastMessage_.empty())
    start(lastMessage_, lastWeight_);
  else if (!lastName_.empty())
    start(lastName_, Weight::Name);
}

void Speech::start(const Utterance& line, Weight weight) {
  current_ = line;
  currentWeight_ = weight;
  until_ = tick_ + lengthInTicks(line);
  host_.say(line);
}

std::uint64_t Speech::lengthInTicks(const Utterance& line) const {
  std::uint64_t ms = 0;
  if (lengths_) {
    for (std::string_view clip : line.clips) ms += lengths_(clip);
  } else {
    ms = EstimatedLength(line);
  }
  return (ms + interval_ - 1) / interval_;
}

}  // namespace voranka

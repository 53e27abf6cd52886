#include "platform/common/session.h"

#include <cstdio>

#include "platform/common/paced.h"

namespace voranka {

Session::Session(const Options& options, bool ring)
    : options_(options), ring_(ring), pacer_(options.interval()) {}

Session::~Session() = default;

void Session::attach(Game& game) {
  game_ = &game;
  input_.reset();
  input_.emplace(game, ModeOf(options_, ring_));
  attachVoice();
}

// With the voice on, the clips are read from the folder beside the game's pictures, and the game's
// speech knows how long each plays: a clip that is missing or broken plays for no time at all.
void Session::attachVoice() {
  if (!options_.voice) return;
  if (!clips_ || clipsRoot_ != game_->root()) {
    if (clips_) speak({}, {});  // nothing of the old library's may sound on
    clips_ = std::make_unique<ClipLibrary>(game_->root(), game_->shown());
    clipsRoot_ = game_->root();
  }
  game_->speech.setClipLengths([this](std::string_view name) -> std::uint32_t {
    const Clip* clip = clips_->Find(name);
    return clip ? static_cast<std::uint32_t>(clip->LengthMs()) : 0;
  });
}

void Session::setVoice(bool on) {
  options_.voice = on;
  if (!game_) return;
  game_->speech.setVoice(on);
  attachVoice();
}

void Session::detach() {
  input_.reset();
  game_ = nullptr;
}

void Session::configure(const Options& options) {
  options_ = options;
  pacer_ = FramePacer(options.interval());
  if (game_) attach(*game_);
}

void Session::setPace(std::uint32_t interval, std::uint32_t now) {
  const bool active = pacer_.active();
  pacer_ = FramePacer(interval);
  if (active) pacer_.activate(now);
  if (game_) game_->speech.setTickInterval(interval);
}

// Ticks run while the window is active and the game is not paused.
void Session::updateActivity(std::uint32_t now) {
  const bool wanted = active_ && !(input_ && input_->paused());
  if (wanted == pacer_.active()) return;
  if (wanted)
    pacer_.activate(now);
  else
    pacer_.deactivate();
  ticking(wanted);
}

void Session::setActive(bool active, std::uint32_t now) {
  active_ = active;
  if (!active) pointerLost();
  updateActivity(now);
}

bool Session::pointerMove(Device device, int id, Point at, bool inside) {
  return input_ && !boxOpen_ && input_->move(device, id, at, inside);
}

void Session::pointerDown(Device device, int id, Input::Button button, Point at) {
  if (input_ && !boxOpen_ && input_->press(device, id, button, at).hold) hold(true);
}

void Session::pointerUp(Device device, int id, Input::Button button, Point at, bool inside) {
  if (input_ && !boxOpen_ && input_->release(device, id, button, at, inside).letGo) hold(false);
}

void Session::pointerLost() {
  if (input_ && input_->lose()) hold(false);
}

bool Session::keyDown(NeutralKey key, bool repeated, std::uint32_t now) {
  if (!input_ || boxOpen_) return false;
  const std::optional<Key> meaning = KeyMeaning(key, repeated);
  if (!meaning || !input_->key(*meaning)) return false;
  if (meaning == Key::Pause) updateActivity(now);
  return true;
}

bool Session::focusTarget(const std::string& id) {
  return input_ && !boxOpen_ && input_->focus(id);
}

bool Session::pressTarget(const std::string& id) {
  return input_ && !boxOpen_ && input_->activate(id);
}

Session::Tick Session::tickIfDue(std::uint32_t now) {
  if (!game_ || boxOpen_ || !pacer_.due(now)) return Tick::NotDue;
  const std::optional<std::string> failure = PacedTick(pacer_, *game_, now);
  input_->ticked();
  if (!failure) return Tick::Ran;
  pointerLost();
  boxOpen_ = true;
  showError(*failure);
  return Tick::Failed;
}

std::optional<std::uint32_t> Session::untilTick(std::uint32_t now) const {
  if (!game_ || boxOpen_ || !pacer_.active()) return std::nullopt;
  return pacer_.msUntilDue(now);
}

void Session::boxClosed() {
  boxOpen_ = false;
}

void Session::beep() {
  play(Sound::Beep);
}

void Session::say(const Utterance& line) {
  if (!options_.voice || !clips_) return;
  found_.clear();
  for (const std::string_view name : line.clips)
    if (const Clip* clip = clips_->Find(name)) found_.push_back(clip);
  for (const std::string& message : clips_->TakeMessages()) log(message);
  speak(line, found_);
}

void Session::log(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
}

std::uint64_t Session::timeOfDayMs() {
  return TimeOfDayMs();
}

}  // namespace voranka

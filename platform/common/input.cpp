#include "platform/common/input.h"

#include <algorithm>
#include <cstdlib>

#include "memory/memory.h"
#include "sorting/sorting.h"

namespace voranka {

namespace {

// A press on an item released within this many pixels of where it went down is a click, which
// leaves the item carried; further away it was dragged, and the release drops it.
constexpr std::int32_t ClickReach = 16;

// The focus ring: a yellow line inside a black one, so that one of the two stands out against
// whatever lies around it.
constexpr int RingGap = 4;

}  // namespace

InputMode ModeOf(const Options& options, bool ring) {
  return {options.accessible, ring, options.voice, options.interval()};
}

Input::Input(Game& game, InputMode mode) : game_(game), mode_(mode) {
  Speech& speech = game_.speech;
  speech.setVoice(mode_.voice);
  speech.setTickInterval(mode_.interval);
  if (!mode_.accessible) return;
  speech.setStatus(true);
  speech.setDeferred(true);
  targets_.update(game_);
  if (mode_.ring) game_.overlay = [this](Surface& surface) { paintRing(surface); };
}

Input::~Input() {
  Speech& speech = game_.speech;
  speech.setVoice(false);
  speech.setStatus(false);
  speech.setDeferred(false);
  if (mode_.accessible && mode_.ring) game_.overlay = nullptr;
}

bool Input::move(Device device, int id, Point at, bool inside) {
  if (!counts(device, id) || !pointer_.move(inside)) return false;
  if (mode_.accessible) aiming_ = false;
  game_.DXDraw1MouseMove(at.x, at.y);
  return true;
}

Input::Verdict Input::press(Device device, int id, Button button, Point at) {
  if (device == Device::Touch) {
    if (finger_) return {};  // a second finger
    finger_ = id;
  }
  if (device != Device::Mouse) {
    // No hover of its own: the pointer goes to it first.
    game_.DXDraw1MouseMove(at.x, at.y);
    if (!mode_.accessible) tap_.press();
  }
  if (mode_.accessible) return pressAccessibly(device, button, at);
  const Verdict verdict = pointer_.press(button);
  game_.DXDraw1MouseDown();
  return verdict;
}

Input::Verdict Input::release(Device device, int id, Button button, Point at, bool inside) {
  if (!counts(device, id)) return {};
  if (device == Device::Touch) finger_.reset();
  if (mode_.accessible) return releaseAccessibly(button, at, inside);
  Verdict verdict = pointer_.release(button, inside);
  // A quick tap's release waits for the next tick; the platform lets go all the same.
  if (verdict.report && device != Device::Mouse && !tap_.release()) verdict.report = false;
  if (verdict.report) game_.DXDraw1MouseUp();
  return verdict;
}

bool Input::lose() {
  finger_.reset();
  pressedOn_.clear();
  pressedToDrop_ = false;
  // A press told to the game that a hand still held is settled by the next tick instead.
  if (pending_) pending_->byHand = false;
  return pointer_.lose();
}

void Input::ticked() {
  if (!mode_.accessible) {
    if (tap_.ticked()) game_.DXDraw1MouseUp();
    return;
  }
  const std::string before = focus_;
  if (pending_) pending_->seen = true;
  judging_ = false;
  settle();
  followTargets();
  if (focus_ != before) sayFocus(false);
  publish(game_.speech.flush());
}

// --- The accessible mode's pointer --------------------------------------------------------------

Input::Verdict Input::pressAccessibly(Device /*device*/, Button button, Point at) {
  const Verdict verdict = pointer_.press(button);
  aiming_ = false;
  pressedOn_.clear();
  pressedToDrop_ = false;
  pressedAt_ = at;
  if (paused_ || pending_) return verdict;  // one press at a time
  if (carried_) {
    pressedToDrop_ = true;
    return verdict;
  }
  const Target* target = targets_.at(at.x, at.y);
  if (!target) return verdict;
  focus_ = target->id;
  if (target->kind == Target::Kind::Item) {
    // Taken at once, so that it can also be dragged; its release decides whether it stays carried.
    reportPress(at, true, 0);
    pending_->byHand = true;
  } else {
    pressedOn_ = target->id;
  }
  return verdict;
}

Input::Verdict Input::releaseAccessibly(Button button, Point at, bool inside) {
  const Verdict verdict = pointer_.release(button, inside);
  if (!verdict.report) {
    pressedOn_.clear();
    pressedToDrop_ = false;
    return verdict;
  }
  if (pressedToDrop_) {
    pressedToDrop_ = false;
    game_.DXDraw1MouseMove(at.x, at.y);
    drop();
  } else if (pending_ && pending_->byHand) {
    pending_->byHand = false;
    const bool click =
        std::abs(at.x - pressedAt_.x) <= ClickReach && std::abs(at.y - pressedAt_.y) <= ClickReach;
    pending_->keepIfTaken = click;
    settle();
  } else if (!pressedOn_.empty()) {
    const Target* target = targets_.at(at.x, at.y);
    if (target && target->id == pressedOn_ && !pending_) reportPress(at, false, 0);
  }
  pressedOn_.clear();
  return verdict;
}

// Tells the game of a press at `at`; it is released once a tick has seen it, unless it took an
// item that is to stay carried, or to be dropped into a container.
void Input::reportPress(Point at, bool keepIfTaken, int dropInto) {
  game_.DXDraw1MouseMove(at.x, at.y);
  game_.DXDraw1MouseDown();
  pending_ = Pending{false, false, keepIfTaken, dropInto};
}

void Input::settle() {
  if (!pending_ || !pending_->seen || pending_->byHand) return;
  const Pending press = *pending_;
  pending_.reset();
  const bool taken =
      game_.ScreenState == ScreenSortGame && game_.sorting.HeldPicture != -1 && game_.MousePressed;
  if (taken && press.dropInto) {
    carried_ = true;
    dropInto(press.dropInto);
  } else if (taken && press.keepIfTaken) {
    carried_ = true;
    // The keyboard goes on among the four containers, from the first.
    focus_ = aiming_ ? "bin-1" : "";
  } else {
    game_.DXDraw1MouseUp();
  }
}

void Input::dropInto(int number) {
  const SortContainer& bin = SortContainers[static_cast<size_t>(number - 1)];
  const BoxCentre centre = bin.drop.centre();
  game_.DXDraw1MouseMove(centre.x, centre.y);
  drop();
}

// The carried item is let go where the pointer is; the next tick judges the drop, and until then
// the keyboard leads the pointer nowhere else.
void Input::drop() {
  carried_ = false;
  judging_ = true;
  game_.DXDraw1MouseUp();
  if (aiming_) focus_.clear();  // to the first target once the drop is judged
}

// --- The accessible mode's keyboard -------------------------------------------------------------

bool Input::key(Key key) {
  // The voice's repeat key, in either mode, paused or not; nothing while the voice is off.
  if (key == Key::Repeat) {
    if (!game_.speech.voice()) return false;
    game_.speech.repeat();
    return true;
  }
  if (!mode_.accessible) return false;
  if (key == Key::Pause) {
    paused_ = !paused_;
    game_.say(paused_ ? Word::Paused : Word::Resumed, Weight::Message, true);
    publish(game_.speech.flush());
    return true;
  }
  if (paused_) return false;
  const std::vector<Target>& list = targets_.targets();
  aiming_ = true;
  switch (key) {
    case Key::Next:
    case Key::Previous: {
      if (list.empty()) return false;
      const Target* now = focusedTarget();
      const int count = static_cast<int>(list.size());
      int index = now ? static_cast<int>(now - list.data()) : (key == Key::Next ? -1 : count);
      index = (index + (key == Key::Next ? 1 : -1) + count) % count;
      setFocus(&list[static_cast<size_t>(index)]);
      return true;
    }
    case Key::Activate: {
      const Target* target = focusedTarget();
      if (!target) {
        if (list.empty()) return false;
        setFocus(&list.front());
        return true;
      }
      aim();
      if (carried_) {
        if (target->kind != Target::Kind::Container) return false;
        drop();
        return true;
      }
      if (pending_) return false;
      reportPress(target->at(), target->kind == Target::Kind::Item, 0);
      return true;
    }
    case Key::Drop1:
    case Key::Drop2:
    case Key::Drop3:
    case Key::Drop4: {
      const int number = static_cast<int>(key) - static_cast<int>(Key::Drop1) + 1;
      if (carried_) {
        dropInto(number);
        return true;
      }
      const Target* target = focusedTarget();
      if (pending_ || !target || target->kind != Target::Kind::Item) return false;
      reportPress(target->at(), true, number);
      return true;
    }
    case Key::Pause:
    case Key::Repeat:
      break;
  }
  return false;
}

bool Input::focus(const std::string& id) {
  if (!mode_.accessible) return false;
  const Target* target = targets_.find(id);
  if (!target) return false;
  aiming_ = true;
  setFocus(target);
  return true;
}

bool Input::activate(const std::string& id) {
  return focus(id) && key(Key::Activate);
}

void Input::setFocus(const Target* target) {
  const std::string before = focus_;
  focus_ = target ? target->id : std::string();
  aim();
  if (focus_ != before) sayFocus(true);
}

void Input::sayFocus(bool now) {
  const Target* target = focusedTarget();
  if (!aiming_ || !target || !game_.speaking()) return;
  game_.say({target->spoken, "", Weight::Name});
  if (now) publish(game_.speech.flush());
}

// The keyboard leads the pointer: it goes to the focused target, which the game then lights as
// it lights what the mouse is over. A carried item goes with it.
void Input::aim() {
  const Target* target = focusedTarget();
  if (!aiming_ || judging_ || !target || (pending_ && pending_->byHand)) return;
  const Point at = target->at();
  game_.DXDraw1MouseMove(at.x, at.y);
}

// After a tick: the targets as the game now stands, the focus kept on its target, or moved to
// the one in its place when its target went, or to the first of a new screen.
void Input::followTargets() {
  // An item carried with no button held is dropped only by the player; should the game have let
  // go of it some other way, the press is let go too.
  if (carried_ && game_.sorting.HeldPicture == -1) {
    carried_ = false;
    game_.DXDraw1MouseUp();
  }
  const std::vector<Target> before = targets_.targets();
  targets_.update(game_);
  const std::vector<Target>& list = targets_.targets();
  if (game_.ScreenState != screen_) {
    screen_ = game_.ScreenState;
    focus_.clear();
  }
  if (!focus_.empty() && !focusedTarget()) {
    // Its target went (a pair left the table, an item was taken or missed): the focus goes to a
    // button that came in its place (NOVÁ HRA on an empty table), else to the first target after
    // it that is still there, else to the last one before it.
    const auto was =
        std::find_if(before.begin(), before.end(), [&](const Target& t) { return t.id == focus_; });
    focus_.clear();
    const auto still = [&](const Target& t) { return targets_.find(t.id) != nullptr; };
    const auto isNew = [&](const Target& t) {
      return t.kind == Target::Kind::Button &&
             std::none_of(before.begin(), before.end(),
                          [&](const Target& b) { return b.id == t.id; });
    };
    if (const auto fresh = std::find_if(list.begin(), list.end(), isNew); fresh != list.end()) {
      focus_ = fresh->id;
    } else if (was != before.end()) {
      const auto after = std::find_if(was, before.end(), still);
      const auto rbefore = std::find_if(std::make_reverse_iterator(was), before.rend(), still);
      if (after != before.end())
        focus_ = after->id;
      else if (rbefore != before.rend())
        focus_ = rbefore->id;
    }
  }
  if (focus_.empty() && aiming_ && !list.empty()) focus_ = list.front().id;
  aim();
}

void Input::paintRing(Surface& surface) {
  if (!aiming_ || paused_) return;
  // Where the focused target is in the frame being painted, which may be another screen's than
  // the last tick's; the targets the focus follows change only after the tick.
  TargetList now = targets_;
  now.update(game_);
  const Target* target = now.find(focus_);
  if (!target) return;
  const Rect box = target->box();
  const PenSettings pen = surface.pen;
  const BrushSettings brush = surface.brush;
  surface.brush.style = BrushStyle::Clear;
  const int left = box.x - RingGap, top = box.y - RingGap;
  const int right = box.x + box.w + RingGap, bottom = box.y + box.h + RingGap;
  surface.pen = {Black, 7};
  surface.outline(left, top, right, bottom);
  surface.pen = {Yellow, 3};
  surface.outline(left, top, right, bottom);
  surface.release();
  surface.pen = pen;
  surface.brush = brush;
}

// --- What the game says ------------------------------------------------------------------------

// Kept for whoever reads them; a platform that never does keeps only the last few.
void Input::publish(std::string text) {
  if (text.empty()) return;
  constexpr size_t Kept = 16;
  if (announcements_.size() == Kept) announcements_.erase(announcements_.begin());
  announcements_.push_back(std::move(text));
}

std::vector<std::string> Input::takeAnnouncements() {
  std::vector<std::string> taken;
  taken.swap(announcements_);
  return taken;
}

}  // namespace voranka

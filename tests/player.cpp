#include "tests/player.h"

#include <algorithm>
#include <array>
#include <utility>

namespace voranka::testing {

namespace {

bool Within(std::int32_t v, std::int32_t low, std::int32_t high) {
  return low <= v && v <= high;
}

std::string MemoryBroken(const MemoryState& m) {
  std::array<int, 12> count{};
  for (std::int32_t v : m.CardValues) {
    if (!Within(v, -1, 11)) return "a card holds value " + std::to_string(v);
    if (v >= 0) ++count[static_cast<size_t>(v)];
  }
  for (size_t v = 0; v < count.size(); ++v) {
    if (count[v] != 0 && count[v] != 2)
      return "pair value " + std::to_string(v) + " lies in " + std::to_string(count[v]) + " slots";
  }
  if (!Within(m.FirstCard, -1, 23) || !Within(m.SecondCard, -1, 23))
    return "a turned card's slot is out of range";
  if (m.SecondCard != -1 && (m.FirstCard == -1 || m.FirstCard == m.SecondCard))
    return "a second card without its own first";
  for (std::int32_t slot : {m.FirstCard, m.SecondCard}) {
    if (slot != -1 && m.CardValues[static_cast<size_t>(slot)] < 0)
      return "a turned card has left the table";
  }
  if (!Within(m.PairPause, 0, 70)) return "PairPause " + std::to_string(m.PairPause);
  if (!Within(m.FirstFlip, -51, 50) || !Within(m.SecondFlip, -51, 50))
    return "a flip phase out of range";
  if (!Within(m.MessageTicks, 0, 150)) return "MessageTicks " + std::to_string(m.MessageTicks);
  if (!Within(m.MessageIndex, -1, 11)) return "MessageIndex " + std::to_string(m.MessageIndex);
  return "";
}

std::string SortBroken(const SortState& s) {
  const FallingItemLists& items = s.FallingItems;
  if (items.ItemY.size() != items.size() || items.ItemPicture.size() != items.size())
    return "the item lists differ in length";
  if (items.size() > 7) return std::to_string(items.size()) + " items in flight";
  for (size_t i = 0; i < items.size(); ++i) {
    const std::int32_t x = items.ItemX[i];
    if (x != 285 && x != 400 && x != 515 && x != 630) return "an item at x " + std::to_string(x);
    if (!Within(items.ItemY[i], -30, 741)) return "an item at y " + std::to_string(items.ItemY[i]);
    if (!Within(items.ItemPicture[i], 22, 34))
      return "an item of picture " + std::to_string(items.ItemPicture[i]);
  }
  if (s.HeldPicture != -1 && !Within(s.HeldPicture, 22, 34))
    return "HeldPicture " + std::to_string(s.HeldPicture);
  if (!Within(s.SortClock, -40, 5501)) return "SortClock " + std::to_string(s.SortClock);
  if (items.ItemId.size() != items.size()) return "the items' ids differ in number from the items";
  for (size_t i = 0; i < items.size(); ++i) {
    if (items.ItemId[i] >= s.NextItemId || (i > 0 && items.ItemId[i] <= items.ItemId[i - 1]))
      return "the items' ids are not those of their order of appearance";
  }
  return "";
}

}  // namespace

void WriteSmallFixturePictures(const std::filesystem::path& root, int divisor) {
  std::filesystem::create_directories(root / "obr");
  for (int k = 0; k < PictureCount; ++k) {
    const Size size = FixtureSize(k);
    const int w = std::max(size.width / divisor, 1), h = std::max(size.height / divisor, 1);
    Bitmap bitmap = FlatBitmap(w, h, FixtureColour(k));
    if (IsKeyed(k)) bitmap.pixels[0] = KeyColour;
    WriteBitmap(root / PictureFileName(k), bitmap);
  }
}

std::string InvariantChecker::afterTick(const Game& game, int flips, bool failed) {
  if (game.ScreenState > 3) return "ScreenState " + std::to_string(game.ScreenState);
  if (game.surface().held()) return "the canvas still holds the surface after the tick";
  if (failed) {
    if (flips != 0) return "a failed tick flipped";
    return "";
  }
  if (flips != 1 && flips != 2)
    return "a completed tick flipped " + std::to_string(flips) + " times";
  if (!loaded_) {
    if (game.ScreenState != ScreenMenu) return "the first completed tick ended off the menu";
    loaded_ = true;
  }
  memorySeen_ = memorySeen_ || game.ScreenState == ScreenMemory;
  sortSeen_ = sortSeen_ || game.ScreenState == ScreenSortGame;
  if (memorySeen_) {
    if (std::string broken = MemoryBroken(game.memory); !broken.empty())
      return "memory game: " + broken;
  }
  if (sortSeen_) {
    const SortState& s = game.sorting;
    if (std::string broken = SortBroken(s); !broken.empty()) return "sorting game: " + broken;
    // Only a new game, still in its lead-in, starts the count again.
    if (s.ErrorCount < errors_ && !(s.ErrorCount == 0 && s.SortClock < 0))
      return "ErrorCount fell from " + std::to_string(errors_) + " to " +
             std::to_string(s.ErrorCount);
    errors_ = s.ErrorCount;
  }
  return "";
}

Player::Player(const std::filesystem::path& root, FontFinder fonts, bool accessible, bool voice)
    : game(host, std::move(fonts), root), root_(root), input_(game, {accessible, true, voice}) {
  host.keepLast = false;
  host.keepSaid = false;
  host.onSay = [this](const Utterance& line) {
    if (line.clips.empty() || line.text.empty()) unsaid_ = "the voice was handed an empty line";
    for (std::string_view clip : line.clips)
      if (std::none_of(SpokenClips().begin(), SpokenClips().end(),
                       [&](const SpokenClip& known) { return known.name == clip; }))
        unsaid_ = "the voice was handed an unknown clip " + std::string(clip);
  };
}

std::string Player::tick() {
  const int before = host.flips;
  bool failed = false;
  try {
    game.DXTimer1Timer(1);
  } catch (const GameError&) {
    failed = true;
  }
  input_.ticked();
  ++ticks;
  if (!failed) ++screenTicks[game.ScreenState & 3];
  std::string broken = checker_.afterTick(game, host.flips - before, failed);
  // The accessible mode never leaves a press latched that it is not holding for a reason.
  if (broken.empty() && input_.accessible() && game.MousePressed && !input_.latched())
    broken = "the accessible mode left a press latched";
  if (broken.empty()) broken = std::exchange(unsaid_, {});
  return broken;
}

std::string Player::apply(const PlayerEvent& e) {
  const auto inside = [](std::int32_t x, std::int32_t y) {
    return Within(x, 0, SurfaceWidth - 1) && Within(y, 0, SurfaceHeight - 1);
  };
  using B = Input::Button;
  const Point at{x_, y_};
  switch (e.kind) {
    case PlayerEvent::Move:
      x_ = e.x;
      y_ = e.y;
      input_.move(Device::Mouse, 0, {x_, y_}, inside(x_, y_));
      break;
    case PlayerEvent::PressLeft:
    case PlayerEvent::PressOther:
    case PlayerEvent::PressTouch:
      if (!focused_ || !inside(x_, y_)) break;
      input_.press(e.kind == PlayerEvent::PressTouch ? Device::Touch : Device::Mouse, 0,
                   e.kind == PlayerEvent::PressOther ? B::Other : B::Left, at);
      break;
    case PlayerEvent::ReleaseLeft:
    case PlayerEvent::ReleaseOther:
    case PlayerEvent::ReleaseTouch:
      input_.release(e.kind == PlayerEvent::ReleaseTouch ? Device::Touch : Device::Mouse, 0,
                     e.kind == PlayerEvent::ReleaseOther ? B::Other : B::Left, at, inside(x_, y_));
      break;
    case PlayerEvent::Key:
      if (focused_) input_.key(static_cast<Key>(((e.x % KeyCount) + KeyCount) % KeyCount));
      break;
    case PlayerEvent::Tick:
      if (focused_ && !input_.paused()) return tick();
      break;
    case PlayerEvent::Focus:
      focused_ = !focused_;
      if (!focused_) input_.lose();
      break;
    case PlayerEvent::FailingTick: {
      if (game.AssetsLoaded || !focused_) break;
      const auto away = root_ / "obr-away";
      std::filesystem::rename(root_ / "obr", away);
      std::string broken = tick();
      std::filesystem::rename(away, root_ / "obr");
      if (broken.empty() && game.AssetsLoaded) broken = "a tick without pictures completed";
      return broken;
    }
  }
  return "";
}

}  // namespace voranka::testing

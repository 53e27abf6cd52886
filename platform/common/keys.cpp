#include "platform/common/keys.h"

namespace voranka {

namespace {

// The key map: every neutral key, what it means, and whether it acts again while held down.
// clang-format off
constexpr struct {
  NeutralKey key;
  Key meaning;
  bool repeats;
} KeyMap[] = {
    {NeutralKey::Tab,      Key::Next,     true},
    {NeutralKey::ShiftTab, Key::Previous, true},
    {NeutralKey::Right,    Key::Next,     true},
    {NeutralKey::Down,     Key::Next,     true},
    {NeutralKey::Left,     Key::Previous, true},
    {NeutralKey::Up,       Key::Previous, true},
    {NeutralKey::Enter,    Key::Activate, true},
    {NeutralKey::Space,    Key::Activate, true},
    {NeutralKey::Digit1,   Key::Drop1,    true},
    {NeutralKey::Digit2,   Key::Drop2,    true},
    {NeutralKey::Digit3,   Key::Drop3,    true},
    {NeutralKey::Digit4,   Key::Drop4,    true},
    {NeutralKey::P,        Key::Pause,    false},  // held down, it pauses once
    {NeutralKey::Z,        Key::Repeat,   false},  // held down, it repeats once
};
// clang-format on

}  // namespace

std::optional<Key> KeyMeaning(NeutralKey key, bool repeated) {
  for (const auto& entry : KeyMap) {
    if (entry.key != key) continue;
    if (repeated && !entry.repeats) return std::nullopt;
    return entry.meaning;
  }
  return std::nullopt;
}

}  // namespace voranka

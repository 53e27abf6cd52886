// The keys the game takes, whatever keyboard they come from, and what each one does. A backend
// turns its platform's own key codes into these neutral keys and nothing more; the key map
// (keys.cpp) says, in one table, what each one means. In the default game no key does anything,
// except the voice's repeat key while the voice is on.
#pragma once

#include <cstdint>
#include <optional>

namespace voranka {

// A key as every platform names it. The digit row's 1 and the keypad's 1 are one key; Tab with
// Shift held is a key of its own.
enum class NeutralKey : std::uint8_t {
  Tab,
  ShiftTab,
  Left,
  Right,
  Up,
  Down,
  Enter,
  Space,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  P,
  Z,  // "Zopakuj": the web page maps the browser's "z" and "Z" to it
};

// What a key does (Input::key). In the accessible mode: move the focus, act on the focused target,
// drop an item into container 1..4, pause. In either mode while the voice is on: say the last line
// again.
enum class Key : std::uint8_t {
  Next,
  Previous,
  Activate,
  Drop1,
  Drop2,
  Drop3,
  Drop4,
  Pause,
  Repeat,
};
constexpr int KeyCount = static_cast<int>(Key::Repeat) + 1;

// What `key` means; nothing for a key that means nothing. `repeated`: the platform repeats a key
// held down, and a key that toggles counts only its first press.
std::optional<Key> KeyMeaning(NeutralKey key, bool repeated);

}  // namespace voranka

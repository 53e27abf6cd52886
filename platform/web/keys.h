// The keys the page passes on to the game, by the browser's names for them (KeyboardEvent.key),
// and the neutral keys they are; the site's assembly gives the page these names (page_constants).
// Tab, Shift+Tab, Enter and Space stay the browser's own: they move its focus among the page's
// elements in their order, which a screen reader follows, and click the focused one, and the page
// reports that as a target focused or pressed.
#pragma once

#include <optional>
#include <string_view>

#include "platform/common/keys.h"

namespace voranka::web {

inline constexpr struct {
  const char* name;
  NeutralKey key;
} BrowserKeys[] = {
    {"ArrowRight", NeutralKey::Right}, {"ArrowDown", NeutralKey::Down},
    {"ArrowLeft", NeutralKey::Left},   {"ArrowUp", NeutralKey::Up},
    {"1", NeutralKey::Digit1},         {"2", NeutralKey::Digit2},
    {"3", NeutralKey::Digit3},         {"4", NeutralKey::Digit4},
    {"p", NeutralKey::P},              {"P", NeutralKey::P},
    {"z", NeutralKey::Z},              {"Z", NeutralKey::Z},
};

// The neutral key the browser's `name` is, or nothing for a key the game does not take.
inline std::optional<NeutralKey> BrowserKey(std::string_view name) {
  for (const auto& entry : BrowserKeys)
    if (name == entry.name) return entry.key;
  return std::nullopt;
}

}  // namespace voranka::web

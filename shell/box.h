// The boxes that the screens test the pointer against, in surface pixels. A screen's box is
// either open (strict on all four sides: left < x < right) or closed (inclusive on all four:
// left <= x <= right); each has its own type, so that a box is never tested the other way.
#pragma once

#include <cstdint>

namespace voranka {

struct BoxCentre {
  std::int32_t x;
  std::int32_t y;
};

struct OpenBox {
  std::int32_t left, top, right, bottom;
  constexpr bool has(std::int32_t x, std::int32_t y) const {
    return left < x && x < right && top < y && y < bottom;
  }
  constexpr BoxCentre centre() const { return {(left + right) / 2, (top + bottom) / 2}; }
};

struct ClosedBox {
  std::int32_t left, top, right, bottom;
  constexpr bool has(std::int32_t x, std::int32_t y) const {
    return left <= x && x <= right && top <= y && y <= bottom;
  }
  constexpr BoxCentre centre() const { return {(left + right) / 2, (top + bottom) / 2}; }
};

}  // namespace voranka

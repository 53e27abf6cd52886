// A game played through the common Input from a short script, for the headless tests of the input
// and of what the game says.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <sstream>
#include <string>

#include "platform/common/input.h"
#include "sorting/sorting.h"
#include "tests/harness.h"

namespace voranka::testing {

// A game with an Input between the test and the latch. Scripts are words separated by spaces:
//   T, T5         one tick, five ticks
//   Tab S-Tab Enter 1 2 3 4 P     keys
//   m:X,Y d u     the mouse moves to (X, Y) inside the window; its left button goes down, up
//   f:X,Y F:X,Y   a finger touches at (X, Y); it is lifted at (X, Y)
//   g:X,Y         a second finger touches at (X, Y) and is lifted there
//   R             the voice says its last line again
class Play {
 public:
  // The accessible mode paints its focus ring, as on the desktop.
  explicit Play(bool accessible, bool voice = false)
      : h(), input(h.game, {accessible, true, voice}) {
    h.forceRandom({});  // an unshuffled deal: slots 2k and 2k + 1 are a pair
  }

  void tick() {
    h.tick();
    input.ticked();
  }

  void run(const std::string& script) {
    std::istringstream words(script);
    for (std::string w; words >> w;) {
      int x = 0, y = 0;
      if (w.size() > 2 && w[1] == ':') {
        std::sscanf(w.c_str() + 2, "%d,%d", &x, &y);
        at = {x, y};
      }
      using B = Input::Button;
      if (w == "T") {
        tick();
      } else if (w[0] == 'T' && std::isdigit(static_cast<unsigned char>(w[1]))) {
        for (int n = std::stoi(w.substr(1)); n > 0; --n) tick();
      } else if (w == "Tab") {
        input.key(Key::Next);
      } else if (w == "S-Tab") {
        input.key(Key::Previous);
      } else if (w == "Enter") {
        input.key(Key::Activate);
      } else if (w == "P") {
        input.key(Key::Pause);
      } else if (w == "R") {
        h.game.speech.repeat();
      } else if (w.size() == 1 && w[0] >= '1' && w[0] <= '4') {
        input.key(static_cast<Key>(static_cast<int>(Key::Drop1) + (w[0] - '1')));
      } else if (w[0] == 'm') {
        input.move(Device::Mouse, 0, at, true);
      } else if (w == "d") {
        input.press(Device::Mouse, 0, B::Left, at);
      } else if (w == "u") {
        input.release(Device::Mouse, 0, B::Left, at, true);
      } else if (w[0] == 'f') {
        input.press(Device::Touch, 7, B::Left, at);
      } else if (w[0] == 'F') {
        input.release(Device::Touch, 7, B::Left, at, true);
      } else if (w[0] == 'g') {
        input.press(Device::Touch, 8, B::Left, at);
        input.release(Device::Touch, 8, B::Left, at, true);
      } else {
        ADD_FAILURE() << "unknown word " << w;
      }
    }
  }

  // The sorting game with one item of `picture` falling at (400, 300) and nothing else.
  void sorting(int picture) {
    tick();
    StartSortGame(h.game);
    tick();
    auto& items = h.game.sorting.FallingItems;
    items.ItemX = {400};
    items.ItemY = {299};
    items.ItemPicture = {picture};
    tick();
  }

  Harness h;
  Input input;
  Point at;
};

}  // namespace voranka::testing

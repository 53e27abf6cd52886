// What a child can act on in the screen that runs, in reading order, each with a Slovak name that
// starts with the word it shows: the targets that the accessible mode's keys move among, and that
// a screen reader is told of. They are read off the game's state after every tick; nothing here
// changes it.
//
//   main menu       PEXESO, TRIEDENIE ODPADU
//   memory game     the cards left on the table, row by row; NOVÁ HRA once it is empty; SPÄŤ
//   sorting intro   ŠTART, SPÄŤ
//   sorting game    the falling items, oldest first; the four containers; NOVÁ HRA once the game
//                   is over; SPÄŤ. While an item is carried, only the four containers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/common/viewport.h"
#include "shell/box.h"
#include "shell/game.h"
#include "shell/words.h"

namespace voranka {

struct Target {
  enum class Kind : std::uint8_t { Button, Card, Item, Container };
  Kind kind = Kind::Button;
  // Stable while the target lives, across ticks: "pexeso", "triedenie", "card-5", "item-12",
  // "bin-2", "nova-hra", "start", "spat".
  std::string id;
  // The box the game tests the pointer against, open or closed as the game tests it.
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool closed = false;
  std::string name;
  Utterance spoken;  // the name as the voice says it
  int number = 0;    // a card's slot, a container's number 1..4, an item's place in the lists

  Target() = default;
  // Named by one word of the catalogue.
  Target(Kind kind, std::string id, OpenBox box, Word word, int number = 0);
  Target(Kind kind, std::string id, ClosedBox box, Word word, int number = 0);
  Target(Kind kind, std::string id, ClosedBox box, std::string name, Utterance spoken,
         int number = 0);

  bool has(std::int32_t x, std::int32_t y) const {
    return closed ? left <= x && x <= right && top <= y && y <= bottom
                  : left < x && x < right && top < y && y < bottom;
  }
  // The pixels the box covers.
  Rect box() const {
    return closed ? Rect{left, top, right - left + 1, bottom - top + 1}
                  : Rect{left + 1, top + 1, right - left - 1, bottom - top - 1};
  }
  // Where the pointer acts on it: its middle, inside the box however the game tests it.
  Point at() const { return {(left + right) / 2, (top + bottom) / 2}; }

  friend bool operator==(const Target&, const Target&) = default;
};

class TargetList {
 public:
  // Reads the targets off the game as it stands now. Call it after every tick (and once before
  // the first). A falling item's target is named by the item's own id, which it keeps as it falls.
  void update(const Game& game);

  const std::vector<Target>& targets() const { return targets_; }
  // The target with this id, or nullptr.
  const Target* find(const std::string& id) const;
  // The target whose box has the pointer at (x, y), as the game tests it; nullptr for none.
  const Target* at(std::int32_t x, std::int32_t y) const;
  // Whether an item is carried: the targets are the four containers only.
  bool carrying() const { return carrying_; }
  // Changes whenever a target comes, goes, moves or is renamed.
  std::uint32_t revision() const { return revision_; }

 private:
  std::vector<Target> targets_;
  bool carrying_ = false;
  std::uint32_t revision_ = 0;
};

}  // namespace voranka

// The main menu: two buttons, into the memory game and into the sorting game's intro.
#pragma once

#include "shell/box.h"

namespace voranka {

class Game;

// The memory button's box; the sorting button's ends at x 609, ten pixels short of it.
constexpr OpenBox MenuMemoryBox{410, 286, 620, 403};
constexpr OpenBox MenuSortingBox{410, 496, 610, 594};

// The main menu's frame.
void MenuFrame(Game& game);

}  // namespace voranka

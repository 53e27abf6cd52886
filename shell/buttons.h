// The buttons that more than one screen shows, with their boxes, and the pen they are outlined in.
#pragma once

#include "shell/box.h"
#include "shell/surface.h"

namespace voranka {

class Game;

// The back button in the bottom-left corner of the memory table and the sorting intro.
constexpr OpenBox BackButtonBox{15, 695, 118, 758};
// Lights the back button while the pointer is on it. True when a press lands on it.
bool BackButton(Game& game);

// The memory game's new-deal button and the sorting game's restart button (picture 19).
constexpr ClosedBox NewGameBox{380, 450, 619, 510};
// Draws the button, outlined with the pen in `colour` while the pointer is on it. True when a
// press lands on it.
bool NewGameButton(Game& game, Pixel colour);

// The pen that buttons are outlined with: three pixels wide in `colour`, over a clear brush. The
// game writes its texts through the same clear brush.
void SetButtonPen(Game& game, Pixel colour);

}  // namespace voranka

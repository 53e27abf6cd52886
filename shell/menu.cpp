#include "shell/menu.h"

#include "memory/memory.h"
#include "shell/game.h"
#include "sorting/sorting.h"

namespace voranka {

// The main menu: its picture, the button under the pointer lit, a press acted on once.
void MenuFrame(Game& game) {
  game.draw(MenuBackground, 0, 0);
  if (MenuMemoryBox.has(game.MouseX, game.MouseY)) {
    game.draw(MenuMemoryLit, 0, 0);
    game.lit(Word::MemoryGame);
    if (game.MousePressed) StartMemoryGame(game);
  }
  if (MenuSortingBox.has(game.MouseX, game.MouseY)) {
    game.draw(MenuSortingLit, 0, 0);
    game.lit(Word::SortingGame);
    if (game.MousePressed) OpenSortIntro(game);
  }
  game.release();
  game.flip();
  // A press is used up by the frame that sees it, acted on or not.
  game.MousePressed = false;
}

}  // namespace voranka

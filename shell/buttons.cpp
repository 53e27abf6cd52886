#include "shell/buttons.h"

#include "shell/game.h"

namespace voranka {

bool BackButton(Game& game) {
  if (!BackButtonBox.has(game.MouseX, game.MouseY)) return false;
  game.draw(BackButtonLit, 0, 674);
  game.lit(Word::Back);
  return game.MousePressed;
}

bool NewGameButton(Game& game, Pixel colour) {
  SetButtonPen(game, colour);
  game.draw(NewGamePicture, 380, 450);
  if (!NewGameBox.has(game.MouseX, game.MouseY)) return false;
  game.outline(382, 452, 617, 508);
  game.release();
  game.lit(Word::NewGame);
  return game.MousePressed;
}

void SetButtonPen(Game& game, Pixel colour) {
  Surface& canvas = game.canvas();
  canvas.pen.color = colour;
  canvas.pen.width = 3;
  canvas.brush.style = BrushStyle::Clear;
}

}  // namespace voranka

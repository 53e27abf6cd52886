// The sorting intro: a back button to the menu and the start button into a new game.
#include "shell/buttons.h"
#include "shell/game.h"
#include "sorting/sorting.h"

namespace voranka {

void OpenSortIntro(Game& game) {
  game.ScreenState = ScreenSortIntro;
  if (!game.speaking()) return;
  // The screen's rules, then each container with its examples.
  Utterance spoken = Say(Word::RuleCatch);
  for (Word next : {Word::RuleMistake, Word::RuleEnd, Word::ExamplesPaper, Word::ExamplesPlastics,
                    Word::ExamplesGlass, Word::ExamplesMetal})
    AppendSentence(spoken, next);
  game.say({std::move(spoken), "", Weight::Message});
}

void SortIntroFrame(Game& game) {
  // The game writes its texts through this clear brush; it is set here on every frame.
  SetButtonPen(game, DarkGreen);
  game.draw(SortIntroBackground, 0, 0);

  if (BackButton(game)) game.ScreenState = ScreenMenu;

  // The start acts before its outline; the press stays latched for the game's first frame.
  if (SortStartBox.has(game.MouseX, game.MouseY)) {
    if (game.MousePressed) StartSortGame(game);
    game.outline(411, 695, 644, 749);
    game.release();
    game.lit(Word::Start);
  }

  game.flip();
}

}  // namespace voranka

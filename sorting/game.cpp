// The sorting game: waste falls down four lanes on the schedule's timetable; the player drags each
// item into its container. A miss or a wrong drop beeps and counts an error; three lose the game.
#include "shell/game.h"

#include <string>

#include "shell/buttons.h"
#include "sorting/sorting.h"

namespace voranka {

const std::array<SortContainer, 4> SortContainers = {{
    // number, label, pictures, drop box (left, top, right, bottom), hint position
    {1, Word::ContainerPaper, 29, 31, {10, 228, 187, 396}, 55, 357},     // left, upper
    {2, Word::ContainerPlastics, 22, 25, {10, 470, 198, 634}, 59, 596},  // left, lower
    {3, Word::ContainerGlass, 32, 34, {809, 228, 1010, 413}, 823, 352},  // right, upper
    {4, Word::ContainerMetal, 26, 28, {818, 470, 1010, 648}, 828, 588},  // right, lower
}};

const SortContainer* ContainerOf(std::int32_t picture) {
  for (const SortContainer& container : SortContainers) {
    if (container.holds(picture)) return &container;
  }
  return nullptr;
}

namespace {

constexpr std::int32_t LastClock = 5501;
constexpr std::int32_t LosingErrors = 3;
constexpr std::int32_t MissLine = 740;
constexpr std::int32_t HeldOffset = 53;
constexpr std::int32_t HintFrames = 90;
constexpr std::int32_t HintBlink = 15;

// Back to the intro: the button is outlined while the pointer is on it, and a press there only
// changes the screen; the rest of the frame runs in full.
void OfferBackToIntro(Game& game) {
  if (!SortBackBox.has(game.MouseX, game.MouseY)) return;
  SetButtonPen(game, DarkGreen);
  game.outline(825, 24, 1000, 75);
  game.release();
  game.lit(Word::Back);
  if (game.MousePressed) OpenSortIntro(game);
}

// The clock stops at its last value and while the game is lost. True when it moved on.
bool AdvanceClock(SortState& s) {
  if (s.ErrorCount >= LosingErrors || s.SortClock >= LastClock) return false;
  ++s.SortClock;
  return true;
}

// An end text in three passes: two light ones a pixel up-left and down-right, the dark one between.
void WriteEndText(Game& game, std::string_view text, int x, int y) {
  FontSettings& font = game.canvas().font;
  font.name = "Tahoma";
  font.height = 74;
  font.bold = true;
  font.color = RGB(200, 200, 200);
  game.write(text, x - 1, y - 1);
  game.write(text, x + 1, y + 1);
  font.color = RGB(50, 50, 50);
  game.write(text, x, y);
  game.release();
}

// A game over shows how it ended and offers the restart, whose box alone includes its edges.
void EndOfGame(Game& game) {
  const SortState& s = game.sorting;
  if (s.lost()) WriteEndText(game, Drawn(Word::Lost), 270, 380);
  if (s.won()) WriteEndText(game, Drawn(Word::Won), 280, 380);
  if ((s.lost() || s.won()) && NewGameButton(game, DarkGreen)) RestartSortGame(game);
}

// The items due at the clock's new value join the end of the lists.
void DropScheduledItems(Game& game) {
  FallingItemLists& items = game.sorting.FallingItems;
  for (const NewItem& item : ScheduledItems(game.sorting.SortClock, game.randomSource())) {
    items.ItemX.push_back(item.x);
    items.ItemY.push_back(item.y);
    items.ItemPicture.push_back(item.picture);
  }
}

// Every item falls a pixel, newest first so that the oldest is drawn on top; one that falls past
// the line is missed. Every item present at the start is visited once, even when the errors reach
// the limit part-way. A lost game's items stand still, and are not drawn.
void FallItems(Game& game) {
  SortState& s = game.sorting;
  FallingItemLists& items = s.FallingItems;
  if (s.ErrorCount >= LosingErrors) return;
  for (std::int32_t i = static_cast<std::int32_t>(items.size()) - 1; i >= 0; --i) {
    const auto at = static_cast<std::size_t>(i);
    ++items.ItemY[at];
    game.draw(items.ItemPicture[at], items.ItemX[at], items.ItemY[at]);
    game.release();
    if (items.ItemY[at] > MissLine) {
      game.beep();
      game.say(Word::Mistake);
      s.RemoveItem(i);
      ++s.ErrorCount;
    }
  }
}

// A press takes the oldest item under the pointer, whatever the game's condition (the stopped
// items of a lost game can still be taken); a press that took nothing is used up.
void TakeItem(Game& game) {
  SortState& s = game.sorting;
  FallingItemLists& items = s.FallingItems;
  if (game.MousePressed && s.HeldPicture == -1) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (ItemBox(items.ItemX[i], items.ItemY[i]).has(game.MouseX, game.MouseY)) {
        s.HeldPicture = items.ItemPicture[i];
        s.RemoveItem(static_cast<std::int32_t>(i));
        game.say(WasteShown(s.HeldPicture));
        break;
      }
    }
  }
  if (game.MousePressed && s.HeldPicture == -1) game.MousePressed = false;
}

// Where a wrongly dropped item belonged, as the hint shows it.
void SayWhereItBelonged(Game& game, Word label) {
  Utterance spoken = Say(Word::BelongsHere);
  Append(spoken, label, ": ");
  game.say({std::move(spoken),
            std::string(Drawn(Word::BelongsHere)) + ": " + std::string(Named(label)) + ".",
            Weight::Message});
}

// While the press holds, the item is centred on the pointer, over everything else; once it is
// released, the drop is judged where the pointer is now.
void CarryOrDrop(Game& game) {
  SortState& s = game.sorting;
  if (s.HeldPicture == -1) return;
  if (game.MousePressed) {
    game.draw(s.HeldPicture, game.MouseX - HeldOffset, game.MouseY - HeldOffset);
    return;
  }
  const SortContainer* home = ContainerOf(s.HeldPicture);
  s.HeldPicture = -1;
  if (home != nullptr && !home->drop.has(game.MouseX, game.MouseY)) {
    game.beep();
    s.HintTicks = 0;
    s.HintBin = home->number;
    ++s.ErrorCount;
    if (game.speaking()) SayWhereItBelonged(game, home->label);
  }
}

// The hint on the container where a wrongly dropped item belonged: shown 15 frames, hidden 15,
// three times.
void ShowHint(Game& game) {
  SortState& s = game.sorting;
  FontSettings& font = game.canvas().font;
  font.color = RGB(250, 100, 100);
  font.height = 29;
  font.bold = true;
  if (s.HintBin < 1 || s.HintBin > 4) return;
  if ((s.HintTicks / HintBlink) % 2 == 0) {
    const SortContainer& bin = SortContainers[static_cast<std::size_t>(s.HintBin - 1)];
    game.write(Drawn(Word::BelongsHere), bin.hintX, bin.hintY);
    game.release();
  }
  ++s.HintTicks;
  if (s.HintTicks == HintFrames) s.HintBin = -1;
}

// The error line, with the true count even past the limit; said when the frame's errors rose.
void WriteErrorCount(Game& game, std::int32_t before) {
  FontSettings& font = game.canvas().font;
  font.color = RGB(150, 80, 50);
  font.height = 26;
  font.bold = true;
  const std::int32_t errors = game.sorting.ErrorCount;
  const std::string line = ErrorLine(errors);
  game.write(line, 42, 42);
  game.release();
  if (errors > before && game.speaking()) game.say({SayErrors(errors), line, Weight::Message});
}

bool Over(const SortState& s) {
  return s.lost() || s.won();
}

}  // namespace

void SortGameFrame(Game& game) {
  const SortState& s = game.sorting;
  const std::int32_t errorsBefore = s.ErrorCount;
  const bool overBefore = Over(s);
  game.draw(SortGameBackground, 0, 0);
  OfferBackToIntro(game);
  const bool advanced = AdvanceClock(game.sorting);
  EndOfGame(game);
  if (advanced) DropScheduledItems(game);
  game.sorting.IdentifyItems();
  FallItems(game);
  TakeItem(game);
  CarryOrDrop(game);
  ShowHint(game);
  WriteErrorCount(game, errorsBefore);
  // How the game ended is said in the frame that ended it, after the error that lost it; its text
  // shows from this frame or the next.
  if (Over(s) && !overBefore) game.say(s.lost() ? Word::Lost : Word::Won, Weight::Result, true);
  game.flip();
}

}  // namespace voranka

#include "memory/memory.h"

#include <utility>

#include "shell/buttons.h"
#include "shell/game.h"

namespace voranka {

void StartMemoryGame(Game& game) {
  MemoryState& m = game.memory;
  m.MessageIndex = -1;
  m.PairPause = 0;
  game.ScreenState = ScreenMemory;
  m.FirstCard = -1;
  m.SecondCard = -1;
  m.FirstFlip = -50;
  m.SecondFlip = -50;
  // MessageTicks is left alone: it restarts whenever a message starts.
  DealCards(game);
  game.say(Word::MemoryTask);
}

void DealCards(Game& game) {
  auto& cards = game.memory.CardValues;
  for (std::int32_t i = 0; i < 24; ++i) cards[static_cast<size_t>(i)] = i / 2;
  for (int n = 0; n < 401; ++n) {
    // Two independent draws, the first slot before the second.
    const std::int32_t a = game.random(24);
    const std::int32_t b = game.random(24);
    std::swap(cards[static_cast<size_t>(a)], cards[static_cast<size_t>(b)]);
  }
}

namespace {

constexpr int PauseFrames = 70;
constexpr int MessageFrames = 150;

// One step of an opened card's turn. The phase before the step chooses what happens; the
// rectangle is computed from the phase after it. Below 0 the back shows, from 0 on the face.
void TurnCard(Game& game, std::int32_t& phase, std::int32_t value, int left, int top) {
  const int face = CardFace(value);
  const int step = game.memory.PairPause < PauseFrames ? 5 : -5;
  if (phase < 0) {
    phase += step;
    game.stretch(CardBack, left + 50 + phase, top, left + 46 - phase, top + 90);
  } else if (phase < 50) {
    // Its face shows from this step on.
    if (phase == 0 && step > 0) game.say(WasteShown(face));
    phase += step;
    game.stretch(face, left + 50 - phase, top, left + 46 + phase, top + 90);
  } else {
    game.stretch(face, left + 50 - phase, top, left + 46 + phase, top + 90);
  }
}

bool TableEmpty(const MemoryState& m) {
  for (std::int32_t value : m.CardValues)
    if (value != -1) return false;
  return true;
}

}  // namespace

void MemoryFrame(Game& game) {
  MemoryState& m = game.memory;
  game.draw(MemoryBackground, 0, 0);

  // The line naming the last pair's container, written for 150 frames.
  if (m.MessageIndex >= 0) {
    FontSettings& font = game.canvas().font;
    font.color = Black;
    font.height = 21;
    font.bold = true;
    ++m.MessageTicks;
    // Written from x = 285, the spaces in front of each line centre its words roughly.
    game.write(Drawn(ContainerMessages[static_cast<size_t>(m.MessageIndex)]), 285, 249);
    game.release();
    if (m.MessageTicks == MessageFrames) m.MessageIndex = -1;
  }

  // The cards, from the last slot to the first; an empty slot draws nothing and reacts to
  // nothing.
  for (std::int32_t i = 23; i >= 0; --i) {
    const std::int32_t value = m.CardValues[static_cast<size_t>(i)];
    if (value < 0) continue;
    const int left = CardLeft(i);
    const int top = CardTop(i);
    if (i == m.FirstCard) {
      TurnCard(game, m.FirstFlip, value, left, top);
    } else if (i == m.SecondCard) {
      TurnCard(game, m.SecondFlip, value, left, top);
    } else {
      game.draw(CardBack, left, top);
      SetButtonPen(game, Yellow);
      if (CardBox(i).has(game.MouseX, game.MouseY)) {
        game.outline(left, top, left + 95, top + 90);
        game.release();
        if (game.MousePressed) {
          if (m.FirstCard == -1) {
            m.FirstCard = i;
            m.FirstFlip = -50;
          } else if (m.SecondCard == -1) {
            m.SecondCard = i;
            m.SecondFlip = -50;
          }
        }
      }
    }
  }

  // Both cards stand fully open: count the pause; at its end both start closing from 49.
  if (m.FirstFlip >= 50 && m.SecondFlip >= 50 && m.PairPause < PauseFrames) {
    ++m.PairPause;
    if (m.PairPause == PauseFrames) {
      m.FirstFlip = 49;
      m.SecondFlip = 49;
    }
  }

  // Both cards have closed (they step together, so the first one tells): a matching pair
  // leaves the table and its message starts.
  if (m.PairPause == PauseFrames && m.FirstFlip < -47) {
    const std::int32_t first = m.CardValues[static_cast<size_t>(m.FirstCard)];
    if (first == m.CardValues[static_cast<size_t>(m.SecondCard)]) {
      m.MessageIndex = first;
      m.CardValues[static_cast<size_t>(m.FirstCard)] = -1;
      m.CardValues[static_cast<size_t>(m.SecondCard)] = -1;
      m.MessageTicks = 0;
      game.say(ContainerMessages[static_cast<size_t>(first)], Weight::Message, true);
      if (TableEmpty(m)) game.say(Word::NewGame);
    }
    m.FirstCard = -1;
    m.SecondCard = -1;
    m.PairPause = 0;
  }

  // An empty table offers a new deal.
  if (TableEmpty(m) && NewGameButton(game, Yellow)) DealCards(game);

  // Back to the menu; nothing of the game is reset.
  if (BackButton(game)) game.ScreenState = ScreenMenu;

  // Any press is used up by this frame, whether or not something took it.
  game.MousePressed = false;
  game.flip();
}

}  // namespace voranka

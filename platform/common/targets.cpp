#include "platform/common/targets.h"

#include "memory/memory.h"
#include "shell/buttons.h"
#include "shell/menu.h"
#include "sorting/sorting.h"

namespace voranka {

namespace {

// Whether the card in `slot` shows its face now.
bool FaceUp(const MemoryState& m, int slot) {
  return (slot == m.FirstCard && m.FirstFlip >= 0) || (slot == m.SecondCard && m.SecondFlip >= 0);
}

Word CardWaste(const MemoryState& m, int slot) {
  return FaceUp(m, slot) ? WasteShown(CardFace(m.CardValues[static_cast<size_t>(slot)])) : NoWaste;
}

}  // namespace

Target::Target(Kind kind, std::string id, OpenBox box, Word word, int number)
    : Target(kind, std::move(id), ClosedBox{box.left, box.top, box.right, box.bottom},
             std::string(Named(word)), Say(word), number) {
  closed = false;
}

Target::Target(Kind kind, std::string id, ClosedBox box, Word word, int number)
    : Target(kind, std::move(id), box, std::string(Named(word)), Say(word), number) {}

Target::Target(Kind kind, std::string id, ClosedBox box, std::string name, Utterance spoken,
               int number)
    : kind(kind),
      id(std::move(id)),
      left(box.left),
      top(box.top),
      right(box.right),
      bottom(box.bottom),
      closed(true),
      name(std::move(name)),
      spoken(std::move(spoken)),
      number(number) {}

void TargetList::update(const Game& game) {
  std::vector<Target> list;
  carrying_ = false;
  using Kind = Target::Kind;
  if (!game.AssetsLoaded) {
    // Nothing shows before the pictures are in.
  } else if (game.ScreenState == ScreenMenu) {
    list.emplace_back(Kind::Button, "pexeso", MenuMemoryBox, Word::MemoryGame);
    list.emplace_back(Kind::Button, "triedenie", MenuSortingBox, Word::SortingGame);
  } else if (game.ScreenState == ScreenMemory) {
    const MemoryState& m = game.memory;
    bool empty = true;
    for (int slot = 0; slot < 24; ++slot) {
      if (m.CardValues[static_cast<size_t>(slot)] < 0) continue;
      empty = false;
      const int row = slot / 8 + 1, column = slot % 8 + 1;
      const Word waste = CardWaste(m, slot);
      list.emplace_back(Kind::Card, "card-" + std::to_string(slot), CardBox(slot),
                        CardName(row, column, waste), SayCard(row, column, waste), slot);
    }
    if (empty) list.emplace_back(Kind::Button, "nova-hra", NewGameBox, Word::NewGame);
    list.emplace_back(Kind::Button, "spat", BackButtonBox, Word::Back);
  } else if (game.ScreenState == ScreenSortIntro) {
    list.emplace_back(Kind::Button, "start", SortStartBox, Word::Start);
    list.emplace_back(Kind::Button, "spat", BackButtonBox, Word::Back);
  } else if (game.ScreenState == ScreenSortGame) {
    const SortState& s = game.sorting;
    const FallingItemLists& items = s.FallingItems;
    carrying_ = s.HeldPicture != -1;
    // Each item by its id; one put into the lists from outside is a target once the game has
    // given it one.
    for (size_t i = 0; !carrying_ && i < items.size() && i < items.ItemId.size(); ++i) {
      list.emplace_back(Kind::Item, "item-" + std::to_string(items.ItemId[i]),
                        ItemBox(items.ItemX[i], items.ItemY[i]), WasteShown(items.ItemPicture[i]),
                        static_cast<int>(i));
    }
    for (const SortContainer& bin : SortContainers)
      list.emplace_back(Kind::Container, "bin-" + std::to_string(bin.number), bin.drop, bin.label,
                        bin.number);
    if (!carrying_) {
      if (s.lost() || s.won())
        list.emplace_back(Kind::Button, "nova-hra", NewGameBox, Word::NewGame);
      list.emplace_back(Kind::Button, "spat", SortBackBox, Word::Back);
    }
  }
  if (list != targets_) {
    targets_ = std::move(list);
    ++revision_;
  }
}

const Target* TargetList::find(const std::string& id) const {
  for (const Target& target : targets_)
    if (target.id == id) return &target;
  return nullptr;
}

const Target* TargetList::at(std::int32_t x, std::int32_t y) const {
  for (const Target& target : targets_)
    if (target.has(x, y)) return &target;
  return nullptr;
}

}  // namespace voranka

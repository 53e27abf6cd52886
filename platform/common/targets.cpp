#include "platform/common/targets.h"

#include <array>

#include "memory/memory.h"
#include "shell/buttons.h"
#include "shell/menu.h"
#include "sorting/sorting.h"

namespace voranka {

namespace {

// What the pictures of the game's own art show (tools/picgen draws them).
constexpr std::array<const char*, 12> CardWaste = {
    "jablko",             // bio waste
    "noviny",             // paper
    "kartónová krabica",  // paper
    "banánová šupka",     // bio waste
    "batéria",            // hazardous waste
    "fľaša od saponátu",  // plastics
    "pohár so slamkou",   // plastics
    "konzerva",           // metal
    "nápojový kartón",    // beverage carton
    "zošit",              // paper
    "kľúč",               // metal
    "zelená fľaša",       // coloured glass
};
constexpr std::array<const char*, 13> ItemWaste = {
    "fľaša od saponátu",   // plastics
    "pohár so slamkou",    // plastics
    "vedierko",            // plastics
    "dojčenská fľaša",     // plastics
    "konzerva",            // metal
    "skrutka s maticou",   // metal
    "kľúč",                // metal
    "noviny",              // paper
    "kartónová krabica",   // paper
    "zošit",               // paper
    "fľaša",               // glass
    "zaváraninový pohár",  // glass
    "pohár",               // glass
};
constexpr std::array<const char*, 4> Containers = {
    "PAPIER – modrý kontajner",
    "PLASTY – žltý kontajner",
    "SKLO – zelený kontajner",
    "KOVY – červený kontajner",
};

// Whether the card in `slot` shows its face now.
bool FaceUp(const MemoryState& m, int slot) {
  return (slot == m.FirstCard && m.FirstFlip >= 0) || (slot == m.SecondCard && m.SecondFlip >= 0);
}

std::string CardName(const MemoryState& m, int slot) {
  std::string name =
      "Karta, riadok " + std::to_string(slot / 8 + 1) + ", stĺpec " + std::to_string(slot % 8 + 1);
  if (FaceUp(m, slot)) name += std::string(": ") + WasteName(CardFace(m.CardValues[slot]));
  return name;
}

}  // namespace

Target::Target(Kind kind, std::string id, OpenBox box, std::string name, int number)
    : Target(kind, std::move(id), ClosedBox{box.left, box.top, box.right, box.bottom},
             std::move(name), number) {
  closed = false;
}

Target::Target(Kind kind, std::string id, ClosedBox box, std::string name, int number)
    : kind(kind),
      id(std::move(id)),
      left(box.left),
      top(box.top),
      right(box.right),
      bottom(box.bottom),
      closed(true),
      name(std::move(name)),
      number(number) {}

const char* WasteName(int picture) {
  if (picture >= FirstCardFace && picture <= LastCardFace)
    return CardWaste[picture - FirstCardFace];
  if (picture >= FirstItem && picture <= LastItem) return ItemWaste[picture - FirstItem];
  return "";
}

const char* ContainerName(int number) {
  return number >= 1 && number <= 4 ? Containers[static_cast<size_t>(number - 1)] : "";
}

void TargetList::update(const Game& game) {
  std::vector<Target> list;
  carrying_ = false;
  using Kind = Target::Kind;
  if (!game.AssetsLoaded) {
    // Nothing shows before the pictures are in.
  } else if (game.ScreenState == ScreenMenu) {
    list.emplace_back(Kind::Button, "pexeso", MenuMemoryBox, "PEXESO");
    list.emplace_back(Kind::Button, "triedenie", MenuSortingBox, "TRIEDENIE ODPADU");
  } else if (game.ScreenState == ScreenMemory) {
    const MemoryState& m = game.memory;
    bool empty = true;
    for (int slot = 0; slot < 24; ++slot) {
      if (m.CardValues[static_cast<size_t>(slot)] < 0) continue;
      empty = false;
      list.emplace_back(Kind::Card, "card-" + std::to_string(slot), CardBox(slot),
                        CardName(m, slot), slot);
    }
    if (empty) list.emplace_back(Kind::Button, "nova-hra", NewGameBox, "NOVÁ HRA");
    list.emplace_back(Kind::Button, "spat", BackButtonBox, "SPÄŤ");
  } else if (game.ScreenState == ScreenSortIntro) {
    list.emplace_back(Kind::Button, "start", SortStartBox, "ŠTART");
    list.emplace_back(Kind::Button, "spat", BackButtonBox, "SPÄŤ");
  } else if (game.ScreenState == ScreenSortGame) {
    const SortState& s = game.sorting;
    const FallingItemLists& items = s.FallingItems;
    carrying_ = s.HeldPicture != -1;
    // Each item by its id; one put into the lists from outside is a target once the game has
    // given it one.
    for (size_t i = 0; !carrying_ && i < items.size() && i < items.ItemId.size(); ++i) {
      list.emplace_back(Kind::Item, "item-" + std::to_string(items.ItemId[i]),
                        ItemBox(items.ItemX[i], items.ItemY[i]), WasteName(items.ItemPicture[i]),
                        static_cast<int>(i));
    }
    for (const SortContainer& bin : SortContainers)
      list.emplace_back(Kind::Container, "bin-" + std::to_string(bin.number), bin.drop,
                        ContainerName(bin.number), bin.number);
    if (!carrying_) {
      if (s.lost() || s.won()) list.emplace_back(Kind::Button, "nova-hra", NewGameBox, "NOVÁ HRA");
      list.emplace_back(Kind::Button, "spat", SortBackBox, "SPÄŤ");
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

#include "shell/game.h"

namespace voranka {

Game::Game(Host& host, FontFinder fonts, std::filesystem::path root, ShownNames shown)
    : speech(host),
      host_(host),
      fonts_(std::move(fonts)),
      surface_(fonts_),
      root_(std::move(root)),
      shown_(shown) {}

void Game::DXTimer1Timer(int /*LagCount*/) {
  speech.beginTick();
  try {
    tick();
  } catch (...) {
    // A failure ends the tick where it stands, but never leaves the canvas holding the surface:
    // the next tick draws and flips as usual.
    surface_.release();
    speech.endTick();
    throw;
  }
  speech.endTick();
}

void Game::tick() {
  if (!AssetsLoaded) {
    surface_.font.name = "Tahoma";
    random_.seed(host_.timeOfDayMs());
    surface_.picturesReplaced();
    LoadPictureCatalogue(DXImageList1, root_, shown_);
    ScreenState = ScreenMenu;
    AssetsLoaded = true;
    MousePressed = false;
  }
  // Each test reads what the screens before it left: a hand-over to a screen tested later runs
  // that screen in the same tick.
  if (ScreenState == ScreenMenu) MenuFrame(*this);
  if (ScreenState == ScreenMemory) MemoryFrame(*this);
  if (ScreenState == ScreenSortIntro) SortIntroFrame(*this);
  if (ScreenState == ScreenSortGame) SortGameFrame(*this);
}

const PreparedPicture& Game::picture(int k) {
  auto& entry = DXImageList1.Items.at(static_cast<size_t>(k));
  if (!entry.prepared) throw GameError("Picture " + std::to_string(k) + " is not loaded");
  return entry.Picture();
}

void Game::draw(int k, int x, int y) {
  surface_.draw(picture(k), x, y);
}

void Game::stretch(int k, int left, int top, int right, int bottom) {
  surface_.stretch(picture(k), left, top, right, bottom);
}

// A frame cannot be presented while the canvas holds the surface; every screen releases first.
void Game::flip() {
  if (surface_.held()) return;
  if (overlay) overlay(surface_);
  host_.present(surface_);
}

}  // namespace voranka

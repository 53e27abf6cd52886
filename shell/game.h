// One run of the game: every piece of state the program keeps, the frame tick that drives it,
// and the mouse handlers that latch the pointer between ticks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "memory/memory.h"
#include "shell/catalogue.h"
#include "shell/host.h"
#include "shell/menu.h"
#include "shell/random.h"
#include "shell/speech.h"
#include "shell/surface.h"
#include "shell/text.h"
#include "sorting/sorting.h"

namespace voranka {

enum : std::uint8_t {
  ScreenMemory = 0,
  ScreenSortIntro = 1,
  ScreenSortGame = 2,
  ScreenMenu = 3,
};

class Game {
 public:
  // `root` is the folder that holds obr/ (the working directory when empty), and `shown` how the
  // loader's errors name its pictures; `fonts` finds font files by face name.
  Game(Host& host, FontFinder fonts, std::filesystem::path root = {},
       ShownNames shown = ShownNames::BelowRoot);
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // The frame tick. Throws GameError when the first-tick initialisation fails; the platform
  // reports it and calls the tick again later, which retries the whole initialisation.
  void DXTimer1Timer(int LagCount = 1);

  // The mouse handlers only latch.
  void DXDraw1MouseMove(std::int32_t X, std::int32_t Y) {
    MouseX = X;
    MouseY = Y;
  }
  void DXDraw1MouseDown() { MousePressed = true; }
  void DXDraw1MouseUp() { MousePressed = false; }

  // Shell state.
  std::uint8_t ScreenState = 0;
  bool AssetsLoaded = false;
  std::int32_t MouseX = 0;
  std::int32_t MouseY = 0;
  bool MousePressed = false;

  MemoryState memory;
  SortState sorting;
  Speech speech;

  // The drawing verbs, for the screens.
  void draw(int k, int x, int y);
  void stretch(int k, int left, int top, int right, int bottom);
  void outline(int left, int top, int right, int bottom) {
    canvas().outline(left, top, right, bottom);
  }
  void write(std::string_view text, int x, int y) { canvas().write(text, x, y); }
  void release() { surface_.release(); }
  void flip();
  void beep() { host_.beep(); }
  // What the screens say, at the moment they draw or change it; nothing unless the platform turned
  // the voice or the status region on.
  // A line of one word costs nothing while nothing is said; a screen that composes a longer line
  // asks speaking() first.
  void say(Word key, Weight weight = Weight::Message, bool status = false) {
    if (speaking()) speech.say(Said(key, weight, status));
  }
  void say(Line line) { speech.say(std::move(line)); }
  bool speaking() const { return speech.active(); }
  void lit(Word key) { speech.lit(key); }
  std::int32_t random(std::int32_t n) { return random_(n); }

  // Painted over every frame just before it is presented (a focus ring); nothing by default. It
  // may use the canvas, and leaves its settings as it found them and the surface released.
  std::function<void(Surface&)> overlay;

  // The canvas: font, pen and brush settings that persist across frames and screens.
  Surface& canvas() { return surface_; }
  const Surface& surface() const { return surface_; }
  Random& randomSource() { return random_; }
  // The folder the pictures are read from (empty: the working directory) and how errors name the
  // files in it; the voice's clips lie beside the pictures.
  const std::filesystem::path& root() const { return root_; }
  ShownNames shown() const { return shown_; }
  PictureList DXImageList1;

 private:
  void tick();
  const PreparedPicture& picture(int k);

  Host& host_;
  FontLibrary fonts_;
  Surface surface_;
  Random random_;
  std::filesystem::path root_;
  ShownNames shown_;
};

}  // namespace voranka

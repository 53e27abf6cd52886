// The error box: a small window of its own titled "Error" with the failure's text and an OK
// button, modal over the game's window. It lives inside the game's event loop, so that loop goes
// on repainting the game's window and seeing its close while the box is open; no tick runs until
// the box is closed (OK, Return, Escape, Space or its close box). Closed while it has the focus,
// it hands the focus back to the game's window, also where no window manager would.
#pragma once

#include <SDL.h>

#include <string>

#include "shell/surface.h"
#include "shell/text.h"

namespace voranka::sdl {

class ErrorBox {
 public:
  explicit ErrorBox(FontFinder fonts);
  ~ErrorBox();
  ErrorBox(const ErrorBox&) = delete;
  ErrorBox& operator=(const ErrorBox&) = delete;

  // Opens the box over `owner`. False when it cannot be made (no window, or no font for its
  // text): the caller then reports the failure another way.
  bool open(SDL_Window* owner, const std::string& text);
  bool isOpen() const { return window_ != nullptr; }
  // Whether the box has the input focus.
  bool focused() const;
  // Whether the event belongs to the box's window.
  bool owns(const SDL_Event& event) const;
  // Handles one of the box's own events; it may close the box.
  void handle(const SDL_Event& event);
  void close();

 private:
  void paint();

  FontLibrary fonts_;
  Surface canvas_;  // the box is painted in its top-left corner
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::uint32_t id_ = 0;
  int width_ = 0;
  int height_ = 0;
  SDL_Rect button_{0, 0, 0, 0};
};

}  // namespace voranka::sdl

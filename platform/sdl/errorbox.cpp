#include "platform/sdl/errorbox.h"

#include <algorithm>
#include <exception>

namespace voranka::sdl {

namespace {

constexpr int TextHeight = 17;
constexpr int Margin = 24;
constexpr int ButtonWidth = 84;
constexpr int ButtonHeight = 28;
constexpr Pixel Face = RGB(240, 240, 240);

}  // namespace

ErrorBox::ErrorBox(FontFinder fonts) : fonts_(std::move(fonts)), canvas_(fonts_) {}

ErrorBox::~ErrorBox() {
  close();
}

bool ErrorBox::open(SDL_Window* owner, const std::string& text) {
  close();
  try {
    canvas_.brush.style = BrushStyle::Clear;
    canvas_.font.name = "Tahoma";
    canvas_.font.height = TextHeight;
    canvas_.font.bold = false;
    canvas_.font.color = Black;
    width_ = std::clamp(canvas_.textWidth(text) + 2 * Margin, 280, SurfaceWidth);
    height_ = Margin + TextHeight + Margin + ButtonHeight + Margin / 2;
    button_ = {(width_ - ButtonWidth) / 2, height_ - Margin / 2 - ButtonHeight, ButtonWidth,
               ButtonHeight};
    canvas_.fill(Face);
    canvas_.write(text, Margin, Margin);
    canvas_.pen.color = RGB(90, 90, 90);
    canvas_.pen.width = 1;
    canvas_.outline(button_.x, button_.y, button_.x + button_.w, button_.y + button_.h);
    canvas_.write("OK", button_.x + (ButtonWidth - canvas_.textWidth("OK")) / 2,
                  button_.y + (ButtonHeight - TextHeight) / 2);
    canvas_.release();
  } catch (const std::exception&) {
    return false;  // no font to write with
  }

  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  if (owner) {
    int ox = 0, oy = 0, ow = 0, oh = 0;
    SDL_GetWindowPosition(owner, &ox, &oy);
    SDL_GetWindowSize(owner, &ow, &oh);
    x = ox + (ow - width_) / 2;
    y = oy + (oh - height_) / 2;
  }
  window_ = SDL_CreateWindow("Error", x, y, width_, height_, SDL_WINDOW_HIDDEN);
  if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_)
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC,
                                 width_, height_);
  if (!texture_) {
    close();
    return false;
  }
  SDL_UpdateTexture(texture_, nullptr, canvas_.pixels(), SurfaceWidth * 4);
  id_ = SDL_GetWindowID(window_);
  if (owner) SDL_SetWindowModalFor(window_, owner);
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  paint();
  return true;
}

bool ErrorBox::owns(const SDL_Event& event) const {
  if (!window_) return false;
  switch (event.type) {
    case SDL_WINDOWEVENT:
      return event.window.windowID == id_;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return event.key.windowID == id_;
    case SDL_MOUSEMOTION:
      return event.motion.windowID == id_;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return event.button.windowID == id_;
    default:
      return false;
  }
}

bool ErrorBox::focused() const {
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void ErrorBox::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        close();
      } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
        paint();
      }
      break;
    case SDL_KEYDOWN:
      switch (event.key.keysym.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_ESCAPE:
        case SDLK_SPACE:
          close();
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEBUTTONUP: {
      const SDL_Point at{event.button.x, event.button.y};
      if (event.button.button == SDL_BUTTON_LEFT && SDL_PointInRect(&at, &button_)) close();
      break;
    }
    default:
      break;
  }
}

void ErrorBox::paint() {
  if (!renderer_) return;
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

void ErrorBox::close() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  id_ = 0;
}

}  // namespace voranka::sdl

// The floor: the least a program can do that shows a 1022 x 760 frame every 27 ms the ordinary
// way. It uploads the whole frame into a streaming texture, presents it, and sleeps until the
// next frame is due. The game's CPU and memory are read against it.
#include <SDL.h>

#include <cstdint>
#include <vector>

int main(int, char**) {
  constexpr int Width = 1022, Height = 760;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("floor", 0, 0, Width, Height, 0);
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                           SDL_TEXTUREACCESS_STREAMING, Width, Height);
  if (!window || !renderer || !texture) return 1;
  std::vector<std::uint32_t> frame(static_cast<size_t>(Width) * Height, 0x336699);
  std::uint32_t next = SDL_GetTicks();
  for (;;) {
    SDL_Event event;
    while (SDL_PollEvent(&event))
      if (event.type == SDL_QUIT) return 0;
    SDL_UpdateTexture(texture, nullptr, frame.data(), Width * 4);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    next += 27;
    const std::uint32_t now = SDL_GetTicks();
    if (static_cast<std::int32_t>(next - now) > 0)
      SDL_Delay(next - now);
    else
      next = now;
  }
}

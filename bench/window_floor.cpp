// The floor under the game's window path: the least a window like the game's can do at sixty
// frames a second. It opens the same kind of window (SDL's software renderer drawing into the
// window's own surface, sized as the game sizes its window), and every 1/60 s changes one
// block-sized square and sends only that square to the display. Whatever the game spends above
// this in active play is its own: scripts/bench runs it in the same rounds as the game.
//
//     window_floor [--seconds S]      (default: until closed or sent SIGTERM)
#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/WindowSize.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void Stop(int) { g_stop = 1; }

constexpr double kTick = 1.0 / 60;
constexpr int kCanvasHeight = 1280;
constexpr int kBlockCanvas = 96;  // a block's side on the canvas

}  // namespace

int main(int argc, char** argv) {
  double seconds = -1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      seconds = std::atof(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: window_floor [--seconds S]\n");
      return 2;
    }
  }
  std::signal(SIGTERM, Stop);
  std::signal(SIGINT, Stop);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "window_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 0, 0};
  const wf::WindowSize size = wf::DefaultWindowSize(usable.w, usable.h);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Window* window = SDL_CreateWindow("Wordfuse floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "window_floor: %s\n", SDL_GetError());
    return 1;
  }
  // The first frame whole, as the game's first frame is.
  SDL_SetRenderDrawColor(renderer, 24, 28, 40, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);

  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const Uint64 start = SDL_GetPerformanceCounter();
  auto now = [&] { return static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(frequency); };
  double due = 0;
  long frame = 0;
  while (!g_stop && (seconds < 0 || now() < seconds)) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) g_stop = 1;
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    const int side = std::max(1, h * kBlockCanvas / kCanvasHeight);
    const SDL_Rect square{(w - side) / 2, (h - side) / 2, side, side};
    const Uint8 shade = static_cast<Uint8>(64 + (frame * 4) % 192);
    SDL_SetRenderDrawColor(renderer, shade, static_cast<Uint8>(255 - shade), 96, 255);
    SDL_RenderFillRect(renderer, &square);
    SDL_UpdateWindowSurfaceRects(window, &square, 1);
    ++frame;
    due += kTick;
    const double wait = due - now();
    if (wait > 0) {
      SDL_Delay(static_cast<Uint32>(wait * 1000));
    } else if (wait < -0.25) {
      due = now();  // a long stall: no burst of frames to catch up
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

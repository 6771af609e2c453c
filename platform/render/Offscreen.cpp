/*
 * Draws one frame into a plain memory surface through a temporary software renderer and the same
 * Painter that serves the screen. The viewport starts at the origin with scale 1, so a canvas unit
 * is one pixel. Saving to PNG goes through the same rendering, and the surface it yields has the
 * format the pixel reader accepts.
 */
#include "platform/render/Offscreen.h"

#include <SDL_image.h>

#include "platform/Log.h"
#include "platform/render/Painter.h"
#include "platform/text/TextRenderer.h"

namespace wf {

SurfacePtr RenderToSurface(const DrawList& i_frame, TextRenderer& i_text) {
  constexpr int kWidth = static_cast<int>(kCanvasWidth);
  constexpr int kHeight = static_cast<int>(kCanvasHeight);
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32));
  if (!surface) {
    Debug::Log(std::string("Offscreen Render Failed : ") + SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface.get());
  if (!renderer) {
    Debug::Log(std::string("Offscreen Render Failed : ") + SDL_GetError());
    return nullptr;
  }
  // Pictures load through SDL_image; PNG support is all the game's data needs.
  IMG_Init(IMG_INIT_PNG);
  {
    // The surface is handed over too, since this renderer has no window through which its pixels
    // could be found.
    Painter painter(renderer, i_text, surface.get());
    CanvasViewport viewport;
    viewport.rect = PixelRect{0, 0, kWidth, kHeight};
    viewport.scale = 1;
    painter.Draw(i_frame, viewport);
    // Runs the draw commands SDL still has queued; until then the surface may lack the last of
    // them.
    SDL_RenderPresent(renderer);
  }  // the painter lets go of its textures before the renderer goes
  SDL_DestroyRenderer(renderer);
  return surface;
}

bool RenderToPng(const DrawList& i_frame, TextRenderer& i_text, const std::string& i_file) {
  SurfacePtr surface = RenderToSurface(i_frame, i_text);
  if (!surface) return false;
  if (IMG_SavePNG(surface.get(), i_file.c_str()) != 0) {
    Debug::Log("Screenshot Failed : " + i_file + " (" + IMG_GetError() + ")");
    return false;
  }
  return true;
}

Rgba PixelAt(const SDL_Surface* i_surface, int i_x, int i_y) {
  if (!i_surface || i_surface->format->format != SDL_PIXELFORMAT_RGBA32) return {};
  if (i_x < 0 || i_y < 0 || i_x >= i_surface->w || i_y >= i_surface->h) return {};
  // Rows are pitch bytes apart, which may exceed four times the width. With a pitch of 2880, pixel
  // (2, 1) starts at byte 2880 + 8 = 2888.
  const auto* row = static_cast<const std::uint8_t*>(i_surface->pixels) + static_cast<std::ptrdiff_t>(i_y) * i_surface->pitch;
  const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(i_x) * 4;
  // RGBA32 is byte order R, G, B, A whatever the machine's endianness.
  return Rgba{p[0], p[1], p[2], p[3]};
}

}  // namespace wf

// Frames drawn without a window: the canvas at its own size (720 × 1280) by SDL's software
// renderer, for screenshots and pixel tests. Needs no display and no video subsystem.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/DrawList.h"

namespace wf {

class TextRenderer;

struct SurfaceDeleter {
  void operator()(SDL_Surface* i_surface) const { SDL_FreeSurface(i_surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The frame drawn onto a new 720 × 1280 RGBA32 surface; none (and one log line) on failure.
SurfacePtr RenderToSurface(const DrawList& i_frame, TextRenderer& i_text);

// The frame drawn and written as a PNG; false (and one log line) on failure.
bool RenderToPng(const DrawList& i_frame, TextRenderer& i_text, const std::string& i_file);

// One pixel of an RGBA32 surface; all zero outside it.
struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};
Rgba PixelAt(const SDL_Surface* i_surface, int i_x, int i_y);

}  // namespace wf

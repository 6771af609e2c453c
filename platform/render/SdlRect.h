// The engine's rectangles where the painter hands them to SDL, and back: the one place the two
// rectangle types meet.
#pragma once

#include <SDL.h>

#include "platform/PixelRect.h"

namespace wf {

inline SDL_Rect ToSdl(const PixelRect& i_rect) { return SDL_Rect{i_rect.x, i_rect.y, i_rect.w, i_rect.h}; }
inline PixelRect FromSdl(const SDL_Rect& i_rect) { return PixelRect{i_rect.x, i_rect.y, i_rect.w, i_rect.h}; }

}  // namespace wf

/*
 * Reads and writes the output's pixels beside SDL's renderer, which queues its own drawing. Each
 * blit or copy therefore finds the target surface, flushes that queue and only then touches
 * pixels, so the drawing order holds. The blits return false when they did not draw, leaving the
 * caller to draw another way. For the kept copy, Ready must succeed before Keep fills it, and
 * CopyOut then puts parts of it back.
 */
#include "platform/render/OutputPixels.h"

#include "platform/render/PictureCache.h"
#include "platform/render/SdlRect.h"

namespace wf {

// Only the kept copy is owned here; the target belongs to the creator of the renderer or to the
// window.
OutputPixels::~OutputPixels() {
  if (_kept) SDL_FreeSurface(_kept);
}

// Looked up anew on each call, because SDL replaces a window's surface when the window is resized.
SDL_Surface* OutputPixels::Target() const {
  if (_target) return _target;
  SDL_Window* window = SDL_RenderGetWindow(_renderer);
  return window ? SDL_GetWindowSurface(window) : nullptr;
}

bool OutputPixels::BlitsDirect() const { return _software && BlitsDirectInto(Target()); }

// While a texture is the render target, drawing belongs in that texture, and a blit into the
// output would land in the wrong place.
bool OutputPixels::Direct() const { return BlitsDirect() && SDL_GetRenderTarget(_renderer) == nullptr; }

SDL_Rect OutputPixels::FlushedClip(const SDL_Surface* i_target) const {
  SDL_Rect clip{0, 0, i_target->w, i_target->h};
  if (SDL_RenderIsClipEnabled(_renderer)) SDL_RenderGetClipRect(_renderer, &clip);
  SDL_RenderFlush(_renderer);
  return clip;
}

bool OutputPixels::BlitUpright(const TurnedSource& i_pixels, const SDL_Rect& i_part, const SDL_Rect& i_dst, SDL_Color i_tint,
                               bool i_flash) {
  SDL_Surface* target = Direct() ? Target() : nullptr;
  // Nothing is stretched here: a 40 × 40 part for a 60 × 60 place is refused.
  if (!target || i_part.w != i_dst.w || i_part.h != i_dst.h) return false;
  const SDL_Rect clip = FlushedClip(target);
  const SDL_Point at{i_dst.x, i_dst.y};
  if (!DrawUprightPicture(target, clip, i_pixels, i_part, at, i_tint, false)) return false;
  if (i_flash) DrawUprightPicture(target, clip, i_pixels, i_part, at, i_tint, true);
  return true;
}

bool OutputPixels::BlitTurned(PictureCache& io_cache, const std::string& i_name, const TurnedSource& i_picture,
                              const TurnedQuad& i_quad, SDL_Color i_tint, bool i_flash) {
  SDL_Surface* target = Target();
  if (!target) return false;
  const SDL_Rect clip = FlushedClip(target);
  // Kept coverage serves just the plain pass in one colour; with a flash, or when no runs come
  // back or blending them fails, the picture is drawn in full below.
  if (i_picture.OneColour() && !i_flash) {
    const SDL_Color colour = TintedColour(i_picture, i_tint);
    const CoverageRuns* runs = io_cache.KeptCoverage(i_name, i_picture, i_quad, i_tint, clip,
                                                     SDL_Rect{0, 0, target->w, target->h});
    if (runs && BlendCoverage(target, *runs, colour)) return true;
  }
  if (!DrawTurnedPicture(target, clip, i_picture, i_quad, i_tint, false)) return false;
  if (i_flash) DrawTurnedPicture(target, clip, i_picture, i_quad, i_tint, true);
  return true;
}

bool OutputPixels::Fits() const {
  const SDL_Surface* target = Target();
  return target && _kept && _kept->w == target->w && _kept->h == target->h;
}

bool OutputPixels::Ready() {
  const SDL_Surface* target = Target();
  if (!target) return false;
  // A change of size or pixel format makes the old copy useless. The new surface holds nothing of
  // the output until Keep runs.
  if (_kept && (_kept->w != target->w || _kept->h != target->h || _kept->format->format != target->format->format)) {
    SDL_FreeSurface(_kept);
    _kept = nullptr;
  }
  if (!_kept) _kept = SDL_CreateRGBSurfaceWithFormat(0, target->w, target->h, 32, target->format->format);
  return _kept != nullptr;
}

bool OutputPixels::Keep(const PixelRect& i_output) {
  SDL_Surface* target = Target();
  return target && _kept && Copy(target, _kept, i_output);
}

bool OutputPixels::CopyOut(const PixelRect& i_rect) const {
  SDL_Surface* target = Target();
  return target && _kept && Copy(_kept, target, i_rect);
}

bool OutputPixels::Copy(SDL_Surface* i_from, SDL_Surface* i_to, const PixelRect& i_rect) const {
  SDL_RenderFlush(_renderer);
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  SDL_GetSurfaceBlendMode(i_from, &mode);
  // With blending on, translucent pixels would mix with what lies beneath; off, they are copied as
  // they are, alpha included. The surface's former mode returns afterwards.
  SDL_SetSurfaceBlendMode(i_from, SDL_BLENDMODE_NONE);
  // SDL's renderer leaves its last clip on the surface it draws into; a blit would keep to it.
  SDL_Rect clip;
  SDL_GetClipRect(i_to, &clip);
  SDL_SetClipRect(i_to, nullptr);
  // Both rectangles are equal, so a pixel keeps its position in either direction.
  SDL_Rect src = ToSdl(i_rect), dst = ToSdl(i_rect);
  const bool done = SDL_BlitSurface(i_from, &src, i_to, &dst) == 0;
  SDL_SetClipRect(i_to, &clip);
  SDL_SetSurfaceBlendMode(i_from, mode);
  return done;
}

}  // namespace wf

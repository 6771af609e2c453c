// OutputPixels: the painter's one way into SDL surfaces' pixels. The output's own pixels (the
// surface a software renderer draws into, or a window's surface), the pictures blitted directly
// into them where SDL's software renderer is slow (SoftwareBlit), and the backing store's copy of
// them (StorePixels). The painter keeps SDL_Renderer for everything else.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/PixelRect.h"
#include "platform/present/BackingStore.h"
#include "platform/render/SoftwareBlit.h"

namespace wf {

class PictureCache;

class OutputPixels : public StorePixels {
 public:
  // i_target: the surface a software renderer made with SDL_CreateSoftwareRenderer draws into
  // (none: the window's surface, found through the renderer). i_software: the renderer is SDL's
  // software one.
  OutputPixels(SDL_Renderer* i_renderer, SDL_Surface* i_target, bool i_software)
      : _renderer(i_renderer), _target(i_target), _software(i_software) {}
  ~OutputPixels() override;
  OutputPixels(const OutputPixels&) = delete;
  OutputPixels& operator=(const OutputPixels&) = delete;

  // Whether pictures are blitted directly into the output's pixels (a software output of 32-bit
  // pixels); and whether they can be now (it is not drawing into a texture).
  bool BlitsDirect() const;
  bool Direct() const;
  // Whether the output's pixels can be reached at all.
  bool Reachable() const { return Target() != nullptr; }
  // A part of a picture's kept pixels, texel for pixel at i_dst, tinted (and flashed) directly into
  // the output's pixels, inside the renderer's clip. True when drawn so.
  bool BlitUpright(const TurnedSource& i_pixels, const SDL_Rect& i_part, const SDL_Rect& i_dst, SDL_Color i_tint, bool i_flash);
  // A picture on a turned rectangle, directly into the output's pixels inside the renderer's clip;
  // a one-colour one without a flash from coverage kept in io_cache (kept now if it came before).
  // True when drawn so.
  bool BlitTurned(PictureCache& io_cache, const std::string& i_name, const TurnedSource& i_picture, const TurnedQuad& i_quad,
                  SDL_Color i_tint, bool i_flash);

  // The backing store's copy (see StorePixels).
  bool Keepable() override { return _software && Target() != nullptr; }
  bool Fits() const override;
  bool Ready() override;
  // The output's pixels at i_output copied into the store's copy, what SDL queued drawn first.
  bool Keep(const PixelRect& i_output);
  // The store's copy at i_rect copied into the output, what SDL queued drawn first.
  bool CopyOut(const PixelRect& i_rect) const;

 private:
  SDL_Surface* Target() const;
  // The renderer's clip on the output (the whole of it when none is set), what SDL has queued
  // drawn into the pixels first, so a blit lands over it.
  SDL_Rect FlushedClip(const SDL_Surface* i_target) const;
  bool Copy(SDL_Surface* i_from, SDL_Surface* i_to, const PixelRect& i_rect) const;

  SDL_Renderer* _renderer;
  SDL_Surface* _target;
  bool _software;
  SDL_Surface* _kept = nullptr;  // the backing store's copy: the output's size and format
};

}  // namespace wf

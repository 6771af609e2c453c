#include "platform/render/BackingStore.h"

#include <algorithm>

#include "platform/render/SdlRect.h"

namespace wf {

BackingStore::~BackingStore() {
  if (_pixels) SDL_FreeSurface(_pixels);
}

void BackingStore::Check(SDL_Surface* i_target, std::size_t i_head, const DrawList* i_shown, const DrawList& i_frame,
                         const Damage& i_damage) {
  if (_items == 0) return;
  if (i_target && i_shown && _pixels && _pixels->w == i_target->w && _pixels->h == i_target->h && i_head >= _items &&
      StillShows(*i_shown, i_frame, i_damage))
    return;
  _items = 0;
  _stale.clear();
  _heads.clear();
}

bool BackingStore::StillShows(const DrawList& i_shown, const DrawList& i_frame, const Damage& i_damage) {
  const std::vector<ItemBox>& shownBoxes = i_damage.ShownBoxes();
  const std::vector<ItemBox>& nextBoxes = i_damage.NextBoxes();
  if (i_shown.items.size() < _items || i_frame.items.size() < _items || shownBoxes.size() < _items || nextBoxes.size() < _items)
    return false;
  // Every change among its items is hidden (the head says so). One hidden by an item of the store
  // after it is hidden in the store too; one hidden only by items after the store leaves it
  // showing, under them, what is no longer there: such places are kept, and the store lasts while
  // items after it cover them all.
  for (std::size_t i = 0; i < _items; ++i) {
    if (i_damage.Unchanged(i_frame, i_shown, i, i + 1, _items)) continue;
    if (_stale.size() >= kMaxStale) return false;
    _stale.push_back(shownBoxes[i].box);
    _stale.push_back(nextBoxes[i].box);
  }
  for (const PixelRect& r : _stale)
    if (!r.Empty() && !i_damage.CoveredAfter(r, _items, nextBoxes.size())) return false;
  return true;
}

std::size_t BackingStore::ToBuild(SDL_Surface* i_target, std::size_t i_head) {
  if (!i_target) return 0;
  _heads.push_back(i_head);
  if (_heads.size() > kFrames) _heads.erase(_heads.begin());
  const std::size_t least = *std::min_element(_heads.begin(), _heads.end());
  // Made again when half as much again has lain still over it for kGrowFrames frames drawn (a
  // game that ended: the board and the HUD under the result panel keep still now, under the
  // turning light). Not sooner: in play, blocks stop and start again all the time, and each
  // making draws a whole frame.
  _growFrames = _items > 0 && i_head >= _items + std::max(kMinItems, _items / 2) ? _growFrames + 1 : 0;
  if (_heads.size() != kFrames || least < kMinItems || (_items != 0 && _growFrames < kGrowFrames)) return 0;
  if (_pixels &&
      (_pixels->w != i_target->w || _pixels->h != i_target->h || _pixels->format->format != i_target->format->format)) {
    SDL_FreeSurface(_pixels);
    _pixels = nullptr;
  }
  if (!_pixels) _pixels = SDL_CreateRGBSurfaceWithFormat(0, i_target->w, i_target->h, 32, i_target->format->format);
  if (!_pixels) return 0;
  _items = 0;
  _stale.clear();
  _growFrames = 0;
  return least;
}

void BackingStore::Build(SDL_Renderer* i_renderer, SDL_Surface* i_target, std::size_t i_items, const PixelRect& i_output) {
  if (!i_target || !_pixels || !Copy(i_renderer, i_target, _pixels, i_output)) return;
  _items = i_items;
  _stale.clear();
}

bool BackingStore::CopyOut(SDL_Renderer* i_renderer, SDL_Surface* i_target, const PixelRect& i_rect) const {
  if (!i_target || !_pixels) return false;
  return Copy(i_renderer, _pixels, i_target, i_rect);
}

bool BackingStore::Copy(SDL_Renderer* i_renderer, SDL_Surface* i_from, SDL_Surface* i_to, const PixelRect& i_rect) const {
  SDL_RenderFlush(i_renderer);
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  SDL_GetSurfaceBlendMode(i_from, &mode);
  SDL_SetSurfaceBlendMode(i_from, SDL_BLENDMODE_NONE);
  // SDL's renderer leaves its last clip on the surface it draws into; a blit would keep to it.
  SDL_Rect clip;
  SDL_GetClipRect(i_to, &clip);
  SDL_SetClipRect(i_to, nullptr);
  SDL_Rect src = ToSdl(i_rect), dst = ToSdl(i_rect);
  const bool done = SDL_BlitSurface(i_from, &src, i_to, &dst) == 0;
  SDL_SetClipRect(i_to, &clip);
  SDL_SetSurfaceBlendMode(i_from, mode);
  return done;
}

}  // namespace wf

// BackingStore: the items at the head of a frame's list that no recent frame changed (the board's
// cells under moving blocks, everything under the result panel's turning light), kept drawn in a
// copy of the output's pixels, so a dirty region starts from a copy of it instead of drawing them
// again. Made once kFrames frames drawn in a row all left at least kMinItems items at their head
// alike; let go when a frame changes one of them where it can be seen.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <vector>

#include "platform/DrawList.h"
#include "platform/PixelRect.h"
#include "platform/present/Damage.h"

namespace wf {

class BackingStore {
 public:
  static constexpr std::size_t kMinItems = 24;
  static constexpr std::size_t kFrames = 8;
  // Made again when half as much again has lain still over it for this many frames drawn.
  static constexpr std::size_t kGrowFrames = 30;
  // Places it may show what is gone (under items after it that hide them) before it is let go.
  static constexpr std::size_t kMaxStale = 32;

  BackingStore() = default;
  ~BackingStore();
  BackingStore(const BackingStore&) = delete;
  BackingStore& operator=(const BackingStore&) = delete;

  // The items it holds (0: none); the frame's items before this are copied, not drawn.
  std::size_t Items() const { return _items; }
  // The output lost its pixels: the store shows nothing of it any more.
  void Forget() { _items = 0; }
  // Lets go of it unless it still shows its items of i_frame wherever they can be seen (i_head:
  // the items at the head that draw what they drew; i_target: the output's pixels, none when the
  // output does not keep them).
  void Check(SDL_Surface* i_target, std::size_t i_head, const DrawList* i_shown, const DrawList& i_frame, const Damage& i_damage);
  // The items to keep in a new store this frame, its pixels made ready (0: none).
  std::size_t ToBuild(SDL_Surface* i_target, std::size_t i_head);
  // The first i_items are drawn in the output now: copies it into the store.
  void Build(SDL_Renderer* i_renderer, SDL_Surface* i_target, std::size_t i_items, const PixelRect& i_output);
  // Copies its pixels into the output at i_rect, what SDL queued drawn first.
  bool CopyOut(SDL_Renderer* i_renderer, SDL_Surface* i_target, const PixelRect& i_rect) const;

 private:
  bool StillShows(const DrawList& i_shown, const DrawList& i_frame, const Damage& i_damage);
  bool Copy(SDL_Renderer* i_renderer, SDL_Surface* i_from, SDL_Surface* i_to, const PixelRect& i_rect) const;

  SDL_Surface* _pixels = nullptr;   // the output's size and format
  std::size_t _items = 0;           // items in it (0: none)
  std::vector<std::size_t> _heads;  // items alike at the head, over the last frames drawn
  std::size_t _growFrames = 0;      // frames drawn in a row that left far more alike than it holds
  std::vector<PixelRect> _stale;    // where it shows what is gone, under items after it
};

}  // namespace wf

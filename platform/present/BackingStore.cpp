#include "platform/present/BackingStore.h"

#include <algorithm>

namespace wf {

void BackingStore::Check(bool i_fits, std::size_t i_head, const DrawList* i_shown, const DrawList& i_frame,
                         const Damage& i_damage) {
  if (_items == 0) return;
  if (i_fits && i_shown && i_head >= _items && StillShows(*i_shown, i_frame, i_damage)) return;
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

std::size_t BackingStore::ToBuild(StorePixels* i_pixels, std::size_t i_head) {
  if (!i_pixels) return 0;
  _heads.push_back(i_head);
  if (_heads.size() > kFrames) _heads.erase(_heads.begin());
  const std::size_t least = *std::min_element(_heads.begin(), _heads.end());
  // Made again when half as much again has lain still over it for kGrowFrames frames drawn (a
  // game that ended: the board and the HUD under the result panel keep still now, under the
  // turning light). Not sooner: in play, blocks stop and start again all the time, and each
  // making draws a whole frame.
  _growFrames = _items > 0 && i_head >= _items + std::max(kMinItems, _items / 2) ? _growFrames + 1 : 0;
  if (_heads.size() != kFrames || least < kMinItems || (_items != 0 && _growFrames < kGrowFrames)) return 0;
  if (!i_pixels->Ready()) return 0;
  _items = 0;
  _stale.clear();
  _growFrames = 0;
  return least;
}

void BackingStore::Built(std::size_t i_items) {
  _items = i_items;
  _stale.clear();
}

}  // namespace wf

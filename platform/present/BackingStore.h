// BackingStore: the decision over the items at the head of a frame's list that no recent frame
// changed (the board's cells under moving blocks, everything under the result panel's turning
// light), kept drawn in a copy of the output's pixels, so a dirty region starts from a copy of it
// instead of drawing them again. Made once kFrames frames drawn in a row all left at least
// kMinItems items at their head alike; let go when a frame changes one of them where it can be
// seen. It decides which items are kept and when they are kept anew; the pixels themselves are
// the painter's (StorePixels).
#pragma once

#include <cstddef>
#include <vector>

#include "platform/DrawList.h"
#include "platform/PixelRect.h"
#include "platform/present/Damage.h"

namespace wf {

// The copy of the output's pixels a backing store keeps, as the painter has it.
class StorePixels {
 public:
  virtual ~StorePixels() = default;
  // Whether the output's pixels can be kept at all (a software output the painter reaches).
  virtual bool Keepable() = 0;
  // Whether a copy of the output's size is kept now.
  virtual bool Fits() const = 0;
  // A copy of the output's size and kind made ready to be drawn into; false when it cannot be.
  virtual bool Ready() = 0;
};

class BackingStore {
 public:
  static constexpr std::size_t kMinItems = 24;
  static constexpr std::size_t kFrames = 8;
  // Made again when half as much again has lain still over it for this many frames drawn.
  static constexpr std::size_t kGrowFrames = 30;
  // Places it may show what is gone (under items after it that hide them) before it is let go.
  static constexpr std::size_t kMaxStale = 32;

  // The items it holds (0: none); the frame's items before this are copied, not drawn.
  std::size_t Items() const { return _items; }
  // The output lost its pixels: the store shows nothing of it any more.
  void Forget() { _items = 0; }
  // Lets go of it unless it still shows its items of i_frame wherever they can be seen (i_head:
  // the items at the head that draw what they drew; i_fits: the output keeps its pixels and the
  // copy of them is of the output's size).
  void Check(bool i_fits, std::size_t i_head, const DrawList* i_shown, const DrawList& i_frame, const Damage& i_damage);
  // The items to keep in a new store this frame, its pixels made ready (0: none). i_pixels: none
  // when the output does not keep its pixels.
  std::size_t ToBuild(StorePixels* i_pixels, std::size_t i_head);
  // The first i_items were drawn and their pixels copied: the store holds them.
  void Built(std::size_t i_items);

 private:
  bool StillShows(const DrawList& i_shown, const DrawList& i_frame, const Damage& i_damage);

  std::size_t _items = 0;           // items in it (0: none)
  std::vector<std::size_t> _heads;  // items alike at the head, over the last frames drawn
  std::size_t _growFrames = 0;      // frames drawn in a row that left far more alike than it holds
  std::vector<PixelRect> _stale;    // where it shows what is gone, under items after it
};

}  // namespace wf

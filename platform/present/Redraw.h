// Redraw: what of a frame is drawn again, decided once a frame before anything is painted. It
// owns the damage work (Damage: where the new frame differs from the one on screen) and the
// backing store's decision (BackingStore: which items at the head are copied, not drawn, and when
// they are kept anew), and answers: nothing to draw, draw the whole output, or these dirty
// regions. The painter then paints the items into exactly those places; it keeps the pixels
// (StorePixels) and answers the measuring questions (ItemMeasure). No SDL here: the decision is
// the engine's own, in its own types, and can be read and tested without a window.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/DrawList.h"
#include "platform/PixelRect.h"
#include "platform/present/BackingStore.h"
#include "platform/present/Damage.h"
#include "platform/present/Viewport.h"

namespace wf {

// One frame's answer.
struct RedrawFrame {
  enum class Draw { Nothing, Whole, Regions };
  Draw draw = Draw::Nothing;
  // Whole: the viewport alone (the whole output is cleared first); Regions: the dirty regions,
  // each cleared and drawn again with every item reaching it.
  std::vector<PixelRect> regions;
  // The items at the head the backing store holds: copied into each place, not drawn.
  std::size_t copied = 0;
  // Whole only: the items to draw first and keep in a new backing store (0: none).
  std::size_t build = 0;
  // Regions only: every item's box, so an item that misses a region is not drawn into it (the
  // decision's own, read until Drawn).
  const std::vector<ItemBox>* boxes = nullptr;
  // The output shows this frame already (its changes land on the very pixels they had): nothing
  // was measured for it and nothing of it is recorded.
  bool shown = false;
  // The output keeps what is drawn: the frame's boxes (and the painter's records beside them)
  // become those of the frame on screen once it is drawn.
  bool kept = false;
};

class Redraw {
 public:
  // The frame's answer. i_onScreen: the frame the output shows, as it was drawn last (none: the
  // output keeps nothing, every frame is drawn whole). io_measure: the painter, measuring items
  // (told NewFrame once the frame is known to be drawn). i_pixels: the painter's copy of the
  // output's pixels for the backing store (none: no backing store).
  RedrawFrame Plan(const DrawList& i_frame, const CanvasViewport& i_viewport, const DrawList* i_onScreen, ItemMeasure& io_measure,
                   StorePixels* i_pixels);
  // The frame planned last is drawn (i_built: the backing store's items were drawn and their
  // pixels kept, when the plan asked for it).
  void Drawn(const RedrawFrame& i_plan, const CanvasViewport& i_viewport, bool i_built);
  // The output lost what it showed (a window shown again, resized): the next frame is drawn whole.
  void Invalidate() {
    _damage.Invalidate();
    _store.Forget();
  }
  // The items the backing store holds (0: none).
  std::size_t StoredItems() const { return _store.Items(); }

 private:
  Damage _damage;
  BackingStore _store;
};

}  // namespace wf

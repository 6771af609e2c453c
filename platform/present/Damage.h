// Damage: where a new frame differs from the frame the output shows, found by comparing the two
// draw lists item by item (no widget can forget to invalidate a place), in output pixels.
//
// The contract, for a painter that keeps its output's pixels between frames (a software window):
//  - The painter measures items (ItemMeasure: where each can touch the output); Damage keeps the
//    boxes of the frame on screen, so an item equal to the one at its place on screen keeps its
//    box without being measured again (a still board of 250 items is looked at once).
//  - SameAsShown: every item that differs lands on the very pixels it had, with the same look
//    (a bar shrinking by a hair): the output already shows the frame, nothing is drawn.
//  - StillHead: how many items at the head of the list draw what they drew on screen, counting a
//    change hidden under an opaque item after it (a blinking cursor under a panel) as none.
//  - Regions: the dirty regions, rectangles inside the viewport that the painter clears and draws
//    again with every item reaching them; none when nothing changed, the whole viewport alone
//    when most of it did. A partly redrawn frame must equal the same frame drawn whole.
// Damage holds no pixels, no pictures and no timing: the painter's caches and the frame pacing
// are elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/DrawList.h"
#include "platform/PixelRect.h"
#include "platform/present/Viewport.h"

namespace wf {

// Where one draw item can touch the output, in output pixels (empty when it shows nothing), and
// whether drawing only a part of it gives exactly that part of the whole (SDL's scaled copies do
// not: a cut copy is scaled anew and may land a pixel aside, so such an item is redrawn whole).
struct ItemBox {
  PixelRect box;
  bool exact = true;
  // An item drawn on whole output pixels (an upright copy of a picture part, an upright fill, a
  // text run at its own size): the picture part it copies and the output pixels it lands on. Two
  // such items that differ only in where they lie by less than a pixel draw the very same pixels,
  // so a bar shrinking a hair a frame changes the window only when an edge crosses a pixel.
  bool snapped = false;
  PixelRect part, at;
  // Output pixels the item covers wholly, with opaque pixels (an opaque upright fill: a panel's
  // middle); whatever lies under them cannot be seen.
  PixelRect opaque;
  // An item drawn as one colour over exactly its output pixels `at` (an upright fill, or a copy
  // of a part of a picture that is one colour there), of flatColour (RGBA). Two such items alike
  // but for their size draw the same pixels where they overlap: a bar that shrinks changes the
  // window only at its end.
  bool flat = false;
  std::uint32_t flatColour = 0;
};

// Whether two draw items are flat fills alike but for the pixels they cover (see ItemBox::flat):
// then what changed lies only where one covers and the other does not.
bool FlatAlike(const DrawItem& i_a, const ItemBox& i_boxA, const DrawItem& i_b, const ItemBox& i_boxB);

// Whether two draw items put the same pixels on the output: equal, or both snapped to the same
// pixels with everything but their exact placement alike.
bool SamePixels(const DrawItem& i_a, const ItemBox& i_boxA, const DrawItem& i_b, const ItemBox& i_boxB);

// What the painter tells Damage about items. It may keep its own record beside each box (a text
// run's place in the text cache, the scaled copy an item draws from), by the item's index.
class ItemMeasure {
 public:
  virtual ~ItemMeasure() = default;
  // The item's box in the viewport; the painter keeps its record of it as the next frame's.
  virtual ItemBox Measure(const DrawItem& i_item, std::size_t i_index, const CanvasViewport& i_viewport) = 0;
  // An item equal to the one at its place on screen: whether the box it had still holds (what it
  // draws from is still kept, and is marked used now); the painter carries its record over.
  virtual bool StillHolds(const DrawItem& i_item, std::size_t i_index, const ItemBox& i_shown) = 0;
  // The next frame's record of the item becomes the one on screen (the same-pixels check took
  // the boxes it measured).
  virtual void Adopt(std::size_t i_index) = 0;
  // The frame is not the one on screen and is drawn (Redraw asks before measuring its items):
  // the painter's caches start a frame of their own.
  virtual void NewFrame() {}
};

class Damage {
 public:
  // Square tiles the changes are gathered in, output pixels.
  static constexpr int kTile = 32;
  // How far ahead an item that came or went is looked for.
  static constexpr std::size_t kLookAhead = 12;
  // A change over more of the viewport than this is drawn as a whole frame.
  static constexpr float kMostOfTheFrame = 0.6f;

  // The dirty regions between i_shown and i_next (see the contract above). The items before
  // i_copied are not drawn in those places but copied there whole (a backing store holds them),
  // so one of them that cannot be drawn in part neither grows a region nor keeps it from being
  // cut. i_equal, when given, says for each item of i_next whether it equals the item at the
  // same place in i_shown, so those are not compared again.
  static std::vector<PixelRect> Regions(const DrawList& i_shown, const std::vector<ItemBox>& i_shownBoxes, const DrawList& i_next,
                                        const std::vector<ItemBox>& i_nextBoxes, const PixelRect& i_viewport,
                                        std::size_t i_copied = 0, const std::vector<std::uint8_t>* i_equal = nullptr);

  // One frame, in this order: Compare; SameAsShown (when true, the frame is done); Measure;
  // StillHead, Regions and the cover checks as the painter needs them; Shown once it is drawn.
  // i_onScreen: the frame the output shows, as the painter drew it last.
  void Compare(const DrawList& i_frame, const DrawList* i_onScreen);
  bool SameAsShown(const DrawList& i_frame, const CanvasViewport& i_viewport, const DrawList& i_onScreen,
                   ItemMeasure& io_measure);
  // Every item's box; whether the output shows a frame drawn in the same viewport (the boxes on
  // screen can be compared with these).
  bool Measure(const DrawList& i_frame, const CanvasViewport& i_viewport, const DrawList& i_onScreen, ItemMeasure& io_measure);
  std::size_t StillHead(const DrawList& i_frame, const DrawList& i_onScreen) const;
  std::vector<PixelRect> Regions(const DrawList& i_frame, const DrawList& i_onScreen, const CanvasViewport& i_viewport,
                                 std::size_t i_copied) const;
  // Whether item i_item draws what it drew on screen: equal, on the same pixels, or hidden (at its
  // old and its new place) under an opaque part of a new item from i_from up to i_to.
  bool Unchanged(const DrawList& i_frame, const DrawList& i_onScreen, std::size_t i_item, std::size_t i_from,
                 std::size_t i_to) const;
  // Whether an opaque part of a new item from i_from up to i_to covers i_rect.
  bool CoveredAfter(const PixelRect& i_rect, std::size_t i_from, std::size_t i_to) const;
  // The frame just measured is on screen now (i_valid: and the output keeps its pixels).
  void Shown(bool i_valid, const CanvasViewport& i_viewport);
  // The output lost what it showed (a window shown again, resized): the next frame is all damage.
  void Invalidate() { _shownValid = false; }

  const std::vector<ItemBox>& ShownBoxes() const { return _shownBoxes; }
  const std::vector<ItemBox>& NextBoxes() const { return _nextBoxes; }
  std::size_t ItemCount() const { return _nextBoxes.size(); }
  bool Equal(std::size_t i_item) const { return i_item < _equal.size() && _equal[i_item]; }

 private:
  bool SameView(const CanvasViewport& i_viewport) const { return _shownValid && _shownViewport == i_viewport; }

  bool _shownValid = false;  // _shownBoxes describe what the output shows
  bool _comparable = false;  // and the frame measured last lies in the same viewport
  CanvasViewport _shownViewport;
  std::vector<ItemBox> _shownBoxes, _nextBoxes;
  // For each item of the frame being drawn: whether it equals the item at its place on screen.
  std::vector<std::uint8_t> _equal;
  struct Moved {
    std::size_t item;
    ItemBox box;
  };
  std::vector<Moved> _moved;  // the same-pixels check's boxes, taken when it holds
};

}  // namespace wf
